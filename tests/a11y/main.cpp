// main.cpp - one QApplication on a real X server with the desktop's
// accessibility bus for the tests of what screen readers are told, then
// GoogleTest. Run through with-a11y-bus.sh, which provides both.
#include "support/testenv.h"

#include <QAccessible>
#include <QApplication>
#include <QDeadlineTimer>
#include <QStyleFactory>
#include <gtest/gtest.h>

#include <cstdio>

int main(int argc, char* argv[])
{
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    QApplication application(argc, argv);
    if (QGuiApplication::platformName() != QLatin1String("xcb")) {
        std::fprintf(stderr, "a11y_tests need an X server and an accessibility bus: "
                             "run them through tests/a11y/with-a11y-bus.sh\n");
        return 1;
    }
    // Qt switches its accessibility on once it has reached the bus.
    const QDeadlineTimer deadline(10000);
    while (!QAccessible::isActive() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    if (!QAccessible::isActive()) {
        std::printf("SKIPPED: Qt's accessibility did not come on (no accessibility bus); nothing ran.\n");
        return 77;
    }
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::AddGlobalTestEnvironment(new TestEnvironment);
    return RUN_ALL_TESTS();
}
