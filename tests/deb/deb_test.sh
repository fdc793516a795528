#!/usr/bin/env bash
# Builds the Debian package with `make deb` (lintian failing it on errors and warnings),
# checks where it puts the game, installs it into a scratch root with dpkg, proves a replay with
# the installed tarvel2-headless, starts the installed launcher under Xvfb from a new home
# directory to the menu and quits, then removes the package and checks that only the player's
# scores are left.
# usage: deb_test.sh SOURCE_DIR
set -uo pipefail
top=$(cd "$1" && pwd)
source "$top/tests/window/lib.sh" "" "" "$top" ""
for tool in dpkg-buildpackage dh lintian; do
  command -v "$tool" >/dev/null || skip "$tool is not installed (make test-deps installs it)"
done

# A make that runs this test must not hand its jobs to the package's build.
unset MAKEFLAGS MFLAGS MAKELEVEL
debs=$SCRATCH/deb
make -s -C "$top" deb DEB_DIR="$debs" JOBS=4 DEB_LINTIAN_OPTIONS=--fail-on=error,warning \
  >"$SCRATCH/deb.log" 2>&1 || fail "make deb failed: $(tail -n 40 "$SCRATCH/deb.log")"
version=$(sed -n '1s/^[^(]*(\([^)]*\)).*/\1/p' "$top/debian/changelog")
# The package's version is the game's, which cmake/version.cmake gives.
[ "$version" = "$(sed -n 's/^set(TARVEL_VERSION \(.*\))$/\1/p' "$top/cmake/version.cmake")" ] ||
  fail "debian/changelog's version $version is not cmake/version.cmake's"
deb=$debs/tarvel2_${version}_$(dpkg --print-architecture).deb
grep -qxF "The package: $deb" "$SCRATCH/deb.log" || fail "make deb did not name $deb: $(tail -n 3 "$SCRATCH/deb.log")"

# The places the games policy and the desktop expect.
expected=(
  usr/games/tarvel2
  usr/lib/games/tarvel2/tarvel2
  usr/games/tarvel2-headless
  usr/share/games/tarvel2/data/{korlogo,present,tarvel2,menu,fond,fruits,autres,highscor}.pcx
  usr/share/games/tarvel2/data/en/{korlogo,present,menu,fond,autres,highscor}.pcx
  usr/share/applications/tarvel2.desktop
  usr/share/metainfo/example.tarvel2.Tarvel2.metainfo.xml
  usr/share/icons/hicolor/{16x16,32x32,48x48,64x64,128x128}/apps/tarvel2.png
  usr/share/man/man6/tarvel2.6.gz
  usr/share/man/man6/tarvel2-headless.6.gz
  usr/share/doc/tarvel2/copyright
)
listing=$(dpkg-deb --fsys-tarfile "$deb" | tar -t)
for path in "${expected[@]}"; do
  grep -qxF "./$path" <<<"$listing" || fail "the package has no /$path"
done

# dpkg's own database in the scratch root; the libraries come from this system.
root=$SCRATCH/root
mkdir -p "$root/var/lib/dpkg/info" "$root/var/lib/dpkg/updates" "$root/var/log"
touch "$root/var/lib/dpkg/status"
not_root=()
[ "$(id -u)" = 0 ] || not_root=(--force-not-root)
dpkg_root() { dpkg "${not_root[@]}" --root="$root" --log="$root/var/log/dpkg.log" --force-depends "$@" >>"$SCRATCH/dpkg.log" 2>&1; }
dpkg_root -i "$deb" || fail "dpkg could not install the package: $(cat "$SCRATCH/dpkg.log")"

# The manual page names the places where the package put the game.
man_page=$(zcat "$root/usr/share/man/man6/tarvel2.6.gz")
for path in /usr/games/tarvel2 /usr/share/games/tarvel2/data; do
  grep -qF "$path" <<<"$man_page" || fail "the manual page does not name $path"
done

# The packaged tarvel2-headless proves a replay where there are no pictures, with the package's.
mkdir -p "$SCRATCH/verify"
cp "$top/tests/install/short.replay" "$SCRATCH/verify/"
(cd "$SCRATCH/verify" && "$root/usr/games/tarvel2-headless" --verify short.replay) >"$SCRATCH/verified" 2>&1 ||
  fail "the packaged tarvel2-headless did not prove the replay: $(cat "$SCRATCH/verified")"
grep -qxF "game 1: 0 points at level 3, as recorded" "$SCRATCH/verified" || fail "verified: $(cat "$SCRATCH/verified")"

launcher=$root/usr/games/tarvel2
home=$SCRATCH/home
mkdir -p "$home"
export HOME=$home XDG_DATA_HOME=
[ "$("$launcher" --version)" = "tarvel2 $version" ] || fail "the package is $version, the game says $("$launcher" --version)"

start_x
TARVEL2=$launcher
start_game
wait_window
sleep 0.5
# Three keys cut the three intro pictures short; "q" then quits from the menu, and a key
# closes the credits.
keys space space space
sleep 0.5
keys q
sleep 1
keys space
wait_game
[ "$GAME_STATUS" = 0 ] || fail "the game ended with status $GAME_STATUS: $(cat game.err)"

player=$home/.local/share/tarvel2
scores=$player/highscor.dat
[ "$(stat -c %s "$scores" 2>/dev/null)" = 200 ] || fail "no 200-byte $scores"
[ "$(readlink "$player/data")" = "$root/usr/share/games/tarvel2/data" ] || fail "$player/data is not a link to the pictures"

# Removing the package takes away all it installed and leaves the player's scores.
dpkg_root --purge tarvel2 || fail "dpkg could not remove the package: $(cat "$SCRATCH/dpkg.log")"
left=$(find "$root" ! -type d ! -path "$root/var/*" | head -n 3)
[ -z "$left" ] || fail "left after removing the package: $left"
[ "$(stat -c %s "$scores")" = 200 ] || fail "removing the package touched $scores"
echo "the package $deb installed, ran and was removed; scores in $scores"
