// Skipping a test that lacks something it needs, everywhere but in continuous integration, where the
// missing piece is a fault of the build and the test fails instead.
#pragma once

#include <cstdlib>
#include <cstring>

#include <gtest/gtest.h>

namespace testsupport {

inline bool inContinuousIntegration() {
    const char* ci = std::getenv("CI");
    return ci != nullptr && std::strcmp(ci, "true") == 0;
}

} // namespace testsupport

// Skips the test with the message, or fails it under CI=true. Use it in a test body or SetUp.
#define TAVLIN_SKIP_OUTSIDE_CI(message)                                                                      \
    do {                                                                                                     \
        if (testsupport::inContinuousIntegration())                                                          \
            GTEST_FAIL() << message << " (under CI nothing may be skipped)";                                 \
        else                                                                                                 \
            GTEST_SKIP() << message;                                                                         \
    } while (false)
