// chimedlg.h - the chime setup dialog: how often the clock chimes and whether a
// chime opens the notification window.
#pragma once

#include "platform/dialogbase.h"

#include <QFont>

#include <array>

class AlarmSchedule;
class QCheckBox;
class QLabel;
class QRadioButton;

class CChimeDlg : public DialogBase
{
    Q_OBJECT

public:
    // Opens with the schedule's chime mode and reminder; "OK" sets both.
    CChimeDlg(AlarmSchedule& alarms, QWidget* pParent = nullptr);
    ~CChimeDlg() override;

protected:
    bool OnInitDialog() override;
    // Takes the mode and the reminder flag, stores both at once, switches the
    // chime entries and closes.
    void OnOK() override;
    void OnPaint(QPainter& painter) override;

private:
    // The radios of the chime modes 0 to 3: none, every hour, every 30 and
    // every 15 minutes.
    std::array<QRadioButton*, 4> m_apModes;
    QCheckBox* m_pReminder;
    QLabel* m_pTitle;
    QWidget* m_pTitleFrame;

    AlarmSchedule& m_alarms;
    QFont m_fontTitle;
};
