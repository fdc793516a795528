#!/usr/bin/env bash
# desktop_bench.sh TARVEL2 [WEB_BUILD]: what tarvel2 costs on a desktop, beside ltris and DOSBox
# measured the same way in the same virtual X server (Xvfb), with cpu-under-x.sh; with the web
# build's directory, also the page in Chromium (the whole browser, less a blank page's cost).
# Prints a markdown table on standard output, then the wake-ups a second while playing and the
# page's cost per browser process and thread; the raw measures go to standard error.
# SAMPLE (seconds a measure lasts, default 20) and REPEATS (runs of each, default 3).
set -euo pipefail

[ $# -ge 1 ] && [ -x "$1" ] || { echo "usage: $0 TARVEL2_BINARY [WEB_BUILD_DIR]" >&2; exit 2; }
web_build=${2:-}
here=$(cd "$(dirname "$0")" && pwd)
tarvel2=$(realpath "$1")
sample=${SAMPLE:-20}
repeats=${REPEATS:-3}
ltris=/usr/games/ltris

work=$(mktemp -d /tmp/tarvel2-desktop-bench.XXXXXX)
xvfb_pid="" server_pid=""
finish() {
  if [ -n "$server_pid" ]; then kill "$server_pid" 2>/dev/null || true; wait "$server_pid" 2>/dev/null || true; fi
  if [ -n "$xvfb_pid" ]; then kill "$xvfb_pid" 2>/dev/null || true; wait "$xvfb_pid" 2>/dev/null || true; fi
  rm -rf "$work"
}
trap finish EXIT

# The server picks a free display and writes its number when it takes connections.
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset 3>"$work/display" 2>"$work/xvfb.log" &
xvfb_pid=$!
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
[ -s "$work/display" ] || { echo "Xvfb did not start:" >&2; cat "$work/xvfb.log" >&2; exit 1; }
export DISPLAY=":$(cat "$work/display")"

# tarvel2 plays in a directory of its own, with the project's pictures, and at its default
# settings whatever the settings file of whoever measures says.
mkdir -p "$work/tarvel2"
cp -r "$here/../data" "$work/tarvel2/"
export XDG_CONFIG_HOME=$work/config

# The hooks run inside cpu-under-x.sh, which gives them TARGET_WIN. Without a window manager
# the keyboard goes where the focus is put.
focus='xdotool windowfocus --sync "$TARGET_WIN"; sleep 0.2'
past_intro="$focus; for k in space space space; do xdotool key \$k; sleep 0.5; done"
new_game="$past_intro; xdotool key n"
# Level 100 at once: the middle column fills within a few seconds and the game is lost.
# After the spiral fill the screen stands still for the 10 s wait: the hook returns once
# the window has not changed for about 1.5 s.
still_screen='same=0; last=; for i in $(seq 300); do now=$(import -window "$TARGET_WIN" rgb:- | md5sum); if [ "$now" = "$last" ]; then same=$((same+1)); [ $same -ge 5 ] && break; else same=0; fi; last=$now; sleep 0.2; done'
lost_game="$new_game; sleep 0.5; xdotool key --delay 5 $(printf 'plus %.0s' $(seq 99)); $still_screen"
ltris_classic_game="$focus; for k in Down Return Down Down Down Down Down Right Up Up Up Up Return; do xdotool key \$k; sleep 0.3; done"
a_key='xdotool key Up'

results="$work/results"
: >"$results"
# Every thread's CPU and context switches over a measure, for the measures given -p "$threads".
threads="$work/threads"
: >"$threads"
# measure NAME ARGS...: one cpu-under-x.sh measure; keeps its summary line under NAME.
measure() {
  local name=$1
  shift
  echo "== $name" >&2
  local out
  out=$("$here/cpu-under-x.sh" -H -r "$repeats" "$@" | tee -a /dev/stderr | grep $'\tSUMMARY\t')
  printf '%s\t%s\n' "$name" "$out" >>"$results"
}

# tarvel2 has no controlling terminal here, so that it mirrors nothing onto the caller's.
# While playing it keeps its own figures (TARVEL2_STATS): the presents, the keys' latency and
# the time to the first window, told on its standard error when it is ended.
(cd "$work/tarvel2" && measure tarvel2_menu -l tarvel2-menu -w 3 -S "$past_intro" -a 2 -s "$sample" -- setsid "$tarvel2")
(cd "$work/tarvel2" && measure tarvel2_play -l tarvel2-play -p "$threads" -w 3 -S "$new_game" -a 2 -s "$sample" \
  -k "$a_key" -i 0.2 -x "$xvfb_pid" -- env TARVEL2_STATS=1 setsid "$tarvel2")
# cpu-under-x.sh keeps the output of the last run.
own_figures=$(grep '^tarvel2 stats: ' /tmp/cpu-under-x-last-tarvel2-play.log 2>/dev/null | sed 's/^tarvel2 stats: /- /')
# Wake-ups a second at the menu: the context switches of the process over the sample.
wakeups() {
  (cd "$work/tarvel2" || exit 1
   # A background command of this shell leads no process group, so setsid runs the game in its
   # own process instead of forking: $! is the game, not another tarvel2 on the machine.
   setsid "$tarvel2" --no-wait >/dev/null 2>&1 </dev/null &
   pid=$!
   sleep 3
   [ "$(cat "/proc/$pid/comm" 2>/dev/null)" = "$(basename "$tarvel2" | cut -c1-15)" ] ||
     { echo "the game for the menu's wake-ups is not process $pid" >&2; exit 1; }
   window=$(xdotool search --onlyvisible --pid "$pid" 2>/dev/null | head -1)
   xdotool windowfocus --sync "$window"
   for k in space space space; do xdotool key $k; sleep 0.5; done
   sleep 3
   switches() { awk '/ctxt_switches/ {n += $2} END {print n}' "/proc/$pid/status"; }
   before=$(switches)
   sleep "$sample"
   after=$(switches)
   kill "$pid"
   awk -v n=$((after - before)) -v s="$sample" 'BEGIN {printf "%.1f", n / s}')
}
menu_wakeups=$(wakeups)
(cd "$work/tarvel2" && measure tarvel2_game_over -l tarvel2-game-over -w 3 -S "$lost_game" -a 0.3 -s 5 -- setsid "$tarvel2")
measure ltris_menu -l ltris-menu -w 4 -s "$sample" -- "$ltris"
measure ltris_play -l ltris-play -w 4 -S "$ltris_classic_game" -a 2 -s "$sample" -k "$a_key" -i 0.2 -x "$xvfb_pid" -- "$ltris"
measure dosbox_prompt -l dosbox-prompt -w 4 -s "$sample" -- dosbox
measure dosbox_keys -l dosbox-keys -w 4 -S "$focus" -a 1 -s "$sample" -k "$a_key" -i 0.2 -x "$xvfb_pid" -- dosbox

# The page in Chromium, served as `make serve` serves it, against a blank page in the same
# browser: the difference is what the game costs.
if [ -n "$web_build" ] && command -v chromium >/dev/null; then
  python3 -u "$here/../web/serve.py" --bind 127.0.0.1 --port 0 "$web_build" >"$work/serve.log" 2>&1 &
  server_pid=$!
  for _ in $(seq 50); do grep -q 'port [0-9]' "$work/serve.log" && break; sleep 0.1; done
  port=$(grep -o 'port [0-9]*' "$work/serve.log" | head -1 | cut -d' ' -f2)
  cat >"$work/browser.sh" <<BROWSER
#!/bin/sh
exec chromium --user-data-dir="\$(mktemp -d "$work/profile.XXXXXX")" --no-first-run --disable-background-networking \\
  --disable-component-update --disable-sync --disable-quic $([ "$(id -u)" = 0 ] && echo --no-sandbox) \\
  --window-size=1024,768 --app="\$1"
BROWSER
  chmod +x "$work/browser.sh"
  page="http://127.0.0.1:$port/index.html"
  # The browser's first window is not the one that shows the page: the keys go to the visible one.
  web_focus='xdotool windowfocus "$(xdotool search --onlyvisible --class chromium | tail -1)" 2>/dev/null; sleep 0.2'
  web_past_intro="$web_focus; for k in space space space; do xdotool key \$k; sleep 0.5; done"
  measure blank_page -l blank-page -p "$threads" -w 8 -s "$sample" -- "$work/browser.sh" about:blank
  measure web_menu -l web-menu -p "$threads" -w 8 -S "$web_past_intro" -a 2 -s "$sample" -- "$work/browser.sh" "$page"
  measure web_play -l web-play -p "$threads" -w 8 -S "$web_past_intro; xdotool key n" -a 2 -s "$sample" \
    -k "$a_key" -i 0.2 -- "$work/browser.sh" "$page"
fi

# The median of a summary field of a measure: cpu, rss or x (the X server's CPU).
median() {
  awk -F'\t' -v name="$1" -v field="$2" '$1 == name {
    column = field == "cpu" ? 4 : field == "rss" ? 5 : 6
    split($column, sides, "="); split(sides[2], values, "/"); print values[2] }' "$results"
}

