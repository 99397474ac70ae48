// clockwindow.cpp - the main window's shapes, layout and caption, and the
// mouse side of dragging the round window.
#include "ui/clockdlg.h"

#include "base/clocksource.h"
#include "base/windowrules.h"
#include "clock/clockcontroller.h"
#include "platform/clientarea.h"
#include "platform/windowshape.h"
#include "state/clockstate.h"

#include <QApplication>
#include <QMenuBar>
#include <QMouseEvent>
#include <QRegion>
#include <QWindow>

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

void CClockDlg::LayOut(bool bRound, bool bBand)
{
    const int nMenu = bRound ? 0 : m_pMenuBar->sizeHint().height();
    const int nClientHeight = m_nFaceHeight + kClientBelowFace + (bBand ? kBandExtension : 0);
    m_pMenuBar->setGeometry(0, 0, m_nFaceWidth, nMenu);
    Client()->setGeometry(0, nMenu, m_nFaceWidth, nClientHeight);
    Client()->update();
    setFixedSize(m_nFaceWidth, nMenu + nClientHeight);
}

void CClockDlg::ApplyWindowOptions(bool bAtStart)
{
    const DisplayOptions& options = m_state.options.Values();
    const bool bRound = options.bRound;
    const bool bBand = options.IsBandShown();
    const QPoint start = m_pPlacement->StartPoint(bAtStart);
    ApplyShape(bRound, options.bTop);
    LayOut(bRound, bBand);
    m_pPlacement->Place(start, bAtStart, bRound, bBand);
    UpdateCaption();
    // The new shape shows with a whole new face: the round window's hour dots
    // come or go with it, which the per-second update would never touch.
    if (m_bFirstPaintDone)
        DrawClockFace(true);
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
    // a drag, and the wake-ups move the window after the pointer, every timer
    // period while dragged.
    if (m_state.options.Values().bRound) {
        Client()->grabMouse();
        m_pPlacement->StartDrag(pEvent->globalPosition().toPoint());
        m_controller.SetFollowingPointer(true);
    }
}

void CClockDlg::FollowDrag()
{
    if (!m_pPlacement->FollowDrag())
        EndDrag();
}

void CClockDlg::EndDrag()
{
    if (QWidget::mouseGrabber() == Client())
        Client()->releaseMouse();
    m_pPlacement->EndDrag();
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

