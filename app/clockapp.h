// clockapp.h - the application object: starts the program and runs the main window.
#pragma once

class CClockApp
{
public:
    // Runs the whole program; returns when the main window has closed.
    bool InitInstance();
    int ExitInstance() { return 0; }
};
