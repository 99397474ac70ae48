// qtrygtest.h - QtTest's waiting checks (QTRY_VERIFY, QTRY_COMPARE and their
// _WITH_TIMEOUT forms) made to fail as GoogleTest failures. QtTest's own end
// the test function quietly when they give up, outside a QtTest run: the test
// passed whatever was wrong. Every Qt test executable includes this first
// (tests/CMakeLists.txt), so a test file's <QTest> changes nothing of it.
#pragma once

#include <QtTest/qtestcase.h>
#include <gtest/gtest.h>

#undef QTRY_VERIFY_WITH_TIMEOUT
#undef QTRY_VERIFY
#undef QTRY_VERIFY2_WITH_TIMEOUT
#undef QTRY_VERIFY2
#undef QTRY_COMPARE_WITH_TIMEOUT
#undef QTRY_COMPARE

// Processes events until expr holds, at most timeout ms; if it never does,
// the test fails and the function returns, as after ASSERT_TRUE.
#define QTRY_VERIFY_WITH_TIMEOUT(expr, timeout)                                                                   \
    do {                                                                                                          \
        if (!QTest::qWaitFor([&] { return static_cast<bool>(expr); }, timeout)) {                                 \
            GTEST_FAIL() << "still false after " << (timeout) << " ms: " #expr;                                   \
        }                                                                                                         \
    } while (false)
#define QTRY_VERIFY(expr) QTRY_VERIFY_WITH_TIMEOUT(expr, 5000)

// The same, telling the message when it fails.
#define QTRY_VERIFY2_WITH_TIMEOUT(expr, message, timeout)                                                         \
    do {                                                                                                          \
        if (!QTest::qWaitFor([&] { return static_cast<bool>(expr); }, timeout)) {                                 \
            GTEST_FAIL() << "still false after " << (timeout) << " ms: " #expr ": " << (message);                 \
        }                                                                                                         \
    } while (false)
#define QTRY_VERIFY2(expr, message) QTRY_VERIFY2_WITH_TIMEOUT(expr, message, 5000)

// The same until actual equals expected, as ASSERT_EQ tells it.
#define QTRY_COMPARE_WITH_TIMEOUT(actual, expected, timeout)                                                      \
    do {                                                                                                          \
        if (!QTest::qWaitFor([&] { return (actual) == (expected); }, timeout)) {                                  \
            ASSERT_EQ(actual, expected) << "after " << (timeout) << " ms";                                        \
        }                                                                                                         \
    } while (false)
#define QTRY_COMPARE(actual, expected) QTRY_COMPARE_WITH_TIMEOUT(actual, expected, 5000)
