// main.cpp - the tondora executable: construct the application and run it.
#include "app/clockapp.h"
#include "app/platformchoice.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    ChooseWindowSystem();
    QApplication application(argc, argv);
    CClockApp app;
    app.InitInstance();
    return app.ExitInstance();
}
