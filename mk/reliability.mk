# Reliability: the fuzzers of the picture, score, script and settings readers, and the long soak.
#   make fuzz FUZZ_SECONDS=60    each fuzzer for that many seconds (a crash, a leak, a check
#                                that fails or an input slower than FUZZ_TIMEOUT fails the run)
#   make fuzz-coverage           the share of its reader's lines that each fuzzer's corpus reaches
#   make soak SOAK_GAMES=1000    whole games with random keys and clicks, under the sanitizers

FUZZ_DIR ?= $(BUILD_DIR)/fuzz
FUZZ_SECONDS ?= 60
# Seconds one input may take before it counts as a hang. The slowest inputs there can be (the
# longest file of the longest runs under a header that claims 65535 x 65535 pixels) take
# far under a second with the fuzzers' instrumentation.
FUZZ_TIMEOUT ?= 5
FUZZERS := pcx image high_scores headless_script settings
FUZZ_PACKAGES := clang libclang-rt-14-dev llvm-14 cmake make pkg-config libpng-dev
FUZZ_COVERAGE_DIR ?= $(BUILD_DIR)/fuzz-coverage
# The scratch directory of the inputs: in memory where the machine has it, so that the
# score file's flush to disk costs nothing.
FUZZ_TMPDIR ?= $(if $(wildcard /dev/shm),/dev/shm,/tmp)

SOAK_GAMES ?= 1000
SOAK_SEED ?= 1

.PHONY: fuzz fuzz-build fuzz-coverage soak

fuzz-build:
	$(call install_missing,$(FUZZ_PACKAGES))
	CC=clang CXX=clang++ cmake -S fuzz -B $(FUZZ_DIR) -DCMAKE_BUILD_TYPE=RelWithDebInfo
	cmake --build $(FUZZ_DIR) -j $(JOBS)

# The corpus grows in $(FUZZ_DIR)/corpus across runs from the seeds kept in fuzz/corpus (made by
# make_seeds); crash inputs land in $(FUZZ_DIR)/artifacts. The longest inputs are of the sizes
# the game reads: a full-screen picture of 8 KiB, a sheet of 4 KiB, a score file with a result
# after it, a script of a few hundred lines, a settings file far longer than any player writes.
fuzz: fuzz-build
	@set -e; dir=$(abspath $(FUZZ_DIR)); mkdir -p $$dir/artifacts; \
	for f in $(FUZZERS); do \
	  mkdir -p $$dir/corpus/$$f; \
	  case $$f in high_scores) len=256 ;; image | settings) len=4096 ;; *) len=8192 ;; esac; \
	  echo "== $${f}_fuzzer for $(FUZZ_SECONDS) s"; \
	  TMPDIR=$(FUZZ_TMPDIR) $$dir/$${f}_fuzzer -max_total_time=$(FUZZ_SECONDS) -timeout=$(FUZZ_TIMEOUT) \
	    -max_len=$$len -artifact_prefix=$$dir/artifacts/$$f- -print_final_stats=1 \
	    $$dir/corpus/$$f $(abspath fuzz/corpus)/$$f; \
	done

# Replays the kept seeds and the grown corpus, when there is one, through fuzzers that count
# the lines run, and prints for each the lines of the readers it aims at (the settings fuzzer:
# the text's reader and the file's) and how many were run. The readers' listing with every
# line's count, unreached lines at 0, is left in $(FUZZ_COVERAGE_DIR)/NAME.txt.
fuzz-coverage:
	$(call install_missing,$(FUZZ_PACKAGES))
	CC=clang CXX=clang++ cmake -S fuzz -B $(FUZZ_COVERAGE_DIR) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTARVEL_FUZZ_COVERAGE=ON
	cmake --build $(FUZZ_COVERAGE_DIR) -j $(JOBS)
	@set -e; dir=$(abspath $(FUZZ_COVERAGE_DIR)); grown=$(abspath $(FUZZ_DIR))/corpus; \
	printf '%-16s %-36s %6s %8s %7s\n' fuzzer file lines reached share; \
	for f in $(FUZZERS); do \
	  case $$f in \
	    pcx) src=src/display/pcx.cpp ;; image) src=src/display/image.cpp ;; \
	    high_scores) src=src/scores/high_score_file.cpp ;; headless_script) src=src/platform/sessions/session_script.cpp ;; \
	    settings) src="src/platform/settings/settings.cpp src/platform/settings/settings_file.cpp" ;; \
	  esac; \
	  paths=; for s in $$src; do paths="$$paths $(abspath .)/$$s"; done; \
	  corpora=$(abspath fuzz/corpus)/$$f; \
	  if [ -d $$grown/$$f ]; then corpora="$$corpora $$grown/$$f"; fi; \
	  rm -f $$dir/$$f.profraw; \
	  LLVM_PROFILE_FILE=$$dir/$$f.profraw TMPDIR=$(FUZZ_TMPDIR) $$dir/$${f}_fuzzer -runs=0 $$corpora \
	    >$$dir/$$f.log 2>&1 || { cat $$dir/$$f.log; exit 1; }; \
	  llvm-profdata-14 merge -o $$dir/$$f.profdata $$dir/$$f.profraw; \
	  llvm-cov-14 show $$dir/$${f}_fuzzer -instr-profile=$$dir/$$f.profdata $$paths >$$dir/$$f.txt; \
	  llvm-cov-14 report $$dir/$${f}_fuzzer -instr-profile=$$dir/$$f.profdata --show-region-summary=false \
	    --show-branch-summary=false $$paths | \
	    awk -v f=$$f -v wanted="$$src" 'BEGIN { n = split(wanted, files, " ") } \
	      function ends(a, b) { return length(a) > length(b) && substr(a, length(a) - length(b)) == "/" b } \
	      { for (i = 1; i <= n; ++i) if ($$1 == files[i] || ends($$1, files[i]) || ends(files[i], $$1)) { \
	        found[i] = 1; printf "%-16s %-36s %6d %8d %6.1f%%\n", f, files[i], \
	        $$5, $$5 - $$6, $$5 ? 100 * ($$5 - $$6) / $$5 : 100 } } \
	      END { for (i = 1; i <= n; ++i) if (!(i in found)) { \
	        print f "_fuzzer holds no count of " files[i] > "/dev/stderr"; exit 1 } }'; \
	done

soak: build-test
	cd $(TEST_DIR) && TARVEL_SOAK_GAMES=$(SOAK_GAMES) TARVEL_SOAK_SEED=$(SOAK_SEED) \
	  ./tarvel_tests --gtest_filter='Soak.*'
