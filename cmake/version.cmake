# The version of Tarvel 2, written here only: the programs, the page, the metainfo and the
# Debian package's changelog take it from here (a test checks the changelog).
set(TARVEL_VERSION 0.92)
