# Reliability: the fuzzers of the picture and score readers, and the long soak.
#   make fuzz FUZZ_SECONDS=60    each fuzzer for that many seconds (a crash, a leak, a check
#                                that fails or an input slower than FUZZ_TIMEOUT fails the run)
#   make soak SOAK_GAMES=1000    whole games with random keys and clicks, under the sanitizers

FUZZ_DIR ?= $(BUILD_DIR)/fuzz
FUZZ_SECONDS ?= 60
# Seconds one input may take before it counts as a hang. The slowest inputs there can be (the
# longest file of the longest runs under a header that claims 65535 x 65535 pixels) take
# under a second with the fuzzers' instrumentation.
FUZZ_TIMEOUT ?= 5
FUZZERS := pcx image high_scores
FUZZ_PACKAGES := clang libclang-rt-14-dev cmake make pkg-config libpng-dev

SOAK_GAMES ?= 1000
SOAK_SEED ?= 1

.PHONY: fuzz fuzz-build soak

fuzz-build:
	$(call install_missing,$(FUZZ_PACKAGES))
	CC=clang CXX=clang++ cmake -S fuzz -B $(FUZZ_DIR) -DCMAKE_BUILD_TYPE=RelWithDebInfo
	cmake --build $(FUZZ_DIR) -j $(JOBS)

# The corpus grows in $(FUZZ_DIR)/corpus across runs; crash inputs land in $(FUZZ_DIR)/artifacts.
# Pictures may be up to 128 KiB and sheets up to 64 KiB, so that the game's own are seeds as they are.
fuzz: fuzz-build
	rm -rf $(FUZZ_DIR)/seeds
	$(FUZZ_DIR)/make_seeds $(FUZZ_DIR)/seeds
	@set -e; dir=$(abspath $(FUZZ_DIR)); mkdir -p $$dir/artifacts; \
	for f in $(FUZZERS); do \
	  mkdir -p $$dir/corpus/$$f; \
	  case $$f in high_scores) len=1024 ;; image) len=65536 ;; *) len=131072 ;; esac; \
	  echo "== $${f}_fuzzer for $(FUZZ_SECONDS) s"; \
	  $$dir/$${f}_fuzzer -max_total_time=$(FUZZ_SECONDS) -timeout=$(FUZZ_TIMEOUT) -max_len=$$len \
	    -artifact_prefix=$$dir/artifacts/$$f- -print_final_stats=1 $$dir/corpus/$$f $$dir/seeds/$$f; \
	done

soak: build-test
	cd $(TEST_DIR) && TARVEL_SOAK_GAMES=$(SOAK_GAMES) TARVEL_SOAK_SEED=$(SOAK_SEED) \
	  ./tarvel_tests --gtest_filter='Soak.*'
