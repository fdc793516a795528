# The Debian package: `make deb` builds it with debhelper from a copy of the sources in
# $(DEB_DIR), so that the working tree stays as it is, shows what lintian finds in it and
# prints where the .deb is (install it with `sudo apt install ./that.deb`). Lintian fails the
# build on errors; DEB_LINTIAN_OPTIONS=--fail-on=error,warning makes warnings fail it too.
DEB_DIR ?= $(BUILD_DIR)/deb
DEB_LINTIAN_OPTIONS ?=
DEB_PACKAGES := $(BUILD_PACKAGES) libx11-dev debhelper dpkg-dev lintian
DEB_VERSION := $(shell sed -n '1s/^[^(]*(\([^)]*\)).*/\1/p' debian/changelog)
DEB_SOURCE := $(DEB_DIR)/tarvel2-$(DEB_VERSION)
DEB_FILE := $(DEB_DIR)/tarvel2_$(DEB_VERSION)_$(shell dpkg --print-architecture).deb

.PHONY: deb

# The copy leaves out the build directories (those git ignores, and these) and the browser
# test's modules.
DEB_COPY_EXCLUDES := ./build ./build-* ./$(BUILD_DIR) ./$(DEB_DIR) ./tests/web/node_modules

deb:
	$(call install_missing,$(DEB_PACKAGES))
	rm -rf $(DEB_DIR)
	mkdir -p $(DEB_SOURCE)
	tar -c --exclude-vcs $(foreach path,$(DEB_COPY_EXCLUDES),'--exclude=$(path)') -f - . | tar -x -C $(DEB_SOURCE) -f -
	cd $(DEB_SOURCE) && dpkg-buildpackage -b -us -uc --jobs-try=$(JOBS)
	rm -rf $(DEB_SOURCE)
	lintian $(DEB_LINTIAN_OPTIONS) $(DEB_DIR)/*.changes
	@echo "The package: $(DEB_FILE)"
