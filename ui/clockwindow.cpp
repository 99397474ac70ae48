// clockwindow.cpp - the main window's shapes, placement and caption, and the
// mouse side of dragging the round window.
#include "ui/clockdlg.h"

#include "base/clocksource.h"
#include "base/windowrules.h"
#include "clock/clockcontroller.h"
#include "platform/clientarea.h"
#include "platform/inputstate.h"
#include "platform/windowshape.h"
#include "state/clockstate.h"

#include <QApplication>
#include <QGuiApplication>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QMoveEvent>
#include <QRegion>
#include <QScreen>
#include <QTimer>
#include <QWindow>

#include <algorithm>
#include <limits>
#include <optional>

namespace {

// The rectangular window has the usual frame, caption, system menu and
// minimise box; the round one has no frame at all. Both keep their task-bar
// button.
Qt::WindowFlags ShapeFlags(bool bRound, bool bTop)
{
    Qt::WindowFlags flags = Qt::Window;
    if (bRound)
        flags |= Qt::FramelessWindowHint;
    else
        flags |= Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint;
    if (bTop)
        flags |= Qt::WindowStaysOnTopHint;
    return flags;
}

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

// The region the rows of a disc make up.
QRegion RegionOf(const std::vector<Rect>& spans)
{
    QList<QRect> rows;
    rows.reserve(static_cast<qsizetype>(spans.size()));
    for (const Rect& span : spans)
        rows.append(QRect(span.left, span.top, span.Width(), span.Height()));
    QRegion region;
    region.setRects(rows.constData(), static_cast<int>(rows.size()));
    return region;
}

} // namespace

QRegion CClockDlg::OutsideDisc(double dRatio)
{
    // In device pixels: the client area's whole image less the disc.
    const int c = m_nFaceWidth / 2;
    const QSize image = ClientImage().size().expandedTo(QSize(1, 1));
    return QRegion(QRect(QPoint(0, 0), image)) - RegionOf(DiscSpansOnDevice(Point {c, c}, dRatio));
}

QMargins CClockDlg::FrameMargins() const
{
    if (windowFlags() & Qt::FramelessWindowHint)
        return QMargins();
    // The window system's own figure once it has one; a minimised window's
    // frame may be gone, and until the window manager has framed the window
    // the last frame seen stands for it.
    if (windowHandle() && testAttribute(Qt::WA_WState_Created) && !isMinimized()) {
        const QMargins frame = windowHandle()->frameMargins();
        if (!frame.isNull())
            return frame;
    }
    return m_frameMargins;
}

void CClockDlg::UpdateWindowSize()
{
    // The outer size without the band: the client area is the face width wide
    // and the face height + 8 high, under the menu bar and inside the frame.
    const QMargins frame = FrameMargins();
    const bool bRound = windowFlags() & Qt::FramelessWindowHint;
    const int nMenu = bRound ? 0 : m_pMenuBar->sizeHint().height();
    m_nWindowWidth = frame.left() + m_nFaceWidth + frame.right();
    m_nWindowHeight = frame.top() + nMenu + m_nFaceHeight + 8 + frame.bottom();
}

void CClockDlg::ApplyShape(bool bRound, bool bTop)
{
    const Qt::WindowFlags flags = ShapeFlags(bRound, bTop);
    if (windowFlags() != flags) {
        if (QWindow* pWindow = windowHandle(); pWindow && testAttribute(Qt::WA_WState_Created)) {
            // Through the widget, new flags would hide the window and show it
            // again (the window manager would place it anew); the native
            // window takes them as it is.
            overrideWindowFlags(flags);
            pWindow->setFlags(flags);
        } else {
            setWindowFlags(flags);
        }
    }

    m_pMenuBar->setVisible(!bRound);
    // The rectangular window is opaque through and through; the round one
    // clears everything round its disc as well as cutting it away, so a
    // compositing desktop draws what lies behind the corners.
    setAutoFillBackground(!bRound);
    Client()->SetTransparentRegion(bRound ? OutsideDisc(devicePixelRatioF()) : QRegion());
    if (bRound) {
        // A disc of 245 pixels centred on the dial; everything outside it is
        // cut away, and clicks there reach whatever lies below.
        const int c = m_nFaceWidth / 2;
        setMask(RegionOf(DiscSpans(Point {c, c})));
        // On a high-density screen the edge follows the device's pixels.
        const double dRatio = devicePixelRatioF();
        if (dRatio != 1.0)
            SetDeviceShape(this, DiscSpansOnDevice(Point {c, c}, dRatio));
    } else {
        clearMask();
    }
}

