// alarmpopupdlg.cpp - the notification window of a fired alarm or chime.
#include "alarm/alarmpopupdlg.h"

#include "base/strings.h"
#include "platform/heldkeyguard.h"
#include "platform/messagebox.h"

#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QPainter>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <QWindow>

namespace {

constexpr int kAutoCloseMs = 60000;

// OK answers the window as Escape does: it is the window's cancel button.
constexpr ControlSpec kControls[] = {
    {"titleFrame", ControlKind::BlackFrame, 5, 5, 135, 15, nullptr, kHidden},
    {"timeLine", ControlKind::StaticCenter, 10, 8, 125, 10, "00:00 1999/99/99"},
    {"message", ControlKind::StaticCenter, 5, 25, 135, 10, "12345678901234567890123456789012"},
    {"cancel", ControlKind::DefPushButton, 5, 40, 135, 15, "OK"},
};
constexpr DialogTemplate kTemplate {"TONDORA", 143, 59, kControls};

// The same window with Snooze: OK and Snooze share the button row, the window
// keeps its size.
constexpr ControlSpec kSnoozeControls[] = {
    {"titleFrame", ControlKind::BlackFrame, 5, 5, 135, 15, nullptr, kHidden},
    {"timeLine", ControlKind::StaticCenter, 10, 8, 125, 10, "00:00 1999/99/99"},
    {"message", ControlKind::StaticCenter, 5, 25, 135, 10, "12345678901234567890123456789012"},
    {"cancel", ControlKind::DefPushButton, 5, 40, 66, 15, "OK"},
    {"snooze", ControlKind::PushButton, 74, 40, 66, 15, "&Snooze"},
};
constexpr DialogTemplate kSnoozeTemplate {"TONDORA", 143, 59, kSnoozeControls};

// Puts the window's frame in the middle of the primary screen. The screen's
// left and top edges do not enter the sums; right and bottom are exclusive.
void PlaceCentred(QWidget* pWindow)
{
    const QScreen* pScreen = QGuiApplication::primaryScreen();
    const QRect desktop = pScreen ? pScreen->geometry() : QRect(0, 0, 0, 0);
    const int nDesktopRight = desktop.x() + desktop.width();
    const int nDesktopBottom = desktop.y() + desktop.height();
    const QRect window = pWindow->frameGeometry();
    pWindow->move((nDesktopRight - window.width()) / 2, (nDesktopBottom - window.height()) / 2);
}

// The window manager frames a new window a little after it has shown, and
// only then does its frame (caption included) count: the window is centred
// again once, with it. Looked for a few seconds at most.
void CentreOnceFramed(const QPointer<QWidget>& pWindow, int nTries)
{
    constexpr int kLookPeriod = 50;
    if (!pWindow || !pWindow->isVisible())
        return;
    if (const QWindow* pHandle = pWindow->windowHandle(); pHandle && !pHandle->frameMargins().isNull()) {
        PlaceCentred(pWindow);
        return;
    }
    if (nTries > 1)
        QTimer::singleShot(kLookPeriod, pWindow, [pWindow, nTries] { CentreOnceFramed(pWindow, nTries - 1); });
}

} // namespace

int CenterOnDesktop(QWidget* pWindow)
{
    // Placed before it shows, so it does not appear elsewhere first, again as
    // it shows, and once more when its frame is known.
    constexpr int kLookTries = 60;
    PlaceCentred(pWindow);
    pWindow->show();
    PlaceCentred(pWindow);
    pWindow->raise();
    CentreOnceFramed(pWindow, kLookTries);
    return 1;
}

CAlarmPopupDlg::CAlarmPopupDlg(QWidget* pParent, bool bSnooze)
    : DialogBase(bSnooze ? kSnoozeTemplate : kTemplate, pParent)
    , m_pParent(pParent)
    , m_pOk(Control<QPushButton>("cancel"))
    , m_pSnooze(Control<QPushButton>("snooze"))
    , m_pTimeLine(Control<QLabel>("timeLine"))
    , m_pMessage(Control<QLabel>("message"))
    , m_pTitleFrame(Control<QWidget>("titleFrame"))
{
    if (m_pSnooze)
        connect(m_pSnooze, &QPushButton::clicked, this, &CAlarmPopupDlg::OnSnooze);
}

QString CAlarmPopupDlg::TimeLine() const { return m_pTimeLine->text(); }

QString CAlarmPopupDlg::Message() const { return m_pMessage->text(); }

CAlarmPopupDlg::~CAlarmPopupDlg() = default;

bool CAlarmPopupDlg::OnInitDialog()
{
    // A key held down since before the window appeared (Return held, or
    // pressed for another window) does not answer it: each new notification
    // would close the moment it showed, and every later reminder go unseen.
    new HeldKeyGuard(this);
    m_fontTitle = MakeBoldTitle(m_pTimeLine);
    // Always on top; set before showing, since changing the flags of a shown
    // window hides it again.
    setWindowFlag(Qt::WindowStaysOnTopHint, true);
    CenterOnDesktop(this);
    if (m_nTimerId != 0 && SetTimer(m_nTimerId, kAutoCloseMs) == 0) {
        ShowWarning(this, LoadMessage(11000));
        return false;
    }
    return true;
}

void CAlarmPopupDlg::OnTimer(int /*nIdEvent*/) { OnCancel(); }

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

void CAlarmPopupDlg::OnCancel()
{
    // Destroys the window (OnDestroy stops the timer) and deletes the object later.
    EndDialog(QDialog::Rejected);
}

void CAlarmPopupDlg::OnDestroy()
{
    if (m_nTimerId != 0)
        KillTimer(m_nTimerId);
    emit ended();
}

void CAlarmPopupDlg::OnSnooze()
{
    emit snoozed();
    OnCancel();
}

void CAlarmPopupDlg::OnPaint(QPainter& painter) { DrawTitleFrame(painter, m_pTitleFrame); }
