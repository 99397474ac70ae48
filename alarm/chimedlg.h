// chimedlg.h - the chime setup dialog: how often the clock chimes, whether a
// chime opens the notification window, and the chimes' sound.
#pragma once

#include "platform/dialogbase.h"

#include <array>
#include <string>

class QCheckBox;
class QRadioButton;
class SoundRow;

class CChimeDlg : public DialogBase
{
    Q_OBJECT

public:
    // Opens on a chime mode (0 none, 1 every hour, 2 every 30 and 3 every 15
    // minutes), whether a chime opens its window and the chimes' sound file
    // (empty: the described one); the sound row's file chooser opens in
    // strSoundFolder.
    CChimeDlg(int nChimeMode, bool bReminder, const std::string& strSound, const QString& strSoundFolder,
              QWidget* pParent = nullptr);

    // What OK confirmed (as opened until then).
    int ChimeMode() const { return m_nChimeMode; }
    bool Reminder() const { return m_bReminder; }
    const std::string& Sound() const { return m_strSound; }
    // The folder a sound file was last chosen in (kept whatever closed the dialog).
    QString SoundFolder() const;

protected:
    // Takes the checked mode and the reminder box in, confirms and closes.
    void accept() override;

private:
    // The radios of the chime modes 0 to 3.
    std::array<QRadioButton*, 4> m_apModes {};
    QCheckBox* m_pReminder;
    SoundRow* m_pSoundRow;

    int m_nChimeMode;
    bool m_bReminder;
    std::string m_strSound;
};
