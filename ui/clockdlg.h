// clockdlg.h - the main window: loads and saves the settings, lays out the face
// and the indicator, and drives the whole program from its periodic timer.
#pragma once

#include "alarm/alarmindicator.h"
#include "alarm/core/calendar.h"
#include "face/facerenderer.h"
#include "platform/dialogbase.h"
#include "platform/waketimer.h"

#include <QIcon>
#include <QImage>
#include <QMargins>
#include <QPoint>
#include <QSize>

#include <span>

class ClientArea;
class QContextMenuEvent;
class QKeyEvent;
class QLabel;
class QMenu;
class QMenuBar;
class QMouseEvent;
class QMoveEvent;

class CClockDlg : public DialogBase
{
    Q_OBJECT

public:
    // Timer 1 drives the clock.
    static constexpr int kTimerClock = 1;

    explicit CClockDlg(QWidget* pParent = nullptr);
    ~CClockDlg() override;

    // --- the face (drawn by the face renderer)
    void DrawClockFace(int bFullRepaint);
    bool ApplyPizzaChoice();
    bool ApplyMenuRecipe();
    void ComposePizzaImage();
    void PlaceTopping(int nTopping, int nSectors);

    // --- the next-alarm indicator and the rings
    void UpdateAlarmIndicator();
    // What the face says to a screen reader: the time, the pizza with its
    // price and the next alarm as its name, the same without the time as its
    // description.
    void UpdateAccessibleFace();
    void StepAlarmRing();
    void StepChimeRing();

    // --- window behaviours and commands
    void ApplyWindowOptions(int nMode);
    void UpdateCaption();
    void OnCommand(int nId) override;
    // The restored window's top-left on screen, frame included: what
    // POSITION/Left and POSITION/Top store (also while minimised, and after
    // the window has closed). Before the window options have placed the
    // window, the saved position.
    QPoint RestoredTopLeft() const;
    // Menu 201 and a fresh copy of popup menu 202 ("PopUp"); every action
    // carries its command id as data.
    QMenuBar* MenuBar();
    QMenu* CreatePopupMenu(QWidget* pParent);
    // Where the popup menu opens from the keyboard (Shift+F10, the Menu key):
    // at the pointer while it is over the clock, else at the dial's centre.
    QPoint KeyboardPopupPosition() const;
    // Opens the help file at its contents page (Help commands and F1).
    void ShowHelp();
    // Shows the window, not minimised, in front with the focus (an open
    // dialog in front of it); a second start of the clock asks for this.
    void BringToFront();

    // --- settings
    void LoadSettings();
    // Everything, as the closing writes it; a failure is one line on stderr.
    void SaveSettings();
    // The same after a dialog's OK; a failure shows the warning box.
    void SaveConfirmedSettings();
    // After an alarm has rung: the time of this pass and the alarms (a one-time
    // alarm is off now); a failure is one line on stderr.
    void SaveRingSettings();

    // Session end (desktop logout, SIGTERM and friends): write the settings.
    void OnEndSession(bool bEnding);

    // The window's content in client pixels (tests read its pixels).
    QImage& ClientImage();
    ClientArea* Client() const { return m_pClient; }
    FaceRenderer& Face() { return m_face; }
    AlarmIndicator& Indicator() { return m_indicator; }
    // Static 1060 (alarm icon) or 1061 (chime icon).
    QLabel* Indicator(int nId) const { return m_indicator.Icon(nId); }

    // Timer 1's period in milliseconds (TIMER/Interval).
    int Interval() const { return m_nInterval; }
    void SetInterval(int nInterval) { m_nInterval = nInterval; }
    // The position the window options start from at start-up (POSITION/Left, Top).
    QPoint SavedPosition() const { return QPoint(m_nSavedLeft, m_nSavedTop); }
    void SetSavedPosition(QPoint pt);
    // The outer window size without the band extension.
    QSize WindowSize() const { return QSize(m_nWindowWidth, m_nWindowHeight); }
    bool IsDragging() const { return m_bDragging != 0; }

