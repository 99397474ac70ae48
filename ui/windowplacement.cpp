// windowplacement.cpp - the clock window's place on the screens.
#include "ui/windowplacement.h"

#include "base/windowrules.h"
#include "platform/inputstate.h"

#include <QApplication>
#include <QCursor>
#include <QEvent>
#include <QGuiApplication>
#include <QMenuBar>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <limits>
#include <optional>

namespace {

// Wayland never tells a window where it is, nor lets it place itself: there
// the stored place is kept for a later run on X11.
bool CanTellPosition() { return !QGuiApplication::platformName().startsWith(QLatin1String("wayland")); }

// The work area (screen without panels) of the screen that holds the point,
// else of the primary screen; right and bottom exclusive.
std::optional<Rect> WorkAreaAt(std::int64_t x, std::int64_t y)
{
    QScreen* pScreen = nullptr;
    constexpr std::int64_t kMin = std::numeric_limits<int>::min();
    constexpr std::int64_t kMax = std::numeric_limits<int>::max();
    if (x >= kMin && x <= kMax && y >= kMin && y <= kMax)
        pScreen = QGuiApplication::screenAt(QPoint(static_cast<int>(x), static_cast<int>(y)));
    // A screen of no size (an output without a monitor) is no place to put a window.
    if (!pScreen || pScreen->availableGeometry().isEmpty())
        pScreen = QGuiApplication::primaryScreen();
    if (!pScreen || pScreen->availableGeometry().isEmpty())
        return std::nullopt;
    const QRect area = pScreen->availableGeometry();
    return Rect {area.left(), area.top(), area.left() + area.width(), area.top() + area.height()};
}

} // namespace

WindowPlacement::WindowPlacement(QWidget& window, const QMenuBar& menuBar, QSize face)
    : m_window(window)
    , m_menuBar(menuBar)
    , m_face(face)
    , m_nWindowWidth(face.width())
    , m_nWindowHeight(face.height() + kClientBelowFace)
    // Until a drag starts the cursor position is the current one, so a first
    // tick in the round shape cannot jump.
    , m_ptLastCursor(QCursor::pos())
{
    m_window.installEventFilter(this);
}

bool WindowPlacement::IsRound() const { return m_window.windowFlags() & Qt::FramelessWindowHint; }

QMargins WindowPlacement::FrameMargins() const
{
    if (IsRound())
        return QMargins();
    // The window system's own figure once it has one; a minimised window's
    // frame may be gone, and until the window manager has framed the window
    // the last frame seen stands for it.
    if (m_window.windowHandle() && m_window.testAttribute(Qt::WA_WState_Created) && !m_window.isMinimized()) {
        const QMargins frame = m_window.windowHandle()->frameMargins();
        if (!frame.isNull())
            return frame;
    }
    return m_frameMargins;
}

void WindowPlacement::UpdateWindowSize()
{
    // The outer size without the band: the client area is the face width wide
    // and the face height + 8 high, under the menu bar and inside the frame.
    const QMargins frame = FrameMargins();
    const int nMenu = IsRound() ? 0 : m_menuBar.sizeHint().height();
    m_nWindowWidth = frame.left() + m_face.width() + frame.right();
    m_nWindowHeight = frame.top() + nMenu + m_face.height() + kClientBelowFace + frame.bottom();
}

QPoint WindowPlacement::ClampedPosition(QPoint start, bool bBand) const
{
    const bool bRound = IsRound();
    const std::int64_t x = start.x();
    const std::int64_t y = start.y();
    // The screen that holds the window's middle at that position.
    const std::optional<Rect> area = WorkAreaAt(x + m_nWindowWidth / 2, y + m_nWindowHeight / 2);
    if (!area)
        return start;
    WindowShape shape;
    shape.bRound = bRound;
    shape.bBand = bBand;
    shape.nWindowWidth = m_nWindowWidth;
    shape.nWindowHeight = m_nWindowHeight;
    shape.nMenuCaption = bRound ? 0 : m_frameMargins.top() + m_menuBar.sizeHint().height();
    Point p = ClampWindowPosition(x, y, shape, *area);
    // On a screen smaller than the window the right and bottom edges would
    // push it past the screen's origin, the caption out of reach: its top
    // left stays on the screen.
    const int m = bRound ? static_cast<int>(DiscMargin(m_nWindowWidth)) : 0;
    p.x = std::max(p.x, area->left - m);
    p.y = std::max(p.y, area->top - m);
    return QPoint(p.x, p.y);
}

void WindowPlacement::Place(QPoint start, bool bAtStart, bool bRound, bool bBand)
{
    UpdateWindowSize();
    // Into the work area, at start and whenever the shape or the band changed.
    const bool bClamp = NeedsClamping(bAtStart, bRound, m_bAppliedRound, bBand, m_bAppliedBand);
    MoveTo(bClamp ? ClampedPosition(start, bBand) : start);
    // The window manager's frame is only known once it has framed the window;
    // a clamped placement made without it is redone then (see NoteFrame).
    m_bPlacementPending = bClamp && !bRound && m_frameMargins.isNull();
    m_ptRequested = start;
    if (m_bPlacementPending && m_window.testAttribute(Qt::WA_WState_Created)) {
        constexpr int kWatchTries = 100; // five seconds
        WatchFrame(kWatchTries);
    }
    m_bAppliedRound = bRound;
    m_bAppliedBand = bBand;
}

