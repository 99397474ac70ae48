// clockapp.h - the application object: starts the program and runs the main window.
#pragma once

class CClockApp
{
public:
    // Runs the whole program; returns when the main window has closed (at
    // once when another clock of the same settings runs).
    void InitInstance();
};
