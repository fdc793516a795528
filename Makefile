# The whole set-up on a fresh Debian machine: `make run` plays, `make test` tests.
# Both install what is missing first (apt-get, with sudo when not root).

BUILD_DIR ?= build
RELEASE_DIR := $(BUILD_DIR)/release
TEST_DIR := $(BUILD_DIR)/test
JOBS ?= $(shell nproc)

BUILD_PACKAGES := g++ cmake make pkg-config libgtest-dev libpng-dev libsdl2-dev
TEST_PACKAGES := $(BUILD_PACKAGES) xvfb xauth xdotool x11-xkb-utils imagemagick console-setup-linux \
  desktop-file-utils appstream libx11-dev debhelper dpkg-dev lintian strace x11-utils python3 procps

SUDO := $(shell [ "$$(id -u)" = 0 ] || echo sudo)

define install_missing
	@missing=""; for p in $(1); do \
	  dpkg-query -W -f='$${Status}' $$p 2>/dev/null | grep -q 'install ok installed' || missing="$$missing $$p"; \
	done; \
	if [ -n "$$missing" ]; then \
	  echo "Installing:$$missing"; \
	  $(SUDO) apt-get update && \
	  $(SUDO) env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends $$missing; \
	fi
endef

.PHONY: all run test deps test-deps build build-test install uninstall clean format

all: build

deps:
	$(call install_missing,$(BUILD_PACKAGES))

test-deps:
	$(call install_missing,$(TEST_PACKAGES))

build: deps
	cmake -S . -B $(RELEASE_DIR) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTARVEL_TESTS=OFF
	cmake --build $(RELEASE_DIR) -j $(JOBS)

build-test: test-deps
	cmake -S . -B $(TEST_DIR) -DCMAKE_BUILD_TYPE=Debug -DTARVEL_SANITIZE=ON
	cmake --build $(TEST_DIR) -j $(JOBS)

run: build
	$(RELEASE_DIR)/tarvel2

# The browser build's test comes after the native ones (mk/web.mk).
test: build-test
	cd $(TEST_DIR) && ctest --output-on-failure -j $(JOBS)
	$(MAKE) --no-print-directory test-web

PREFIX ?= /usr/local

install: build
	cmake -S . -B $(RELEASE_DIR) -DCMAKE_INSTALL_PREFIX=$(PREFIX)
	cmake --build $(RELEASE_DIR) -j $(JOBS)
	cmake --install $(RELEASE_DIR)

# Removes what the last install put in place; the players' scores stay where they are.
uninstall:
	@test -f $(RELEASE_DIR)/install_manifest.txt || { echo "nothing was installed from $(RELEASE_DIR)"; exit 1; }
	xargs -d '\n' rm -fv < $(RELEASE_DIR)/install_manifest.txt
	@xargs -d '\n' -n1 dirname < $(RELEASE_DIR)/install_manifest.txt | grep '/tarvel2' | sort -ru | \
	  xargs -d '\n' -r rmdir -p --ignore-fail-on-non-empty 2>/dev/null || true

clean:
	rm -rf $(BUILD_DIR)

# The project's style (.clang-format) on every source of ours; the generated font is left as made.
format:
	$(call install_missing,clang-format)
	git ls-files '*.cpp' '*.h' | grep -v '^src/platform/pc/pc_font.cpp$$' | xargs clang-format -i

# Further targets (benchmarks, fuzzing, the browser build), one file each.
-include mk/*.mk