cat <<TABLE
CPU in % of one core and memory in MiB, medians of $repeats runs of ${sample} s under Xvfb at $DISPLAY.

| program | menu, idle | playing, a key every 200 ms | memory (RSS) |
|---|---|---|---|
| tarvel2 | $(median tarvel2_menu cpu)% | $(median tarvel2_play cpu)% | $(median tarvel2_play rss) MiB |
| ltris | $(median ltris_menu cpu)% | $(median ltris_play cpu)% | $(median ltris_play rss) MiB |
| DOSBox (at its prompt, no game) | $(median dosbox_prompt cpu)% | $(median dosbox_keys cpu)% | $(median dosbox_keys rss) MiB |
$(if grep -q '^web_menu' "$results"; then
  net() { awk -v a="$(median "$1" cpu)" -v b="$(median blank_page cpu)" 'BEGIN {printf "%.2f", a - b}'; }
  echo "| the web page in Chromium, less a blank page ($(median blank_page cpu)%) | $(net web_menu)% | $(net web_play)% | $(median web_play rss) MiB (the whole browser) |"
fi)

- tarvel2, the game-over wait (5 s inside the 10 s wait after a lost game): $(median tarvel2_game_over cpu)%
- tarvel2's wake-ups at the menu: $menu_wakeups a second
- The X server while playing: $(median tarvel2_play x)% beside tarvel2, $(median ltris_play x)% beside ltris, $(median dosbox_keys x)% beside DOSBox

