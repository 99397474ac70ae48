// windowplacement.h - where the clock's window stands: its position, kept
// inside the work area of its screen as the shape, the band or the screens
// change (by the rules of base/windowrules), the window manager's frame round
// it, and the round window following a drag.
#pragma once

#include <QMargins>
#include <QObject>
#include <QPoint>
#include <QSize>

class QMenuBar;
class QScreen;
class QWidget;

class WindowPlacement : public QObject
{
    Q_OBJECT

public:
    // Places window, whose menu bar (shown over the face in the rectangular
    // shape) and face of that size make up its content.
    WindowPlacement(QWidget& window, const QMenuBar& menuBar, QSize face);

    // Where the window stood when the settings were last written.
    void SetSaved(QPoint topLeft) { m_ptSaved = topLeft; }

    // Where the window starts from when its options are applied: the saved
    // position at the start, where it stands after a change. Taken before the
    // shape changes the frame.
    QPoint StartPoint(bool bAtStart) const { return bAtStart ? m_ptSaved : RestoredTopLeft(); }
    // Places the window, laid out in its new shape and band, from start:
    // into the work area at the start and whenever the shape or the band
    // changed (again once the window manager has framed the window).
    void Place(QPoint start, bool bAtStart, bool bRound, bool bBand);

    // The restored window's top-left on screen, frame included: what
    // POSITION/Left and POSITION/Top store (also while minimised, and after
    // the window has closed). Before the window has been placed, the saved
    // position.
    QPoint RestoredTopLeft() const;
    // The outer window size without the band extension.
    QSize WindowSize() const { return QSize(m_nWindowWidth, m_nWindowHeight); }

    // The window has shown for the first time: from now on it stays inside
    // the screens as they change.
    void FollowScreens();

    // The round window follows a drag from a press at a screen point; false
    // once the left button is found let go (the drag has then ended).
    void StartDrag(QPoint pressedAt);
    bool FollowDrag();
    void EndDrag() { m_bDragging = false; }
    bool IsDragging() const { return m_bDragging; }

protected:
    // The window's moves: the window manager's frame, once it comes.
    bool eventFilter(QObject* pObject, QEvent* pEvent) override;

private:
    bool IsRound() const;
    QMargins FrameMargins() const;
    // The outer size without the band, from the frame, the menu bar and the face.
    void UpdateWindowSize();
    QPoint ClampedPosition(QPoint start, bool bBand) const;
    void MoveTo(QPoint topLeft);
    void WatchScreen(QScreen* pScreen);
    void KeepOnScreen();
    void NoteFrame();
    void WatchFrame(int nTries);

    QWidget& m_window;
    const QMenuBar& m_menuBar;
    const QSize m_face;
    QPoint m_ptSaved;
    int m_nWindowWidth = 0;
    int m_nWindowHeight = 0;
    // The shape and band at the last placement.
    bool m_bAppliedRound = false;
    bool m_bAppliedBand = false;
    // The window system's frame round the rectangular window, as last seen;
    // unknown (zero) until the window manager has framed the window.
    QMargins m_frameMargins;
    // A clamped placement made before the frame was known, redone once it is.
    bool m_bPlacementPending = false;
    QPoint m_ptRequested;
    bool m_bPlaced = false; // the window options have placed the window
    bool m_bDragging = false;
    QPoint m_ptLastCursor;
};
