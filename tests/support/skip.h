// A test that cannot run on this machine is skipped with its reason, except under CI, where
// every test must run: there it fails.
#pragma once

#include <cstdlib>

#include <gtest/gtest.h>

#define TARVEL_SKIP_UNLESS_CI(reason)                                                  \
    do {                                                                               \
        if (std::getenv("CI")) FAIL() << "cannot run under CI: " << reason;            \
        GTEST_SKIP() << reason;                                                        \
    } while (0)