tarvel2's own figures, from its last run playing (a key every 200 ms):
${own_figures:-- none: the run told nothing}
TABLE

# Wake-ups a second of a measure (by its label): the context switches of all its threads over
# each run's seconds, the median of the runs.
wakeups_a_second() {
  awk -F'\t' -v l="$1" '$1 == l { n[$2] += $9; e[$2] = $3 } END { for (r in n) printf "%.1f\n", n[r] / e[r] }' \
    "$threads" | sort -g | awk '{ v[NR] = $1 } END { if (NR == 0) print "-"; else if (NR % 2) print v[(NR + 1) / 2];
      else printf "%.1f\n", (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}

# The page's table: for the blank page, the menu and the game, the median over the runs of each
# process type's CPU and of each thread name's within it, and the page's figures less the blank
# page's. Thread names lose their trailing digits, so that a pool's threads make one row; a
# process's first thread is marked, as other threads may share its name.
page_table() {
  awk -F'\t' -v runs="$repeats" '
    function kind_of(k) {
      if (k == "chromium") return "browser"
      if (k == "gpu-process") return "GPU"
      if (k ~ /^utility:/) { sub(/^utility:/, "", k); sub(/\..*/, "", k); return "utility (" k ")" }
      return k
    }
    function median(key,    r, i, j, v, n, t) {
      n = 0
      for (r = 1; r <= runs; r++) v[++n] = (key SUBSEP r) in cpu ? cpu[key, r] : 0
      for (i = 2; i <= n; i++) for (j = i; j > 1 && v[j - 1] > v[j]; j--) { t = v[j]; v[j] = v[j - 1]; v[j - 1] = t }
      return n % 2 ? v[(n + 1) / 2] : (v[n / 2] + v[n / 2 + 1]) / 2
    }
    function cells(key,    b, m, p) {
      b = median("blank-page" SUBSEP key); m = median("web-menu" SUBSEP key); p = median("web-play" SUBSEP key)
      return sprintf("%.2f%% | %.2f%% | %+.2f%% | %.2f%% | %+.2f%% |", b, m, m - b, p, p - b)
    }
    function counts(key,    l, s, r, n, c) {
      s = ""
      for (l = 1; l <= 3; l++) {
        n = 0
        for (r = 1; r <= runs; r++) { c = count[label[l], key, r]; if (c > n) n = c }
        s = s (l > 1 ? "/" : "") n
      }
      return s
    }
    # Sorts keys[1..n] by their figure in the game, the dearest first.
    function by_playing(keys, n, prefix,    i, j, t, p) {
      for (i = 1; i <= n; i++) p[i] = median("web-play" SUBSEP prefix keys[i])
      for (i = 2; i <= n; i++) for (j = i; j > 1 && p[j - 1] < p[j]; j--) {
        t = p[j]; p[j] = p[j - 1]; p[j - 1] = t; t = keys[j]; keys[j] = keys[j - 1]; keys[j - 1] = t
      }
    }
    function shown(key,    l) {
      for (l = 1; l <= 3; l++) if (median(label[l] SUBSEP key) >= 0.05) return 1
      return 0
    }
    BEGIN { label[1] = "blank-page"; label[2] = "web-menu"; label[3] = "web-play" }
    $1 == "blank-page" || $1 == "web-menu" || $1 == "web-play" {
      k = kind_of($5); n = $7; sub(/[-:]?[0-9]+$/, "-*", n)
      if ($6 == $4) n = n " (main)"
      cpu[$1, "all", $2] += $8; cpu[$1, k, $2] += $8; cpu[$1, k SUBSEP n, $2] += $8
      if (!(($1, $2, $4) in seen)) { seen[$1, $2, $4]; count[$1, "all", $2]++; count[$1, k, $2]++ }
      count[$1, k SUBSEP n, $2]++
      kinds[k]; names[k, n]
    }
    END {
      print "| process / thread | blank page | menu, idle | menu less blank | playing | playing less blank |"
      print "|---|---|---|---|---|---|"
      printf "| **all of the browser** (%s processes) | %s\n", counts("all"), cells("all")
      nk = 0; for (k in kinds) order[++nk] = k
      by_playing(order, nk, "")
      for (i = 1; i <= nk; i++) {
        k = order[i]
        printf "| **%s** (%s processes) | %s\n", k, counts(k), cells(k)
        nn = 0; split("", rows)
        for (kn in names) { split(kn, part, SUBSEP); if (part[1] == k && shown(k SUBSEP part[2])) rows[++nn] = part[2] }
        by_playing(rows, nn, k SUBSEP)
        for (a = 1; a <= nn; a++)
          printf "| %s / %s (%s) | %s\n", k, rows[a], counts(k SUBSEP rows[a]), cells(k SUBSEP rows[a])
      }
    }' "$threads"
}

cat <<WAKEUPS

Wake-ups a second while playing (a key every 200 ms): the voluntary and involuntary context switches of
every thread of the program over the measure (for the page, of every thread of all the browser's processes),
divided by its seconds; the median of $repeats runs. A thread that ended before the end of a measure is not counted.

- tarvel2: $(wakeups_a_second tarvel2-play) a second
WAKEUPS
if grep -q '^web_menu' "$results"; then
  cat <<PAGE
- the page in Chromium: $(wakeups_a_second web-play) a second (a blank page, idle: $(wakeups_a_second blank-page))

The page in Chromium per process type and thread, in % of one core, medians of $repeats runs of ${sample} s: each
thread's utime+stime from /proc/PID/task/TID/stat at the start and the end of the measure, by the process's
type (its --type= argument; the browser has none) and the thread's name (/proc/PID/task/TID/comm, trailing
digits stripped: a pool's threads make one row; "(main)" marks each process's first thread). "Less blank"
takes from the page's figure the same row's in a blank page (about:blank, left idle, in the same browser
with the same flags, measured in this run; 0 where it has no such process or thread), as for the table
above. Each row is its own median, so rows need not add up; threads under 0.05% in all three measures are
left out. In brackets, the most processes or threads of the row in one run of the blank page / the menu /
the game. The crash reporter's handlers leave the browser's process tree and are not counted.

$(page_table)
PAGE
fi
