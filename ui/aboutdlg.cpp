// aboutdlg.cpp - the About box.
#include "ui/aboutdlg.h"

#include "base/contact.h"
#include "platform/desktopservices.h"
#include "platform/text.h"

#include <QImage>
#include <QPainter>

namespace {

constexpr int kLogoFrame = CAboutDlg::IDC_LOGO_FRAME;
constexpr int kTitleFrame = CAboutDlg::IDC_TITLE_FRAME;
constexpr int kContactLine = CAboutDlg::IDC_CONTACT_LINE;
constexpr int kProductLine = CAboutDlg::IDC_PRODUCT_LINE;
constexpr int kVersionLine = CAboutDlg::IDC_VERSION_LINE;

constexpr ControlSpec kControls[] = {
    {IDOK, ControlKind::DefPushButton, 5, 80, 215, 15, "OK"},
    {kVersionLine, ControlKind::Static, 10, 17, 130, 10, "Version 1.02e"},
    {kProductLine, ControlKind::Static, 10, 43, 145, 12, "TONDORA"},
    {kLogoFrame, ControlKind::BlackFrame, 164, 6, 55, 51, "", kHidden},
    {kTitleFrame, ControlKind::BlackFrame, 5, 5, 215, 55, "", kHidden},
    {kContactLine, ControlKind::BlackFrame, 5, 65, 215, 11, "", kNotify},
};

constexpr DialogTemplate kTemplate {"About TONDORA", 223, 99, kControls};

QString ContactAddress() { return FromUtf8(kContactAddress); }
QString ContactLine() { return QStringLiteral("E-mail:") + ContactAddress(); }

} // namespace

CAboutDlg::CAboutDlg(QWidget* pParent)
    : DialogBase(kTemplate, pParent)
{
}

bool CAboutDlg::OnInitDialog()
{
    const QFont base = GetDlgItem(kProductLine)->font();

    m_fontProduct = base;
    if (base.pixelSize() > 0)
        m_fontProduct.setPixelSize(base.pixelSize() * 2);
    else
        m_fontProduct.setPointSizeF(base.pointSizeF() * 2);
    m_fontProduct.setWeight(QFont::Bold);
    GetDlgItem(kProductLine)->setFont(m_fontProduct);
    GetDlgItem(kProductLine)->update();

    m_fontLink = base;
    m_fontLink.setWeight(QFont::Bold);
    m_fontLink.setUnderline(true);
    // The painted contact line is a link a screen reader can follow (and the
    // keyboard reach by Tab).
    SetControlName(kContactLine, ContactLine());
    // A screen reader reads a dialog's description when it opens; its short
    // texts alone it would leave out.
    setAccessibleDescription(GetDlgItemText(kProductLine) + QStringLiteral(". ") + GetDlgItemText(kVersionLine)
                             + QStringLiteral(". ") + ContactLine());
    return true;
}

QRect CAboutDlg::LogoRect() const
{
    const QRect frame = DlgItemRect(kLogoFrame);
    return QRect(frame.topLeft(), QSize(frame.height(), frame.height()));
}

void CAboutDlg::OnPaint(QPainter& painter)
{
    DrawTitleFrame(painter, kTitleFrame);

    painter.save();
    painter.setBackgroundMode(Qt::TransparentMode);
    painter.setPen(QColor(255, 0, 255));
    painter.setFont(m_fontLink);
    painter.drawText(DlgItemRect(kContactLine), Qt::AlignHCenter | Qt::AlignTop | Qt::TextSingleLine,
                     ContactLine());

    // The whole 96 x 96 picture, stretched pixel for pixel without smoothing.
    const QImage logo(QStringLiteral(":/bitmap/300.bmp"));
    if (!logo.isNull()) {
        painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
        painter.drawImage(LogoRect(), logo);
    }
    painter.restore();
}

void CAboutDlg::OnCommand(int nId)
{
    if (nId == kContactLine) {
        // No mail handler, or one that refuses the link, is not the user's
        // problem here: the box simply stays open.
        (void)OpenDesktopUrl(QStringLiteral("mailto:") + ContactAddress());
    }
    DialogBase::OnCommand(nId);
}
