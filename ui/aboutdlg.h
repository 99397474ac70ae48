// aboutdlg.h - the About box: product line, version, logo and the contact line
// that starts a new mail message.
#pragma once

#include "platform/dialogbase.h"

#include <QFont>
#include <QRect>

class QLabel;

class CAboutDlg : public DialogBase
{
    Q_OBJECT

public:
    explicit CAboutDlg(QWidget* pParent = nullptr);

    // Where the logo goes: a square at the logo rectangle's top-left corner
    // whose side is that rectangle's height, whatever the dialog-unit size.
    QRect LogoRect() const;

protected:
    void OnPaint(QPainter& painter) override;

private:
    // Starts a new mail message to the contact address.
    void OnContactLine();

    QLabel* m_pVersionLine;
    QLabel* m_pProductLine;
    QWidget* m_pLogoFrame;
    ClickableFrame* m_pContactLine; // a link; its text is painted over it

    QFont m_fontProduct; // product line: twice the height, bold
    QFont m_fontLink;    // contact line: bold, underlined
};
