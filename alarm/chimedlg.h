// chimedlg.h - the chime setup dialog: how often the clock chimes and whether a
// chime opens the notification window.
#pragma once

#include "platform/dialogbase.h"

#include <QFont>

class CChimeDlg : public DialogBase
{
    Q_OBJECT

public:
    explicit CChimeDlg(QWidget* pParent = nullptr);
    ~CChimeDlg() override;

protected:
    bool OnInitDialog() override;
    // Takes the mode and the reminder flag, stores both at once, switches the
    // chime entries and closes.
    void OnOK() override;
    void OnPaint(QPainter& painter) override;

private:
    QFont m_fontTitle;
};
