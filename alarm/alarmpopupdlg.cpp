// alarmpopupdlg.cpp - the notification window of a fired alarm or chime.
#include "alarm/alarmpopupdlg.h"

#include "base/strings.h"
#include "platform/messagebox.h"

#include <QGuiApplication>
#include <QPainter>
#include <QScreen>

namespace {

constexpr int kAutoCloseMs = 60000;

constexpr ControlSpec kControls[] = {
    {CAlarmPopupDlg::IDC_TITLE_FRAME, ControlKind::BlackFrame, 5, 5, 135, 15, nullptr, kHidden},
    {CAlarmPopupDlg::IDC_TIME_LINE, ControlKind::StaticCenter, 10, 8, 125, 10, "00:00 1999/99/99"},
    {CAlarmPopupDlg::IDC_REMINDER, ControlKind::StaticCenter, 5, 25, 135, 10, "12345678901234567890123456789012"},
    {IDCANCEL, ControlKind::DefPushButton, 5, 40, 135, 15, "OK", kTabStop},
};
constexpr DialogTemplate kTemplate {"TONDORA", 143, 59, kControls};

// The same window with Snooze: OK and Snooze share the button row, the window
// keeps its size.
constexpr ControlSpec kSnoozeControls[] = {
    {CAlarmPopupDlg::IDC_TITLE_FRAME, ControlKind::BlackFrame, 5, 5, 135, 15, nullptr, kHidden},
    {CAlarmPopupDlg::IDC_TIME_LINE, ControlKind::StaticCenter, 10, 8, 125, 10, "00:00 1999/99/99"},
    {CAlarmPopupDlg::IDC_REMINDER, ControlKind::StaticCenter, 5, 25, 135, 10, "12345678901234567890123456789012"},
    {IDCANCEL, ControlKind::DefPushButton, 5, 40, 66, 15, "OK", kTabStop},
    {CAlarmPopupDlg::IDC_SNOOZE, ControlKind::PushButton, 74, 40, 66, 15, "&Snooze", kTabStop},
};
constexpr DialogTemplate kSnoozeTemplate {"TONDORA", 143, 59, kSnoozeControls};

} // namespace

int CenterOnDesktop(QWidget* pWindow)
{
    const QScreen* pScreen = QGuiApplication::primaryScreen();
    const QRect desktop = pScreen ? pScreen->geometry() : QRect(0, 0, 0, 0);
    // Right and bottom edges are exclusive, as the formula wants them.
    const int nDesktopRight = desktop.x() + desktop.width();
    const int nDesktopBottom = desktop.y() + desktop.height();
    auto place = [&] {
        const QRect window = pWindow->frameGeometry();
        pWindow->move((nDesktopRight - window.width()) / 2, (nDesktopBottom - window.height()) / 2);
    };
    // The window frame is known only once the window is shown: place it before,
    // so it does not appear elsewhere first, and again with its frame.
    place();
    pWindow->show();
    place();
    pWindow->raise();
    return 1;
}

CAlarmPopupDlg::CAlarmPopupDlg(QWidget* pParent, bool bSnooze)
    : DialogBase(bSnooze ? kSnoozeTemplate : kTemplate, pParent)
    , m_pParent(pParent)
{
}

CAlarmPopupDlg::~CAlarmPopupDlg() = default;

bool CAlarmPopupDlg::OnInitDialog()
{
    m_fontTitle = MakeBoldTitle(IDC_TIME_LINE);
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
    SetDlgItemText(IDC_TIME_LINE, timeLine);
    SetDlgItemText(IDC_REMINDER, message);
}

void CAlarmPopupDlg::Announce()
{
    QAccessibleEvent event(this, QAccessible::ObjectShow);
    QAccessible::updateAccessibility(&event);
}

void CAlarmPopupDlg::OnCancel()
{
    // Destroys the window (OnDestroy stops the timer) and deletes the object later.
    EndDialog(IDCANCEL);
}

void CAlarmPopupDlg::OnDestroy()
{
    if (m_nTimerId != 0)
        KillTimer(m_nTimerId);
    emit ended();
}

void CAlarmPopupDlg::OnCommand(int nId)
{
    if (nId != IDC_SNOOZE)
        return;
    emit snoozed();
    OnCancel();
}

void CAlarmPopupDlg::OnPaint(QPainter& painter) { DrawTitleFrame(painter, IDC_TITLE_FRAME); }
