// clockdlg.h - the main window: shows the face, the indicator and the caption
// the program's state and its clock controller call for, lays itself out in
// either shape, and turns the person's input into commands.
#pragma once

#include "alarm/alarmindicator.h"
#include "face/facerenderer.h"
#include "platform/accessible.h"
#include "ui/clockactions.h"

#include <QIcon>
#include <QImage>
#include <QMargins>
#include <QPoint>
#include <QRegion>
#include <QSize>
#include <QWidget>

class ClientArea;
class ClockController;
class QCloseEvent;
class QContextMenuEvent;
class QHideEvent;
class QKeyEvent;
class QMenu;
class QMenuBar;
class QMouseEvent;
class QMoveEvent;
class QScreen;
class WorkspaceWatch;
struct ClockState;

class CClockDlg : public QWidget, public AccessibleWindowKind
{
    Q_OBJECT

public:
    // The state it shows and its commands change, and the controller whose
    // wake-ups move it.
    CClockDlg(ClockState& state, ClockController& controller, QWidget* pParent = nullptr);
    ~CClockDlg() override;

    // Lays the window out on the state as loaded, at the position kept from
    // the last run (clamped into the work area), and follows the state and
    // the controller from then on. Not shown yet.
    void Prepare(QPoint savedTopLeft);
    // Warns that a dialog's confirmed choice could not be written, in front
    // of the dialog if one is still open.
    void WarnUnsaved();
    // Screen readers have always been told the clock's window is a dialog.
    QAccessible::Role AccessibleRole() const override { return QAccessible::Dialog; }

    // Draws the face into the window's content now: all of it, or what a
    // tick changes.
    void DrawClockFace(bool bFullRepaint);

    // The restored window's top-left on screen, frame included: what
    // POSITION/Left and POSITION/Top store (also while minimised, and after
    // the window has closed). Before the window options have placed the
    // window, the saved position.
    QPoint RestoredTopLeft() const;
    // The outer window size without the band extension.
    QSize WindowSize() const { return QSize(m_nWindowWidth, m_nWindowHeight); }
    bool IsDragging() const { return m_bDragging; }

    // The commands, shared by the menu bar and the popup menu.
    const ClockActions& Actions() const { return m_actions; }
    QMenuBar* MenuBar() const { return m_pMenuBar; }
    // A fresh copy of the right-click menu ("PopUp").
    QMenu* CreatePopupMenu(QWidget* pParent);
    // Where the popup menu opens from the keyboard (Shift+F10, the Menu key):
    // at the pointer while it is over the clock, else at the dial's centre.
    QPoint KeyboardPopupPosition() const;
    // Shows the window, not minimised, in front with the focus (an open
    // dialog in front of it); a second start of the clock asks for this.
    void BringToFront();

    // The window's content in client pixels (tests read its pixels).
    QImage& ClientImage();
    ClientArea* Client() const { return m_pClient; }
    FaceRenderer& Face() { return m_face; }
    AlarmIndicator& Indicator() { return m_indicator; }

signals:
    // The window has closed (Escape, Exit, its close box, the end of the
    // session): the clock's run ends.
    void closed();

protected:
    void closeEvent(QCloseEvent* pEvent) override;
    void showEvent(QShowEvent* pEvent) override;
    void changeEvent(QEvent* pEvent) override;
    void hideEvent(QHideEvent* pEvent) override;
    // The window system's expose events of the window: whether the face can be seen.
    bool eventFilter(QObject* pObject, QEvent* pEvent) override;
    void moveEvent(QMoveEvent* pEvent) override;
    void keyPressEvent(QKeyEvent* pEvent) override;
    void contextMenuEvent(QContextMenuEvent* pEvent) override;

private:
    // --- what the state and the controller call for
    void ConnectState();
    void FollowDrag();
    void OnSecondChanged();
    void OnPizzaChanged();
    void UpdateAlarmIndicator();
    // What the face says to a screen reader: the time, the pizza with its
    // price and the next alarm as its name, the same without the time as its
    // description.
    void UpdateAccessibleFace();
    void ComposePizzaImage();
    // While the clock sleeps nothing moves it: a minimised window's caption
    // then says the title (or the date) rather than a time that stands still.
    void UpdateCaption(bool bAsleep = false);
    // Tells the controller whether the face can be seen: shown, not minimised,
    // exposed by the window system and on a workspace the window manager shows.
    void FollowSight();
    FaceContent CurrentFaceContent() const;
    // Sends changed rectangles of the client image to the screen at once.
    void RepaintNow(const QRegion& changed);
    // Draws the face for the device pixel ratio of the screen the window is on.
    void FollowDevicePixelRatio();

    // --- commands (clockcommands.cpp)
    void CreateActions();
    void CreateMenuBar();
    // Runs a command of the menus; one chosen in the popup menu runs once
    // the menu has closed, not inside the menu's own loop.
    void RunCommand(void (CClockDlg::*pfnCommand)());
    void OnOrderMenu();
    void OnMadeByOrder();
    void OnAlarmSetup();
    void OnChimeSetup();
    void OnOptions();
    void OnExit();
    void OnHelpContents();
    void OnAbout();
    // Shows the right-click menu with its top-left corner at a screen point.
    void ShowPopupMenu(QPoint at);

    // --- the window's shapes and placement (clockwindow.cpp)
    // Where the window starts from when the options are applied: the saved
    // position at start, where it stands after a change.
    enum class Placement
    {
        AtStart,
        AfterChange,
    };
    void ApplyWindowOptions(Placement placement);
    void ApplyShape(bool bRound, bool bTop);
    // What lies round the round window's disc, in device pixels of the client area.
    QRegion OutsideDisc(double dRatio);
    void PlaceWindow(QPoint topLeft);
    void UpdateWindowSize();
    QMargins FrameMargins() const;
    QPoint ClampedPosition(QPoint start) const;
    // Keeps the window inside the work area as screens change.
    void FollowScreens();
    void WatchScreen(QScreen* pScreen);
    void KeepOnScreen();
    void NoteFrame();
    void WatchFrame(int nTries);
    // A press of the left button on the round window starts dragging it.
    void StartDrag(QMouseEvent* pEvent);
    // Lets the round window go: released, or the pointer taken by a menu.
    void EndDrag();

    ClockState& m_state;
    ClockController& m_controller;
    FaceRenderer m_face;
    AlarmIndicator m_indicator;
    ClockActions m_actions;
    QIcon m_icon;
    int m_nFaceWidth = 340;
    int m_nFaceHeight = 332;
    QPoint m_ptSaved;
    int m_nWindowHeight = 0;
    int m_nWindowWidth = 0;
    bool m_bDragging = false;
    QPoint m_ptLastCursor;

    ClientArea* m_pClient = nullptr;
    QMenuBar* m_pMenuBar = nullptr;
    // Whether the window manager shows the window's workspace (X11 only).
    WorkspaceWatch* m_pWorkspace = nullptr;
    bool m_bFirstPaintDone = false;
    // Inside the popup menu's own loop: a command waits until it has closed.
    bool m_bTrackingPopup = false;
    // The shape and band at the last application of the window options.
    bool m_bAppliedRound = false;
    bool m_bAppliedBand = false;
    // The window system's frame round the rectangular window, as last seen;
    // unknown (zero) until the window manager has framed the window.
    QMargins m_frameMargins;
    // A clamped placement made before the frame was known, redone once it is.
    bool m_bPlacementPending = false;
    QPoint m_ptRequested;
    bool m_bPlaced = false; // the window options have placed the window
};
