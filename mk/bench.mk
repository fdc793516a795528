# Benchmarks. `make bench` builds the game in Release and runs the Google Benchmark suite on
# the headless machine (BENCH_ARGS passes options, e.g. --benchmark_filter=resolve).
# `make bench-desktop` measures tarvel2 and the web page in Chromium in a virtual X server
# beside ltris and DOSBox and prints a markdown table of CPU and memory, the wake-ups a second
# while playing, and the page's CPU per browser process and thread.
BENCH_DIR := $(BUILD_DIR)/bench
BENCH_PACKAGES := $(BUILD_PACKAGES) libbenchmark-dev
BENCH_DESKTOP_PACKAGES := xvfb xauth xdotool imagemagick ltris dosbox chromium
BENCH_ARGS ?=

.PHONY: bench bench-build bench-desktop

bench-build:
	$(call install_missing,$(BENCH_PACKAGES))
	cmake -S bench -B $(BENCH_DIR) -DCMAKE_BUILD_TYPE=Release
	cmake --build $(BENCH_DIR) -j $(JOBS)

bench: bench-build
	$(BENCH_DIR)/tarvel2-bench $(BENCH_ARGS)

bench-desktop: bench-build web
	$(call install_missing,$(BENCH_DESKTOP_PACKAGES))
	bench/desktop_bench.sh $(BENCH_DIR)/tarvel2/tarvel2 $(abspath $(WEB_DIR))
