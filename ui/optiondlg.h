// optiondlg.h - the option dialog: switches the clock's display options.
#pragma once

#include "base/displayoptions.h"
#include "platform/dialogbase.h"

#include <QFont>

class COptionDlg : public DialogBase
{
    Q_OBJECT

public:
    // Control ids, top to bottom; the Japanese box stays hidden below the others.
    enum : int
    {
        IDC_DATE = 1048,
        IDC_DIGITAL = 1008,
        IDC_PRICE = 1009,
        IDC_SHADOW = 1010,
        IDC_TOP = 1011,
        IDC_ROUND = 1012,
        IDC_START_AT_LOGIN = 1013,
        IDC_RING_UNTIL_ANSWERED = 1014,
        IDC_JAPANESE = 1097,
        IDC_TITLE = 1099,
        IDC_TITLE_FRAME = 1098,
    };

    // Opens with these options checked, and whether the clock starts at login.
    COptionDlg(const DisplayOptions& options, bool bStartAtLogin, QWidget* pParent = nullptr);

    // The check boxes' values: as opened until OK takes the boxes in. The
    // command that runs the dialog applies them.
    const DisplayOptions& Options() const { return m_options; }
    // Whether the clock starts at login. Not one of the display options: the
    // command that runs the dialog reads it from the autostart entry before
    // the dialog opens, and changes the entry after OK.
    bool StartAtLogin() const { return m_bStartAtLogin; }

protected:
    bool OnInitDialog() override;
    void OnOK() override;
    void OnPaint(QPainter& painter) override;
    void OnCommand(int nId) override;

    // Between the check boxes and the options: bSave false fills the boxes,
    // true takes them in.
    void DoDataExchange(bool bSave);
    void OnRoundWindow();

private:
    DisplayOptions m_options;
    bool m_bStartAtLogin;
    QFont m_fontTitle;
};
