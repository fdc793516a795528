# The game in a web page: `make web` builds it into build-web/ (index.html, game.js,
# game.wasm and the packed pictures, game.data; the page's scripts, manifest, icons and
# service worker, and their gzip and brotli copies), `make serve` serves it on 127.0.0.1
# and `make test-web` plays it in the system's Chromium.
WEB_DIR ?= build-web
WEB_PORT ?= 8000
# Debian's Emscripten runs its tools with the first node on PATH, which must find Debian's
# JavaScript modules.
WEB_ENV := NODE_PATH=/usr/share/nodejs
# The app's icons are the native build's, drawn by the artwork generator.
WEB_ICONS := $(RELEASE_DIR)/icons
WEB_PACKAGES := emscripten brotli imagemagick g++ cmake make libpng-dev

.PHONY: web serve test-web

web:
	$(call install_missing,$(WEB_PACKAGES))
	cmake -S . -B $(RELEASE_DIR) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTARVEL_TESTS=OFF
	cmake --build $(RELEASE_DIR) -j $(JOBS) --target tarvel2-icons
	$(WEB_ENV) emcmake cmake -S web -B $(WEB_DIR) -DCMAKE_BUILD_TYPE=Release -DTARVEL_ICON_DIR=$(abspath $(WEB_ICONS))
	$(WEB_ENV) cmake --build $(WEB_DIR) -j $(JOBS)

# Only the game's files, compressed for a browser that takes it (web/serve.py).
serve: web
	@echo "Tarvel 2 is at http://127.0.0.1:$(WEB_PORT)/ (Ctrl+C stops the server)"
	python3 web/serve.py --bind 127.0.0.1 --port $(WEB_PORT) $(WEB_DIR)

# The browser test plays the page in the system's Chromium with Node.js, npm and Python (the
# server), which it installs when it can. npm is asked of apt only when no npm is on PATH: a
# Node.js from outside Debian brings its own, and Debian's npm package conflicts with it.
# Without a Chromium the test is skipped and says so, except under CI, where it fails.
WEB_TEST_PACKAGES := chromium $(if $(shell command -v node),,nodejs) $(if $(shell command -v npm),,npm) \
  $(if $(shell command -v python3),,python3)
# The browsers open at once: each test file plays in a Chromium of its own, and the tests read
# the page at its pace, which a machine loaded with a browser a core would not keep.
WEB_TEST_BROWSERS ?= 4

test-web:
	-$(call install_missing,$(WEB_TEST_PACKAGES))
	@for tool in chromium node npm python3; do \
	  command -v $$tool >/dev/null 2>&1 && continue; \
	  if [ -n "$$CI" ]; then echo "test-web: FAILED: no $$tool on PATH, and CI must run the browser tests"; exit 1; fi; \
	  echo "test-web: SKIPPED: no $$tool on PATH (apt-get install $(strip $(WEB_TEST_PACKAGES)) to play the web build in a browser)"; \
	  exit 0; \
	done; \
	$(MAKE) --no-print-directory web && \
	cd tests/web && PLAYWRIGHT_SKIP_BROWSER_DOWNLOAD=1 npm ci --no-audit --no-fund && \
	TARVEL_WEB_BUILD=$(abspath $(WEB_DIR)) TARVEL_HEADLESS=$(abspath $(TEST_DIR))/tarvel2-headless \
	  node --test --test-concurrency=$(WEB_TEST_BROWSERS)
