// chimedlg.h - the chime setup dialog: how often the clock chimes and whether a
// chime opens the notification window.
#pragma once

#include "platform/dialogbase.h"

#include <array>

class QCheckBox;
class QRadioButton;

class CChimeDlg : public DialogBase
{
    Q_OBJECT

public:
    // Opens on a chime mode (0 none, 1 every hour, 2 every 30 and 3 every 15
    // minutes) and whether a chime opens its window.
    CChimeDlg(int nChimeMode, bool bReminder, QWidget* pParent = nullptr);

    // What OK confirmed (as opened until then).
    int ChimeMode() const { return m_nChimeMode; }
    bool Reminder() const { return m_bReminder; }

protected:
    // Takes the checked mode and the reminder box in, confirms and closes.
    void accept() override;

private:
    // The radios of the chime modes 0 to 3.
    std::array<QRadioButton*, 4> m_apModes {};
    QCheckBox* m_pReminder;

    int m_nChimeMode;
    bool m_bReminder;
};
