// chimedlg.h - the chime setup dialog: how often the clock chimes and whether a
// chime opens the notification window.
#pragma once

#include "platform/dialogbase.h"

#include <QFont>

class AlarmSchedule;

class CChimeDlg : public DialogBase
{
    Q_OBJECT

public:
    // Control ids: the four radios are IDC_NO_CHIMES + mode 0..3.
    enum : int
    {
        IDC_NO_CHIMES = 1900,
        IDC_REMINDER = 1049,
        IDC_TITLE = 1103,
        IDC_TITLE_FRAME = 1102,
    };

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
    AlarmSchedule& m_alarms;
    QFont m_fontTitle;
};
