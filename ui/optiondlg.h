// optiondlg.h - the option dialog: switches the clock's display options.
#pragma once

#include "platform/dialogbase.h"

#include <QFont>

class COptionDlg : public DialogBase
{
    Q_OBJECT

public:
    // Copies the display options in from their globals.
    explicit COptionDlg(QWidget* pParent = nullptr);

    // The check boxes' values: as constructed until OK takes the boxes in.
    // The command that runs the dialog copies them back to the globals.
    int m_bDigital;
    int m_bPrice;
    int m_bShadow;
    int m_bTop;
    int m_bRound;
    int m_bDate;
    int m_bJapanese;
    // Whether the clock starts at login. Not one of the display options: the
    // command that runs the dialog sets it from the autostart entry before the
    // dialog opens, and changes the entry after OK.
    int m_bStartAtLogin = 0;

protected:
    bool OnInitDialog() override;
    void OnOK() override;
    void OnPaint(QPainter& painter) override;
    void OnCommand(int nId) override;

    // Between the check boxes and the members: bSave false fills the boxes,
    // true takes them in.
    void DoDataExchange(bool bSave);
    void OnRoundWindow();

private:
    QFont m_fontTitle;
};
