// clockcommands.h - the clock's commands: the actions the menu bar and the
// right-click menu share, the menus made of them, the dialogs they open and
// what those dialogs confirm, applied to the clock's state; F1 for the help.
#pragma once

#include "ui/clockactions.h"

#include <QObject>
#include <QPoint>

class AlarmSchedule;
class CAlarmDlg;
class CChimeDlg;
class CClockDlg;
class ClockController;
class QEvent;
class QMenu;
class QWidget;
struct ClockState;

class ClockCommands : public QObject
{
    Q_OBJECT

public:
    // The commands of one clock: they change its state, read the time its
    // controller keeps, and act on its window, which they give its menus and
    // which owns them.
    ClockCommands(ClockState& state, const ClockController& controller, CClockDlg& window);

    const ClockActions& Actions() const { return m_actions; }
    // A fresh copy of the right-click menu ("PopUp").
    QMenu* CreatePopupMenu(QWidget* pParent);
    // Shows the right-click menu with its top-left corner at a screen point.
    void ShowPopupMenu(QPoint at);

protected:
    // F1, in whichever window of the program takes input, opens the help.
    bool eventFilter(QObject* pObject, QEvent* pEvent) override;

private:
    void CreateActions();
    // Runs a command of the menus; one chosen in the popup menu runs once
    // the menu has closed, not inside the menu's own loop.
    void RunCommand(void (ClockCommands::*pfnCommand)());
    void OnOrderMenu();
    void OnMadeByOrder();
    void OnAlarmSetup();
    void OnChimeSetup();
    void OnOptions();
    void OnExit();
    void OnHelpContents();
    void OnAbout();

    ClockState& m_state;
    const ClockController& m_controller;
    CClockDlg& m_window;
    ClockActions m_actions;
    // Inside the popup menu's own loop: a command waits until it has closed.
    bool m_bTrackingPopup = false;
};

// The alarm and chime dialogs' OK keeps their values in the schedule the
// moment it confirms them, the dialog still open: a warning that they could
// not be written shows in front of it.
void KeepWhenConfirmed(CAlarmDlg& dlg, AlarmSchedule& alarms);
void KeepWhenConfirmed(CChimeDlg& dlg, AlarmSchedule& alarms);
