// alarmpopupdlg.cpp - the notification window of a fired alarm or chime.
#include "alarm/alarmpopupdlg.h"

#include "base/strings.h"
#include "platform/heldkeyguard.h"
#include "platform/messagebox.h"
#include "platform/timerstart.h"
#include "platform/windowmanager.h"

#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <QTimerEvent>
#include <QWindow>

namespace {

constexpr int kAutoCloseMs = 60000;

constexpr DialogTemplate kTemplate {"TONDORA", 143, 59};

// Where the frame of a window of that size goes: the middle of the primary
// screen. The screen's left and top edges do not enter the sums; right and
// bottom are exclusive.
QPoint CentredFrame(QSize frame)
{
    const QScreen* pScreen = QGuiApplication::primaryScreen();
    const QRect desktop = pScreen ? pScreen->geometry() : QRect(0, 0, 0, 0);
    const int nDesktopRight = desktop.x() + desktop.width();
    const int nDesktopBottom = desktop.y() + desktop.height();
    return QPoint((nDesktopRight - frame.width()) / 2, (nDesktopBottom - frame.height()) / 2);
}

// Before the window maps: its client area where the frame the window manager
// will put round it is centred.
void PlaceBeforeMapping(QWidget* pWindow, const QMargins& frame)
{
    const QSize size = pWindow->size();
    const QPoint frameTopLeft =
        CentredFrame(QSize(frame.left() + size.width() + frame.right(), frame.top() + size.height() + frame.bottom()));
    pWindow->setGeometry(QRect(frameTopLeft + QPoint(frame.left(), frame.top()), size));
}

// The frame the window will get: as the window manager tells it, else the
// clock's own (a window manager that cannot tell frames its windows alike).
QMargins ExpectedFrame(QWidget* pWindow)
{
    if (const std::optional<QMargins> asked = AskFrameExtents(pWindow))
        return *asked;
    const QWidget* pOwner = pWindow->parentWidget();
    const QWindow* pOwnerWindow = pOwner ? pOwner->window()->windowHandle() : nullptr;
    return pOwnerWindow ? pOwnerWindow->frameMargins() : QMargins();
}

// Once the window manager has framed the window and shows it: a frame other
// than the one expected is centred now (one that was expected moves nothing),
// and a window manager that opened the window on its owner's workspace
// (KWin does with a window that belongs to another) is asked to bring it to
// the user's. Looked for a few seconds at most.
void SettleOnceFramed(const QPointer<QWidget>& pWindow, int nTries)
{
    constexpr int kLookPeriod = 50;
    if (!pWindow || !pWindow->isVisible())
        return;
    if (const QWindow* pHandle = pWindow->windowHandle();
        pHandle && pHandle->isExposed() && !pHandle->frameMargins().isNull()) {
        const QPoint centred = CentredFrame(pWindow->frameGeometry().size());
        if (pWindow->frameGeometry().topLeft() != centred)
            pWindow->move(centred);
        BringToCurrentWorkspace(pWindow);
        return;
    }
    if (nTries > 1)
        QTimer::singleShot(kLookPeriod, pWindow, [pWindow, nTries] { SettleOnceFramed(pWindow, nTries - 1); });
}

} // namespace

void CenterOnDesktop(QWidget* pWindow)
{
    // Placed with its frame and on the user's workspace before it maps, so
    // its first frame on the screen is where it stays.
    constexpr int kLookTries = 60;
    pWindow->winId(); // the native window, not mapped yet, that the window manager is asked about
    OpenOnCurrentWorkspace(pWindow);
    PlaceBeforeMapping(pWindow, ExpectedFrame(pWindow));
    pWindow->show();
    pWindow->raise();
    SettleOnceFramed(pWindow, kLookTries);
}

CAlarmPopupDlg::CAlarmPopupDlg(QWidget* pParent, bool bSnooze)
    : DialogBase(kTemplate, pParent)
{
    AddTitleFrame({"titleFrame", 5, 5, 135, 15, "", kHidden});
    m_pTimeLine = AddTitle({"timeLine", 10, 8, 125, 10, "00:00 1999/99/99"});
    m_pMessage = AddStatic({"message", 5, 25, 135, 10, "12345678901234567890123456789012", kCentred});
    // OK answers the window as Escape does: it is the window's cancel button.
    // With Snooze, the two share the button row and the window keeps its size.
    if (bSnooze) {
        m_pOk = AddButton({"cancel", 5, 40, 66, 15, "OK", kDefault});
        m_pSnooze = AddButton({"snooze", 74, 40, 66, 15, "&Snooze"});
        connect(m_pSnooze, &QPushButton::clicked, this, &CAlarmPopupDlg::OnSnooze);
    } else {
        m_pOk = AddButton({"cancel", 5, 40, 135, 15, "OK", kDefault});
    }
    // It owns itself: closed, it goes.
    setAttribute(Qt::WA_DeleteOnClose);
    // A key held down since before the window appeared (Return held, or
    // pressed for another window) does not answer it: each new notification
    // would close the moment it showed, and every later reminder go unseen.
    new HeldKeyGuard(this);
    // Always on top; set before showing, since changing the flags of a shown
    // window hides it again.
    setWindowFlag(Qt::WindowStaysOnTopHint, true);
}

QString CAlarmPopupDlg::TimeLine() const { return m_pTimeLine->text(); }

QString CAlarmPopupDlg::Message() const { return m_pMessage->text(); }

CAlarmPopupDlg::~CAlarmPopupDlg() = default;

bool CAlarmPopupDlg::ShowCentred()
{
    CenterOnDesktop(this);
    if (m_nTimerId == 0)
        return true;
    m_nCloseTimer = StartTimer(*this, kAutoCloseMs, Qt::CoarseTimer);
    if (m_nCloseTimer != 0)
        return true;
    // A window that would stay for good without it warns and goes again.
    QPointer<CAlarmPopupDlg> guard(this);
    ShowWarning(this, LoadMessage(kMsgNoTimer));
    if (guard)
        reject();
    return false;
}

void CAlarmPopupDlg::timerEvent(QTimerEvent* pEvent)
{
    if (pEvent->timerId() == m_nCloseTimer && m_nCloseTimer != 0) {
        reject();
        return;
    }
    DialogBase::timerEvent(pEvent);
}

void CAlarmPopupDlg::done(int nResult)
{
    // Answered once: its closing timer goes with the answer.
    if (m_nCloseTimer != 0) {
        killTimer(m_nCloseTimer);
        m_nCloseTimer = 0;
    }
    DialogBase::done(nResult);
}

void CAlarmPopupDlg::SetTexts(const QString& caption, const QString& timeLine, const QString& message)
{
    setWindowTitle(caption);
    m_pTimeLine->setText(timeLine);
    m_pMessage->setText(message);
}

void CAlarmPopupDlg::Announce()
{
    QAccessibleEvent event(this, QAccessible::ObjectShow);
    QAccessible::updateAccessibility(&event);
}

void CAlarmPopupDlg::OnSnooze()
{
    emit snoozed();
    reject();
}