    // Public for the tick's callers and for tests.
    void OnTimer(int nIdEvent) override;

    // Whether timer 1 runs (it does not when it could not be started).
    bool TimerRunning() const { return m_bTimerRunning; }

    // The timer that wakes a suspended computer for the next alarm.
    const WakeTimer& Wake() const { return m_wake; }

    // How often the tick found a new second and a new day (diagnostics, tests).
    struct TickCounters
    {
        long nTicks = 0;
        long nSecondChanges = 0;
        long nDayChanges = 0;
    };
    const TickCounters& Counters() const { return m_counters; }

protected:
    bool OnInitDialog() override;
    void OnOK() override {} // Enter never closes the clock
    void OnDestroy() override;
    void showEvent(QShowEvent* pEvent) override;
    void changeEvent(QEvent* pEvent) override;

    void OnLButtonDown(QMouseEvent* pEvent);
    void OnLButtonUp(QMouseEvent* pEvent);
    void OnRButtonDown(QMouseEvent* pEvent);
    void moveEvent(QMoveEvent* pEvent) override;
    void keyPressEvent(QKeyEvent* pEvent) override;
    void contextMenuEvent(QContextMenuEvent* pEvent) override;

private:
    void CreateMenuBar();
    // Shows popup menu 202 with its top-left corner at a screen point; the
    // chosen command runs once the menu has closed.
    void TrackPopupMenu(QPoint at);
    void RunTick();
    // Writes every setting the closing writes; false when the file could not be written.
    bool WriteSettings();
    // Draws the face for the device pixel ratio of the screen the window is on.
    void FollowDevicePixelRatio();
    // Whether the clock must wake every timer period: a ring counts down, or
    // the round window is being dragged.
    bool IsBusy() const;
    // Starts timer 1 for the next wake-up: the next second at rest, the timer
    // period while busy. False when the timer cannot be started.
    bool ArmNextTick();
    // Aims the wake-up timer at the next alarm's minute, or disarms it.
    void ArmWakeForNextAlarm();
    // Reports a settings file that could not be written on stderr.
    void ReportUnsaved(bool bSaved) const;
    FaceContent CurrentFaceContent() const;
    // Sends changed rectangles of the client image to the screen at once.
    void RepaintNow(const QRegion& changed);
    // Window behaviours.
    void ApplyShape(int bRound, int bTop);
    void PlaceWindow(QPoint topLeft);
    void UpdateWindowSize();
    QMargins FrameMargins() const;
    QPoint ClampedPosition(QPoint start) const;
    void NoteFrame();
    void WatchFrame(int nTries);

    FaceRenderer m_face;
    AlarmIndicator m_indicator;
    int m_nInterval = 100;
    int m_bDragging = 0;
    int m_nLastCursorX = 0;
    int m_nLastCursorY = 0;
    QIcon m_hIcon;
    int m_nFaceWidth = 340;
    int m_nFaceHeight = 332;
    int m_nSavedLeft = 0;
    int m_nSavedTop = 0;
    int m_nWindowHeight = 0;
    int m_nWindowWidth = 0;

    ClientArea* m_pClient = nullptr;
    QMenuBar* m_pMenuBar = nullptr;
    bool m_bTimerRunning = false;
    bool m_bFirstPaintDone = false;
    TickCounters m_counters;
    // The snapshot of the last check pass: after the settings are loaded, the
    // previous run's last one, if they kept it; from the start on, this run's.
    DateTime m_lastChecked;
    WakeTimer m_wake;
    // The window system's frame round the rectangular window, as last seen;
    // unknown (zero) until the window manager has framed the window.
    QMargins m_frameMargins;
    // A clamped placement made before the frame was known, redone once it is.
    bool m_bPlacementPending = false;
    QPoint m_ptRequested;
    bool m_bPlaced = false; // the window options have placed the window
};
