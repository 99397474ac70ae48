// updown.cpp - spin control attached to an edit field.
#include "platform/updown.h"

#include "base/settingsrules.h"
#include "platform/accessible.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleOption>

#include <algorithm>

// One arrow, for screen readers: a button that steps the field. The control
// itself draws both arrows and takes the clicks.
class SpinArrow : public QWidget, public Pressable
{
public:
    SpinArrow(UpDownControl* pControl, int nDelta)
        : QWidget(pControl)
        , m_pControl(pControl)
        , m_nDelta(nDelta)
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setFocusPolicy(Qt::NoFocus);
    }

    void Press() override { m_pControl->Step(m_nDelta); }
    QAccessible::Role AccessibleRole() const override { return QAccessible::Button; }

private:
    UpDownControl* m_pControl;
    int m_nDelta;
};

namespace {

// The field holds free text; its leading integer is the current position.
int PositionOf(const QString& text)
{
    const int nValue = LeadingInteger16(text.toStdString());
    return nValue > 32767 ? nValue - 65536 : nValue; // read back as the signed position the control keeps
}

} // namespace

int SpinField::Position() const { return PositionOf(text()); }

UpDownControl::UpDownControl(QWidget* pParent)
    : QWidget(pParent)
{
    InstallAccessibleFactory();
    setFocusPolicy(Qt::NoFocus);
    setAutoFillBackground(false);
    m_pUp = new SpinArrow(this, +1);
    m_pDown = new SpinArrow(this, -1);
    SetSubject(QStringLiteral("Value"));
}

void UpDownControl::SetSubject(const QString& subject)
{
    m_pUp->setAccessibleName(subject + QStringLiteral(" up"));
    m_pDown->setAccessibleName(subject + QStringLiteral(" down"));
}

void UpDownControl::resizeEvent(QResizeEvent* pEvent)
{
    QWidget::resizeEvent(pEvent);
    m_pUp->setGeometry(0, 0, width(), height() / 2);
    m_pDown->setGeometry(0, height() / 2, width(), height() - height() / 2);
}

void UpDownControl::SetBuddy(QLineEdit* pBuddy)
{
    if (m_pBuddy)
        m_pBuddy->removeEventFilter(this);
    m_pBuddy = pBuddy;
    if (m_pBuddy)
        m_pBuddy->installEventFilter(this);
    if (auto* pField = qobject_cast<SpinField*>(pBuddy))
        pField->SetControl(this);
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
    // A field whose whole text was selected (as Tab leaves it) keeps it
    // selected, as a spin box does: typing replaces the new value, and a
    // screen reader hears the value rather than "unselected".
    const bool bAllSelected = !m_pBuddy->text().isEmpty() && m_pBuddy->selectedText() == m_pBuddy->text();
    int nValue = PositionOf(m_pBuddy->text());
    if (nValue < m_nLower || nValue > m_nUpper)
        nValue = nDelta > 0 ? m_nUpper : m_nLower; // out of range: the next step wraps in
    nValue += nDelta;
    if (nValue > m_nUpper)
        nValue = m_nLower;
    else if (nValue < m_nLower)
        nValue = m_nUpper;
    m_pBuddy->setText(QString::number(nValue));
    if (bAllSelected)
        m_pBuddy->selectAll();
    // A screen reader on the field speaks the new value.
    NotifyValueChanged(m_pBuddy, nValue);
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
        // The arrow keys step as the arrows do; the page keys, as in every
        // spin box a screen-reader user knows, by kPageStep.
        const auto* pKey = static_cast<QKeyEvent*>(pEvent);
        const int nDelta = pKey->key() == Qt::Key_Up ? 1
            : pKey->key() == Qt::Key_Down         ? -1
            : pKey->key() == Qt::Key_PageUp       ? kPageStep
            : pKey->key() == Qt::Key_PageDown     ? -kPageStep
                                                  : 0;
        if (nDelta != 0) {
            Step(nDelta);
            return true;
        }
    }
    return QWidget::eventFilter(pWatched, pEvent);
}
