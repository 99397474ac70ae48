// main.cpp - one QApplication on a real X server for all real-window tests,
// then GoogleTest. Run through with-x-server.sh, which provides the server.
#include "support/testenv.h"

#include <QApplication>
#include <QStyleFactory>
#include <gtest/gtest.h>

#include <cstdio>

int main(int argc, char* argv[])
{
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    QApplication application(argc, argv);
    if (QGuiApplication::platformName() != QLatin1String("xcb")) {
        std::fprintf(stderr, "x11_tests need an X server with a window manager: "
                             "run them through tests/x11/with-x-server.sh\n");
        return 1;
    }
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::AddGlobalTestEnvironment(new TestEnvironment);
    return RUN_ALL_TESTS();
}
