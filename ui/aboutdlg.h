// aboutdlg.h - the About box: product line, version, logo and the contact line
// that starts a new mail message.
#pragma once

#include "platform/dialogbase.h"

#include <QFont>
#include <QRect>

class CAboutDlg : public DialogBase
{
    Q_OBJECT

public:
    // Control ids.
    enum : int
    {
        IDC_PRODUCT_LINE = 1005,
        IDC_LOGO_FRAME = 1006,
        IDC_VERSION_LINE = 1007,
        IDC_TITLE_FRAME = 1055,
        IDC_CONTACT_LINE = 1058,
    };

    explicit CAboutDlg(QWidget* pParent = nullptr);

    // Where the logo goes: a square at the logo rectangle's top-left corner
    // whose side is that rectangle's height, whatever the dialog-unit size.
    QRect LogoRect() const;

protected:
    bool OnInitDialog() override;
    void OnPaint(QPainter& painter) override;
    void OnCommand(int nId) override;

private:
    QFont m_fontProduct; // product line: twice the height, bold
    QFont m_fontLink;    // contact line: bold, underlined
};
