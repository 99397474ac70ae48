// clockdlg.h - the main window, the clock's view: shows the face, the
// indicator and the caption the program's state and its clock controller call
// for, in either shape, and passes the person's input on. Where it stands on
// the screens is its placement's business; what its menus do, the commands'.
#pragma once

#include "alarm/alarmindicator.h"
#include "face/facerenderer.h"
#include "platform/accessible.h"
#include "ui/windowplacement.h"

#include <QIcon>
#include <QImage>
#include <QPoint>
#include <QRegion>
#include <QWidget>

#include <memory>

class ClientArea;
class ClockController;
class QCloseEvent;
class QContextMenuEvent;
class QHideEvent;
class QKeyEvent;
class QLabel;
class QMenuBar;
class QMouseEvent;
class WorkspaceWatch;
struct ClockState;

class CClockDlg : public QWidget, public AccessibleWindowKind
{
    Q_OBJECT

public:
    // The state it shows, and the controller whose wake-ups move it.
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
    // Takes the display options as they are now (shape, always on top, band,
    // caption) and places the window anew from where it stands.
    void ApplyWindowOptions() { ApplyWindowOptions(false); }

    // Where the window stands on the screens.
    const WindowPlacement& Placement() const { return *m_pPlacement; }
    // The menu bar over the face of the rectangular window; the commands fill it.
    QMenuBar* MenuBar() const { return m_pMenuBar; }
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
    // A right click, Shift+F10 or the Menu key asks for the right-click menu
    // at a screen point.
    void popupMenuRequested(QPoint at);

protected:
    void closeEvent(QCloseEvent* pEvent) override;
    void showEvent(QShowEvent* pEvent) override;
    void changeEvent(QEvent* pEvent) override;
    void hideEvent(QHideEvent* pEvent) override;
    // The window system's expose events of the window: whether the face can be seen.
    bool eventFilter(QObject* pObject, QEvent* pEvent) override;
    // Escape closes the clock; Shift+F10 asks for the right-click menu.
    // Return and Enter, like every other key, do nothing here.
    void keyPressEvent(QKeyEvent* pEvent) override;
    void contextMenuEvent(QContextMenuEvent* pEvent) override;

private:
    // --- what the state and the controller call for
    void ConnectState();
    void OnSecondChanged();
    void OnPizzaChanged();
    void UpdateAlarmIndicator();
    // What the face says to a screen reader: the time, the pizza with its
    // price and the next alarm as its name, the same without the time as its
    // description.
    void UpdateAccessibleFace();
    // While the timer runs, the face is labelled by its time left ("Timer: 9
    // minutes 41 seconds left"), told anew each second: a screen reader keeps
    // what it was last told of a name, and the face's own changes only with
    // the minute, since a screen reader speaks every change of it.
    void UpdateTimerSpeech();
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
    // Asks for the right-click menu; the menu takes the pointer, so a drag
    // under way ends first.
    void RequestPopupMenu(QPoint at);
    // Where the popup menu opens from the keyboard (Shift+F10, the Menu key):
    // at the pointer while it is over the clock, else at the dial's centre.
    QPoint KeyboardPopupPosition() const;

    // --- the window's shapes and the drag of the round one (clockwindow.cpp)
    void ApplyWindowOptions(bool bAtStart);
    void ApplyShape(bool bRound, bool bTop);
    // The menu bar and the client area in the window, and its fixed size:
    // the client area is the face wide and the face plus 8 pixels high, plus
    // the band's extension while the band shows.
    void LayOut(bool bRound, bool bBand);
    // What lies round the round window's disc, in device pixels of the client area.
    QRegion OutsideDisc(double dRatio);
    // A press of the left button on the round window starts dragging it; the
    // controller's wake-ups move it after the pointer until it is let go.
    void StartDrag(QMouseEvent* pEvent);
    void FollowDrag();
    // Lets the round window go: released, or the pointer taken by a menu.
    void EndDrag();

    ClockState& m_state;
    ClockController& m_controller;
    FaceRenderer m_face;
    AlarmIndicator m_indicator;
    QIcon m_icon;
    int m_nFaceWidth = 340;
    int m_nFaceHeight = 332;

    ClientArea* m_pClient = nullptr;
    QMenuBar* m_pMenuBar = nullptr;
    // The face's label while the timer runs; never drawn.
    QLabel* m_pTimerSpeech = nullptr;
    std::unique_ptr<WindowPlacement> m_pPlacement;
    // Whether the window manager shows the window's workspace (X11 only).
    WorkspaceWatch* m_pWorkspace = nullptr;
    bool m_bFirstPaintDone = false;
};
