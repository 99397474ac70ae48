// chimedlg.cpp - the chime setup dialog.
#include "alarm/chimedlg.h"

#include "base/strings.h"
#include "platform/messagebox.h"
#include "state/alarmschedule.h"
#include "state/core/settingstable.h"

#include <QCheckBox>
#include <QLabel>
#include <QPainter>
#include <QRadioButton>

#include <algorithm>

namespace {

constexpr int kModeCount = 4;

// The four radios are children of the dialog alone, so they form one group.
constexpr ControlRow kControls[] = {
    {"ok", ControlKind::DefPushButton, 55, 80, 50, 14, "OK"},
    {"cancel", ControlKind::PushButton, 110, 80, 50, 14, "CANCEL"},
    {"noChimes", ControlKind::Radio, 5, 25, 85, 10, "No Chimes"},
    {"everyHour", ControlKind::Radio, 5, 40, 85, 10, "Every 1 Hour"},
    {"every30Minutes", ControlKind::Radio, 5, 50, 80, 10, "Every 30 Minutes"},
    {"every15Minutes", ControlKind::Radio, 5, 60, 85, 10, "Every 15 Minutes"},
    {"reminder", ControlKind::CheckBox, 95, 25, 65, 10, "Reminder"},
    {"title", ControlKind::StaticCenter, 10, 8, 145, 10, "Chimes Setup"},
    {"titleFrame", ControlKind::BlackFrame, 5, 5, 155, 15, "", kHidden},
};

constexpr DialogTemplate kTemplate {"Chime", 163, 99, kControls};

} // namespace

CChimeDlg::CChimeDlg(AlarmSchedule& alarms, QWidget* pParent)
    : DialogBase(kTemplate, pParent)
    , m_apModes {Control<QRadioButton>("noChimes"), Control<QRadioButton>("everyHour"),
                 Control<QRadioButton>("every30Minutes"), Control<QRadioButton>("every15Minutes")}
    , m_pReminder(Control<QCheckBox>("reminder"))
    , m_pTitle(Control<QLabel>("title"))
    , m_pTitleFrame(Control<QWidget>("titleFrame"))
    , m_alarms(alarms)
{
}

CChimeDlg::~CChimeDlg() = default;

bool CChimeDlg::OnInitDialog()
{
    m_fontTitle = MakeBoldTitle(m_pTitle);
    // A stored mode outside 0-3 checks the radio that chimes the same way:
    // the entries follow "mode > k", so a larger mode chimes every quarter
    // hour and a negative one never.
    const AlarmTable& table = m_alarms.Table();
    m_apModes[static_cast<std::size_t>(std::clamp(table.ChimeMode(), 0, kModeCount - 1))]->setChecked(true);
    m_pReminder->setChecked(table.ChimeReminder());
    return true;
}

void CChimeDlg::OnOK()
{
    int nChime = m_alarms.Table().ChimeMode();
    for (int nMode = 0; nMode < kModeCount; ++nMode) {
        if (m_apModes[static_cast<std::size_t>(nMode)]->isChecked()) {
            nChime = nMode;
            break;
        }
    }
    m_alarms.SetChimes(nChime, m_pReminder->isChecked());
    EndDialog(QDialog::Accepted);
}

void CChimeDlg::OnPaint(QPainter& painter)
{
    DrawTitleFrame(painter, m_pTitleFrame);
}