QPoint CClockDlg::ClampedPosition(QPoint start) const
{
    const bool bRound = windowFlags() & Qt::FramelessWindowHint;
    const std::int64_t x = start.x();
    const std::int64_t y = start.y();
    // The screen that holds the window's middle at that position.
    const std::optional<Rect> area = WorkAreaAt(x + m_nWindowWidth / 2, y + m_nWindowHeight / 2);
    if (!area)
        return start;
    WindowShape shape;
    shape.bRound = bRound;
    shape.bBand = m_state.options.Values().IsBandShown();
    shape.nWindowWidth = m_nWindowWidth;
    shape.nWindowHeight = m_nWindowHeight;
    shape.nMenuCaption = (bRound || !m_pMenuBar) ? 0 : m_frameMargins.top() + m_pMenuBar->sizeHint().height();
    Point p = ClampWindowPosition(x, y, shape, *area);
    // On a screen smaller than the window the right and bottom edges would
    // push it past the screen's origin, the caption out of reach: its top
    // left stays on the screen.
    const int m = bRound ? (m_nWindowWidth - 244) / 2 : 0;
    p.x = std::max(p.x, area->left - m);
    p.y = std::max(p.y, area->top - (bRound ? m : 0));
    return QPoint(p.x, p.y);
}

void CClockDlg::FollowScreens()
{
    // A screen that shrinks, goes or comes (a mode change, a monitor
    // unplugged) may leave the window off what can be seen.
    for (QScreen* pScreen : QGuiApplication::screens())
        WatchScreen(pScreen);
    connect(qApp, &QGuiApplication::screenAdded, this, [this](QScreen* pScreen) {
        WatchScreen(pScreen);
        KeepOnScreen();
    });
    connect(qApp, &QGuiApplication::screenRemoved, this, &CClockDlg::KeepOnScreen);
    connect(qApp, &QGuiApplication::primaryScreenChanged, this, &CClockDlg::KeepOnScreen);
}

void CClockDlg::WatchScreen(QScreen* pScreen)
{
    connect(pScreen, &QScreen::geometryChanged, this, &CClockDlg::KeepOnScreen, Qt::UniqueConnection);
    connect(pScreen, &QScreen::availableGeometryChanged, this, &CClockDlg::KeepOnScreen, Qt::UniqueConnection);
}

void CClockDlg::KeepOnScreen()
{
    // Once Qt has taken in the whole change (a removed screen is still listed
    // while it is told of), the window is clamped as at start.
    QTimer::singleShot(0, this, [this] {
        if (!m_bPlaced || !testAttribute(Qt::WA_WState_Created) || !CanTellPosition())
            return;
        const QPoint now = RestoredTopLeft();
        const QPoint clamped = ClampedPosition(now);
        if (clamped != now)
            PlaceWindow(clamped);
    });
}

void CClockDlg::PlaceWindow(QPoint topLeft)
{
    const bool bRound = windowFlags() & Qt::FramelessWindowHint;
    const int nMenu = bRound ? 0 : m_pMenuBar->sizeHint().height();
    const int nClientHeight = m_nFaceHeight + 8 + (m_state.options.Values().IsBandShown() ? kBandExtension : 0);
    const QSize size(m_nFaceWidth, nMenu + nClientHeight);

    m_bPlaced = true;
    m_pMenuBar->setGeometry(0, 0, m_nFaceWidth, nMenu);
    Client()->setGeometry(0, nMenu, m_nFaceWidth, nClientHeight);
    Client()->update();
    setFixedSize(size);

    if (!testAttribute(Qt::WA_WState_Created)) {
        // Before the window exists a position is the frame's top-left, and the
        // window manager puts the frame there.
        move(topLeft);
        return;
    }
    const QMargins frame = FrameMargins();
    setGeometry(QRect(topLeft + QPoint(frame.left(), frame.top()), size));
}

QPoint CClockDlg::RestoredTopLeft() const
{
    if (!m_bPlaced || !CanTellPosition())
        return m_ptSaved;
    // A window that is not on screen (not yet shown, or closed) knows where
    // its frame goes or was.
    if (!testAttribute(Qt::WA_WState_Created))
        return pos();
    // The client area keeps its place while the window is minimised; the frame
    // round it is the one last seen.
    const QMargins frame = FrameMargins();
    return geometry().topLeft() - QPoint(frame.left(), frame.top());
}

