// chimedlg.cpp - the chime setup dialog (dialog 404).
#include "alarm/chimedlg.h"

#include "base/strings.h"
#include "platform/messagebox.h"
#include "state/alarmschedule.h"
#include "state/core/settingstable.h"

#include <QPainter>

#include <algorithm>

namespace {

using Id = CChimeDlg;

constexpr int kModeCount = 4;

// The four radios are children of the dialog alone, so they form one group.
constexpr ControlSpec kControls[] = {
    {IDOK, ControlKind::DefPushButton, 55, 80, 50, 14, "OK"},
    {IDCANCEL, ControlKind::PushButton, 110, 80, 50, 14, "CANCEL"},
    {Id::IDC_NO_CHIMES + 0, ControlKind::Radio, 5, 25, 85, 10, "No Chimes"},
    {Id::IDC_NO_CHIMES + 1, ControlKind::Radio, 5, 40, 85, 10, "Every 1 Hour"},
    {Id::IDC_NO_CHIMES + 2, ControlKind::Radio, 5, 50, 80, 10, "Every 30 Minutes"},
    {Id::IDC_NO_CHIMES + 3, ControlKind::Radio, 5, 60, 85, 10, "Every 15 Minutes"},
    {Id::IDC_REMINDER, ControlKind::CheckBox, 95, 25, 65, 10, "Reminder"},
    {Id::IDC_TITLE, ControlKind::StaticCenter, 10, 8, 145, 10, "Chimes Setup"},
    {Id::IDC_TITLE_FRAME, ControlKind::BlackFrame, 5, 5, 155, 15, "", kHidden},
};

constexpr DialogTemplate kTemplate {"Chime", 163, 99, kControls};

} // namespace

CChimeDlg::CChimeDlg(AlarmSchedule& alarms, QWidget* pParent)
    : DialogBase(kTemplate, pParent)
    , m_alarms(alarms)
{
}

CChimeDlg::~CChimeDlg() = default;

bool CChimeDlg::OnInitDialog()
{
    m_fontTitle = MakeBoldTitle(IDC_TITLE);
    // A stored mode outside 0-3 checks the radio that chimes the same way:
    // the entries follow "mode > k", so a larger mode chimes every quarter
    // hour and a negative one never.
    const AlarmTable& table = m_alarms.Table();
    CheckDlgButton(IDC_NO_CHIMES + std::clamp(table.ChimeMode(), 0, kModeCount - 1), 1);
    CheckDlgButton(IDC_REMINDER, table.ChimeReminder() ? 1 : 0);
    return true;
}

void CChimeDlg::OnOK()
{
    int nChime = m_alarms.Table().ChimeMode();
    for (int nMode = 0; nMode < kModeCount; ++nMode) {
        if (IsDlgButtonChecked(IDC_NO_CHIMES + nMode)) {
            nChime = nMode;
            break;
        }
    }
    m_alarms.SetChimes(nChime, IsDlgButtonChecked(IDC_REMINDER) != 0);
    EndDialog(IDOK);
}

void CChimeDlg::OnPaint(QPainter& painter)
{
    DrawTitleFrame(painter, IDC_TITLE_FRAME);
}
