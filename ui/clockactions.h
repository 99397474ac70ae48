// clockactions.h - the clock's commands as actions, one of each, shared by the
// menu bar and the popup menu.
#pragma once

class QAction;

struct ClockActions
{
    QAction* pMenu = nullptr;         // Order > Menu: pick a menu pizza
    QAction* pMadeByOrder = nullptr;  // Order > Made by Order
    QAction* pExit = nullptr;
    QAction* pAlarm = nullptr;        // Settings > Alarm
    QAction* pChime = nullptr;        // Settings > Chime
    QAction* pTimer = nullptr;        // Settings > Timer... (Ctrl+T)
    QAction* pOption = nullptr;       // Settings > Option
    // Help > Contents; the popup menu names it "Content" while it shows.
    QAction* pContents = nullptr;
    QAction* pAbout = nullptr;        // Help > About...
};
