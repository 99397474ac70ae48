// optiondlg.h - the option dialog: switches the clock's display options.
#pragma once

#include "base/displayoptions.h"
#include "platform/dialogbase.h"

class QCheckBox;

class COptionDlg : public DialogBase
{
    Q_OBJECT

public:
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
    void accept() override;

    // Between the check boxes and the options: bSave false fills the boxes,
    // true takes them in.
    void DoDataExchange(bool bSave);
    void OnRoundWindow();

private:
    QCheckBox* m_pDate;
    QCheckBox* m_pDigital;
    QCheckBox* m_pPrice;
    QCheckBox* m_pShadow;
    QCheckBox* m_pTop;
    QCheckBox* m_pRound;
    QCheckBox* m_pStartAtLogin;
    QCheckBox* m_pRingUntilAnswered;
    // Below the others, never shown.
    QCheckBox* m_pJapanese;

    DisplayOptions m_options;
    bool m_bStartAtLogin;
};
