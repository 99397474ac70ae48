// updown.cpp - spin control attached to an edit field.
#include "platform/updown.h"

#include "app/core/settingsrules.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleOption>

#include <algorithm>

UpDownControl::UpDownControl(QWidget* pParent)
    : QWidget(pParent)
{
    setFocusPolicy(Qt::NoFocus);
    setAutoFillBackground(false);
}

void UpDownControl::SetBuddy(QLineEdit* pBuddy)
{
    if (m_pBuddy)
        m_pBuddy->removeEventFilter(this);
    m_pBuddy = pBuddy;
    if (m_pBuddy)
        m_pBuddy->installEventFilter(this);
}

void UpDownControl::SetRange(int nLower, int nUpper)
{
    m_nLower = nLower;
    m_nUpper = nUpper;
}

void UpDownControl::Step(int nDelta)
{
    if (!m_pBuddy)
        return;
    // The field holds free text; its leading integer is the current position.
    const std::string text = m_pBuddy->text().toStdString();
    int nValue = LeadingInteger16(text);
    if (nValue > 32767)
        nValue -= 65536; // read back as the signed position the control keeps
    if (nValue < m_nLower || nValue > m_nUpper)
        nValue = nDelta > 0 ? m_nUpper : m_nLower; // out of range: the next step wraps in
    nValue += nDelta;
    if (nValue > m_nUpper)
        nValue = m_nLower;
    else if (nValue < m_nLower)
        nValue = m_nUpper;
    m_pBuddy->setText(QString::number(nValue));
}

void UpDownControl::AlignToBuddyRight()
{
    if (!m_pBuddy)
        return;
    const QRect edit = m_pBuddy->geometry();
    const int w = std::min(width(), edit.width() / 2);
    m_pBuddy->setGeometry(edit.x(), edit.y(), edit.width() - w, edit.height());
    setGeometry(edit.x() + edit.width() - w, edit.y(), w, edit.height());
    raise();
}

void UpDownControl::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QRect upper(0, 0, width(), height() / 2);
    const QRect lower(0, height() / 2, width(), height() - height() / 2);
    for (const auto& [rect, arrow] : {std::pair {upper, QStyle::PE_IndicatorArrowUp},
                                      std::pair {lower, QStyle::PE_IndicatorArrowDown}}) {
        QStyleOptionButton button;
        button.initFrom(this);
        button.rect = rect;
        style()->drawControl(QStyle::CE_PushButtonBevel, &button, &painter, this);
        QStyleOption option;
        option.initFrom(this);
        option.rect = rect.adjusted(1, 1, -1, -1);
        option.palette.setColor(QPalette::ButtonText, Qt::white);
        style()->drawPrimitive(arrow, &option, &painter, this);
    }
}

void UpDownControl::mousePressEvent(QMouseEvent* pEvent)
{
    if (pEvent->button() == Qt::LeftButton && isEnabled())
        Step(pEvent->position().y() < height() / 2.0 ? +1 : -1);
}

bool UpDownControl::eventFilter(QObject* pWatched, QEvent* pEvent)
{
    if (pWatched == m_pBuddy && pEvent->type() == QEvent::KeyPress) {
        const auto* pKey = static_cast<QKeyEvent*>(pEvent);
        if (pKey->key() == Qt::Key_Up || pKey->key() == Qt::Key_Down) {
            Step(pKey->key() == Qt::Key_Up ? +1 : -1);
            return true;
        }
    }
    return QWidget::eventFilter(pWatched, pEvent);
}
