// clockcommands.h - the clock's commands: the actions the menu bar and the
// right-click menu share, the menus made of them, the dialogs they open and
// what those dialogs confirm, applied to the clock's state; F1 for the help.
#pragma once

#include "alarm/core/countdown.h"
#include "ui/clockactions.h"

#include <QObject>
#include <QPoint>

#include <optional>
#include <string>

class AlarmSchedule;
class Announcer;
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

    // The timer, as its dialog and the command line start and stop it: a
    // timer of nSeconds (a timer's length) with its reminder from now, in
    // place of one that runs; the timer as it now runs, or nothing for no
    // timer's length. Stop: the reminder of the timer that ran, nothing when
    // none did. Each tells a screen reader what it did.
    std::optional<Countdown> StartTimer(int nSeconds, const std::string& reminder);
    std::optional<std::string> StopTimer();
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
    void OnTimer();
    void OnOptions();
    void OnExit();
    void OnHelpContents();
    void OnAbout();

    ClockState& m_state;
    const ClockController& m_controller;
    CClockDlg& m_window;
    ClockActions m_actions;
    // Says what a command did that no window shows: the timer started or stopped.
    Announcer* m_pAnnouncer = nullptr;
    // Inside the popup menu's own loop: a command waits until it has closed.
    bool m_bTrackingPopup = false;
};

// The alarm and chime dialogs' OK keeps their values in the schedule the
// moment it confirms them, the dialog still open: a warning that they could
// not be written shows in front of it.
void KeepWhenConfirmed(CAlarmDlg& dlg, AlarmSchedule& alarms);
void KeepWhenConfirmed(CChimeDlg& dlg, AlarmSchedule& alarms);
