// aboutdlg.cpp - the About box.
#include "ui/aboutdlg.h"

#include "base/contact.h"
#include "platform/desktopservices.h"
#include "platform/text.h"

#include <QImage>
#include <QLabel>
#include <QPainter>

namespace {

constexpr DialogTemplate kTemplate {"About TONDORA", 223, 99};

// The logo's picture: 96 x 96 pixels, 16 colours.
constexpr int kLogoBitmap = 300;

QString ContactAddress() { return FromUtf8(kContactAddress); }
QString ContactLine() { return QStringLiteral("E-mail:") + ContactAddress(); }

} // namespace

CAboutDlg::CAboutDlg(QWidget* pParent)
    : DialogBase(kTemplate, pParent)
{
    AddButton({"ok", 5, 80, 215, 15, "OK", kDefault});
    m_pVersionLine = AddStatic({"versionLine", 10, 17, 130, 10, "Version 1.02e"});
    m_pProductLine = AddStatic({"productLine", 10, 43, 145, 12, "TONDORA"});
    m_pLogoFrame = AddFrame({"logoFrame", 164, 6, 55, 51, "", kHidden});
    AddTitleFrame({"titleFrame", 5, 5, 215, 55, "", kHidden});
    m_pContactLine = AddLink({"contactLine", 5, 65, 215, 11, ""});
    connect(m_pContactLine, &ClickableFrame::clicked, this, &CAboutDlg::OnContactLine);

    const QFont base = m_pProductLine->font();

    m_fontProduct = base;
    if (base.pixelSize() > 0)
        m_fontProduct.setPixelSize(base.pixelSize() * 2);
    else
        m_fontProduct.setPointSizeF(base.pointSizeF() * 2);
    m_fontProduct.setWeight(QFont::Bold);
    m_pProductLine->setFont(m_fontProduct);
    m_pProductLine->update();

    m_fontLink = base;
    m_fontLink.setWeight(QFont::Bold);
    m_fontLink.setUnderline(true);
    // The painted contact line is a link a screen reader can follow (and the
    // keyboard reach by Tab).
    SetControlName(m_pContactLine, ContactLine());
    // A screen reader reads a dialog's description when it opens; its short
    // texts alone it would leave out.
    setAccessibleDescription(m_pProductLine->text() + QStringLiteral(". ") + m_pVersionLine->text()
                             + QStringLiteral(". ") + ContactLine());
}

QRect CAboutDlg::LogoRect() const
{
    const QRect frame = m_pLogoFrame->geometry();
    return QRect(frame.topLeft(), QSize(frame.height(), frame.height()));
}

void CAboutDlg::OnPaint(QPainter& painter)
{
    painter.save();
    painter.setBackgroundMode(Qt::TransparentMode);
    painter.setPen(QColor(255, 0, 255));
    painter.setFont(m_fontLink);
    painter.drawText(m_pContactLine->geometry(), Qt::AlignHCenter | Qt::AlignTop | Qt::TextSingleLine,
                     ContactLine());

    // The whole 96 x 96 picture, stretched pixel for pixel without smoothing.
    const QImage logo(QStringLiteral(":/bitmap/%1.bmp").arg(kLogoBitmap));
    if (!logo.isNull()) {
        painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
        painter.drawImage(LogoRect(), logo);
    }
    painter.restore();
}

void CAboutDlg::OnContactLine()
{
    // No mail handler, or one that refuses the link, is not the user's
    // problem here: the box simply stays open.
    (void)OpenDesktopUrl(QStringLiteral("mailto:") + ContactAddress());
}