void CClockDlg::ApplyWindowOptions(Placement placement)
{
    const DisplayOptions& options = m_state.options.Values();
    const bool bRound = options.bRound;
    const bool bBand = options.IsBandShown();

    // Where the window starts from, taken before the shape changes the frame.
    const QPoint start = placement == Placement::AtStart ? m_ptSaved : RestoredTopLeft();

    ApplyShape(bRound, options.bTop);
    UpdateWindowSize();

    // Into the work area, at start and whenever the shape or the band changed.
    const bool bClamp = NeedsClamping(placement == Placement::AtStart, bRound, m_bAppliedRound, bBand, m_bAppliedBand);
    const QPoint pos = bClamp ? ClampedPosition(start) : start;

    PlaceWindow(pos);
    // The window manager's frame is only known once it has framed the window;
    // a clamped placement made without it is redone then (see moveEvent).
    m_bPlacementPending = bClamp && !bRound && m_frameMargins.isNull();
    m_ptRequested = start;
    if (m_bPlacementPending && testAttribute(Qt::WA_WState_Created)) {
        constexpr int kWatchTries = 100; // five seconds
        WatchFrame(kWatchTries);
    }

    m_bAppliedRound = bRound;
    m_bAppliedBand = bBand;
    UpdateCaption();
    // The new shape shows with a whole new face: the round window's hour dots
    // come or go with it, which the per-second update would never touch.
    if (m_bFirstPaintDone)
        DrawClockFace(true);
}

void CClockDlg::moveEvent(QMoveEvent* pEvent)
{
    QWidget::moveEvent(pEvent);
    NoteFrame();
}

void CClockDlg::NoteFrame()
{
    // The window manager frames the window some time after it was shown or
    // got its frame back; its size and a placement made without it follow.
    if ((windowFlags() & Qt::FramelessWindowHint) || !testAttribute(Qt::WA_WState_Created) || isMinimized())
        return;
    const QMargins frame = FrameMargins();
    if (frame == m_frameMargins)
        return;
    m_frameMargins = frame;
    UpdateWindowSize();
    if (m_bPlacementPending) {
        m_bPlacementPending = false;
        PlaceWindow(ClampedPosition(m_ptRequested));
    }
}

void CClockDlg::WatchFrame(int nTries)
{
    // A frame that appears round a window that stays put moves nothing, so
    // no move event tells of it: look for it a while.
    constexpr int kWatchPeriod = 50;
    NoteFrame();
    if (m_bPlacementPending && nTries > 1)
        QTimer::singleShot(kWatchPeriod, this, [this, nTries] { WatchFrame(nTries - 1); });
}

void CClockDlg::UpdateCaption(bool bAsleep)
{
    const bool bMinimised = isMinimized() && !bAsleep;
    const bool bDate = m_state.options.Values().bDate;
    const ClockSnapshot& snapshot = m_controller.Snapshot();
    // The date is read from the clock itself, not from the snapshot.
    const LocalTime now = (!bMinimised && bDate) ? ReadLocalClock() : LocalTime {};
    const QString text = QString::fromStdString(
        CaptionText(bMinimised, bDate, now, snapshot.Hour(), snapshot.Minute(), snapshot.Second()));
    if (windowTitle() != text)
        setWindowTitle(text);
}

void CClockDlg::StartDrag(QMouseEvent* pEvent)
{
    // The round window has no caption bar: a press anywhere on the disc starts
    // a drag, and the timer tick moves the window after the cursor. The drag
    // starts from the point pressed, so a cursor that reached the disc since
    // the last tick does not throw the window by that way.
    if (m_state.options.Values().bRound) {
        Client()->grabMouse();
        m_bDragging = true;
        m_ptLastCursor = pEvent->globalPosition().toPoint();
        // The window follows the pointer at every timer period while dragged.
        m_controller.SetFollowingPointer(true);
    }
}

void CClockDlg::EndDrag()
{
    if (QWidget::mouseGrabber() == Client())
        Client()->releaseMouse();
    m_bDragging = false;
    // Back to rest: the next wake-up is the next second.
    m_controller.SetFollowingPointer(false);
}

void CClockDlg::BringToFront()
{
    if (isMinimized()) {
        setWindowState(windowState() & ~Qt::WindowMinimized);
        UpdateCaption(); // the running time gives way to the title at once
    }
    show();
    raise();
    activateWindow();
    // A dialog of the clock that is open stays in front of it.
    if (QWidget* pModal = QApplication::activeModalWidget(); pModal && pModal != this) {
        pModal->raise();
        pModal->activateWindow();
    }
}

