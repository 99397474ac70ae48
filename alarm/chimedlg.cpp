// chimedlg.cpp - the chime setup dialog.
#include "alarm/chimedlg.h"

#include "alarm/alarmfiring.h"
#include "alarm/soundrow.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

#include <algorithm>

namespace {

constexpr int kModeCount = 4;

constexpr DialogTemplate kTemplate {"Chime", 163, 118};

} // namespace

CChimeDlg::CChimeDlg(int nChimeMode, bool bReminder, const std::string& strSound, const QString& strSoundFolder,
                     QWidget* pParent)
    : DialogBase(kTemplate, pParent)
    , m_nChimeMode(nChimeMode)
    , m_bReminder(bReminder)
    , m_strSound(strSound)
{
    // The buttons moved down by the height of the sound row above them.
    AddButton({"ok", 55, 99, 50, 14, "OK", kDefault});
    AddButton({"cancel", 110, 99, 50, 14, "CANCEL"});
    // The four radios are children of the dialog alone, so they form one group.
    m_apModes[0] = AddRadio({"noChimes", 5, 25, 85, 10, "No Chimes"});
    m_apModes[1] = AddRadio({"everyHour", 5, 40, 85, 10, "Every 1 Hour"});
    m_apModes[2] = AddRadio({"every30Minutes", 5, 50, 80, 10, "Every 30 Minutes"});
    m_apModes[3] = AddRadio({"every15Minutes", 5, 60, 85, 10, "Every 15 Minutes"});
    m_pReminder = AddCheckBox({"reminder", 95, 25, 65, 10, "Reminder"});
    // The sound row, the last in the order of Tab.
    AddStatic({"soundLabel", 5, 83, 28, 10, "Sound:"});
    QLabel* pSoundName = AddStatic({"soundName", 35, 83, 45, 10});
    QPushButton* pChooseSound = AddButton({"chooseSound", 83, 80, 40, 14, "So&und..."});
    QPushButton* pPlaySound = AddButton({"playSound", 126, 80, 32, 14, "&Play"});
    AddTitle({"title", 10, 8, 145, 10, "Chimes Setup"});
    AddTitleFrame({"titleFrame", 5, 5, 155, 15, "", kHidden});

    // A stored mode outside 0-3 checks the radio that chimes the same way:
    // the entries follow "mode > k", so a larger mode chimes every quarter
    // hour and a negative one never.
    m_apModes[static_cast<std::size_t>(std::clamp(m_nChimeMode, 0, kModeCount - 1))]->setChecked(true);
    m_pReminder->setChecked(m_bReminder);

    m_pSoundRow = new SoundRow(this, {pSoundName, pChooseSound, pPlaySound},
                               {"chime.wav", kChimeSoundId, kLongestChimeSeconds}, QStringLiteral("Sound for the Chimes"),
                               strSoundFolder);
    m_pSoundRow->Show(m_strSound);
    // Closed whatever way, the dialog takes its sound with it.
    connect(this, &QDialog::finished, m_pSoundRow, &SoundRow::StopPlaying);
}

QString CChimeDlg::SoundFolder() const { return m_pSoundRow->Folder(); }

void CChimeDlg::accept()
{
    for (int nMode = 0; nMode < kModeCount; ++nMode) {
        if (m_apModes[static_cast<std::size_t>(nMode)]->isChecked()) {
            m_nChimeMode = nMode;
            break;
        }
    }
    m_bReminder = m_pReminder->isChecked();
    m_strSound = m_pSoundRow->Sound();
    DialogBase::accept();
}