void WindowPlacement::MoveTo(QPoint topLeft)
{
    m_bPlaced = true;
    if (!m_window.testAttribute(Qt::WA_WState_Created)) {
        // Before the window exists a position is the frame's top-left, and the
        // window manager puts the frame there.
        m_window.move(topLeft);
        return;
    }
    const QMargins frame = FrameMargins();
    m_window.setGeometry(QRect(topLeft + QPoint(frame.left(), frame.top()), m_window.size()));
}

QPoint WindowPlacement::RestoredTopLeft() const
{
    if (!m_bPlaced || !CanTellPosition())
        return m_ptSaved;
    // A window that is not on screen (not yet shown, or closed) knows where
    // its frame goes or was.
    if (!m_window.testAttribute(Qt::WA_WState_Created))
        return m_window.pos();
    // The client area keeps its place while the window is minimised; the frame
    // round it is the one last seen.
    const QMargins frame = FrameMargins();
    return m_window.geometry().topLeft() - QPoint(frame.left(), frame.top());
}

void WindowPlacement::FollowScreens()
{
    // A screen that shrinks, goes or comes (a mode change, a monitor
    // unplugged) may leave the window off what can be seen.
    for (QScreen* pScreen : QGuiApplication::screens())
        WatchScreen(pScreen);
    connect(qApp, &QGuiApplication::screenAdded, this, [this](QScreen* pScreen) {
        WatchScreen(pScreen);
        KeepOnScreen();
    });
    connect(qApp, &QGuiApplication::screenRemoved, this, &WindowPlacement::KeepOnScreen);
    connect(qApp, &QGuiApplication::primaryScreenChanged, this, &WindowPlacement::KeepOnScreen);
}

void WindowPlacement::WatchScreen(QScreen* pScreen)
{
    connect(pScreen, &QScreen::geometryChanged, this, &WindowPlacement::KeepOnScreen, Qt::UniqueConnection);
    connect(pScreen, &QScreen::availableGeometryChanged, this, &WindowPlacement::KeepOnScreen, Qt::UniqueConnection);
}

void WindowPlacement::KeepOnScreen()
{
    // Once Qt has taken in the whole change (a removed screen is still listed
    // while it is told of), the window is clamped as at start.
    QTimer::singleShot(0, this, [this] {
        if (!m_bPlaced || !m_window.testAttribute(Qt::WA_WState_Created) || !CanTellPosition())
            return;
        const QPoint now = RestoredTopLeft();
        const QPoint clamped = ClampedPosition(now, m_bAppliedBand);
        if (clamped != now)
            MoveTo(clamped);
    });
}

bool WindowPlacement::eventFilter(QObject* pObject, QEvent* pEvent)
{
    if (pObject == &m_window && pEvent->type() == QEvent::Move)
        NoteFrame();
    return QObject::eventFilter(pObject, pEvent);
}

void WindowPlacement::NoteFrame()
{
    // The window manager frames the window some time after it was shown or
    // got its frame back; its size and a placement made without it follow.
    if (IsRound() || !m_window.testAttribute(Qt::WA_WState_Created) || m_window.isMinimized())
        return;
    const QMargins frame = FrameMargins();
    if (frame == m_frameMargins)
        return;
    m_frameMargins = frame;
    UpdateWindowSize();
    if (m_bPlacementPending) {
        m_bPlacementPending = false;
        MoveTo(ClampedPosition(m_ptRequested, m_bAppliedBand));
    }
}

void WindowPlacement::WatchFrame(int nTries)
{
    // A frame that appears round a window that stays put moves nothing, so
    // no move event tells of it: look for it a while.
    constexpr int kWatchPeriod = 50;
    NoteFrame();
    if (m_bPlacementPending && nTries > 1)
        QTimer::singleShot(kWatchPeriod, this, [this, nTries] { WatchFrame(nTries - 1); });
}

void WindowPlacement::StartDrag(QPoint pressedAt)
{
    // The drag starts from the point pressed, so a cursor that reached the
    // disc since the last wake-up does not throw the window by that way.
    m_bDragging = true;
    m_ptLastCursor = pressedAt;
}

bool WindowPlacement::FollowDrag()
{
    // Asking the window system for the cursor costs a round trip, so only a
    // drag asks. A release the window never saw (another program or a menu
    // had the pointer) ends the drag all the same.
    if (!m_bAppliedRound || !m_bDragging)
        return true;
    const PointerState pointer = ReadPointer(&m_window);
    if (!pointer.bLeftHeld)
        return false;
    m_window.move(m_window.pos() + pointer.pos - m_ptLastCursor);
    m_ptLastCursor = pointer.pos;
    return true;
}
