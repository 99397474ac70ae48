// main.cpp - the tondora executable: read the command line, make sure there is
// a display (a timer for the running clock needs none), construct the
// application and run it.
#include "app/clockapp.h"
#include "app/commandline.h"
#include "app/platformchoice.h"

#include <QApplication>

#include <cstdio>

int main(int argc, char* argv[])
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    const CommandLineRequest request = ParseCommandLine(arguments);
    switch (request.action) {
    case CommandLineRequest::Action::Help:
    case CommandLineRequest::Action::Version:
        std::fputs(request.strText.toLocal8Bit().constData(), stdout);
        return 0;
    case CommandLineRequest::Action::Error:
        std::fputs(request.strText.toLocal8Bit().constData(), stderr);
        return kExitUsageError;
    case CommandLineRequest::Action::Run:
        break;
    }

    if (ChooseWindowSystem() == WindowSystem::NoDisplay) {
        // A clock running elsewhere on the machine takes a timer from a
        // terminal without a display all the same.
        if (request.timer) {
            QCoreApplication application(argc, argv);
            ForgetWindowSystemChoice();
            CClockApp app;
            return app.InitInstance(request.timer, false);
        }
        std::fprintf(stderr, "%s: %s\n", ProgramName(arguments).toLocal8Bit().constData(), kNoDisplayMessage);
        return 1;
    }
    QApplication application(argc, argv);
    ForgetWindowSystemChoice();
    QApplication::setApplicationVersion(ProgramVersion());
    QGuiApplication::setDesktopFileName(QStringLiteral("com.example.tondora"));
    CClockApp app;
    return app.InitInstance(request.timer);
}
