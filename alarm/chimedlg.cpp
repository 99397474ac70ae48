// chimedlg.cpp - the chime setup dialog.
#include "alarm/chimedlg.h"

#include <QCheckBox>
#include <QRadioButton>

#include <algorithm>

namespace {

constexpr int kModeCount = 4;

constexpr DialogTemplate kTemplate {"Chime", 163, 99};

} // namespace

CChimeDlg::CChimeDlg(int nChimeMode, bool bReminder, QWidget* pParent)
    : DialogBase(kTemplate, pParent)
    , m_nChimeMode(nChimeMode)
    , m_bReminder(bReminder)
{
    AddButton({"ok", 55, 80, 50, 14, "OK", kDefault});
    AddButton({"cancel", 110, 80, 50, 14, "CANCEL"});
    // The four radios are children of the dialog alone, so they form one group.
    m_apModes[0] = AddRadio({"noChimes", 5, 25, 85, 10, "No Chimes"});
    m_apModes[1] = AddRadio({"everyHour", 5, 40, 85, 10, "Every 1 Hour"});
    m_apModes[2] = AddRadio({"every30Minutes", 5, 50, 80, 10, "Every 30 Minutes"});
    m_apModes[3] = AddRadio({"every15Minutes", 5, 60, 85, 10, "Every 15 Minutes"});
    m_pReminder = AddCheckBox({"reminder", 95, 25, 65, 10, "Reminder"});
    AddTitle({"title", 10, 8, 145, 10, "Chimes Setup"});
    AddTitleFrame({"titleFrame", 5, 5, 155, 15, "", kHidden});

    // A stored mode outside 0-3 checks the radio that chimes the same way:
    // the entries follow "mode > k", so a larger mode chimes every quarter
    // hour and a negative one never.
    m_apModes[static_cast<std::size_t>(std::clamp(m_nChimeMode, 0, kModeCount - 1))]->setChecked(true);
    m_pReminder->setChecked(m_bReminder);
}

void CChimeDlg::accept()
{
    for (int nMode = 0; nMode < kModeCount; ++nMode) {
        if (m_apModes[static_cast<std::size_t>(nMode)]->isChecked()) {
            m_nChimeMode = nMode;
            break;
        }
    }
    m_bReminder = m_pReminder->isChecked();
    DialogBase::accept();
}
