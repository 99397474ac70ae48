// accessiblefields.cpp - the spin fields and choice boxes as screen readers
// see them.
#include "platform/accessiblefields.h"

#include "platform/accessible.h"
#include "platform/updown.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QFontMetrics>

#include <algorithm>

// --- SpinFieldAccessible

SpinFieldAccessible::SpinFieldAccessible(SpinField* pField)
    : QAccessibleWidget(pField, QAccessible::SpinBox)
{
}

// The cast is unchecked and holds because the constructor takes nothing but a SpinField.
SpinField* SpinFieldAccessible::Field() const { return static_cast<SpinField*>(widget()); }

// The result travels as void*, so each case must first cast to the exact base class: the bases sit
// at different addresses inside the object, and a plain this would reach the wrong one. Other
// types, such as the action interface, go to QAccessibleWidget.
void* SpinFieldAccessible::interface_cast(QAccessible::InterfaceType type)
{
    switch (type) {
    case QAccessible::ValueInterface:
        return static_cast<QAccessibleValueInterface*>(this);
    case QAccessible::TextInterface:
        return static_cast<QAccessibleTextInterface*>(this);
    case QAccessible::EditableTextInterface:
        return static_cast<QAccessibleEditableTextInterface*>(this);
    default:
        return QAccessibleWidget::interface_cast(type);
    }
}

QAccessible::State SpinFieldAccessible::state() const
{
    QAccessible::State state = QAccessibleWidget::state();
    state.editable = !Field()->isReadOnly();
    state.readOnly = Field()->isReadOnly();
    state.selectableText = true;
    return state;
}

QString SpinFieldAccessible::text(QAccessible::Text type) const
{
    // The value is spoken as the text now in the field, while currentValue() reports the number
    // from Position().
    if (type == QAccessible::Value)
        return Field()->text();
    return QAccessibleWidget::text(type);
}

QVariant SpinFieldAccessible::currentValue() const { return Field()->Position(); }

void SpinFieldAccessible::setCurrentValue(const QVariant& value)
{
    // Out-of-range requests are pulled to the nearest limit: with limits 0 and 59, 75 becomes 59.
    // Without a control both limits are 0, so the result is 0.
    const int nValue = std::clamp(value.toInt(), minimumValue().toInt(), maximumValue().toInt());
    Field()->setText(QString::number(nValue));
    // Sends the clamped number, so that what is spoken matches what the field shows.
    NotifyValueChanged(Field(), nValue);
}

QVariant SpinFieldAccessible::maximumValue() const
{
    const UpDownControl* pControl = Field()->Control();
    return pControl ? pControl->Upper() : 0;
}

QVariant SpinFieldAccessible::minimumValue() const
{
    const UpDownControl* pControl = Field()->Control();
    return pControl ? pControl->Lower() : 0;
}

QVariant SpinFieldAccessible::minimumStepSize() const { return 1; }

void SpinFieldAccessible::selection(int nSelection, int* pnStart, int* pnEnd) const
{
    *pnStart = *pnEnd = 0;
    // A line edit has at most one selection, so index 0 is the only one that exists; other indices
    // keep the empty range set above.
    if (nSelection == 0 && Field()->hasSelectedText()) {
        *pnStart = Field()->selectionStart();
        *pnEnd = Field()->selectionEnd();
    }
}

int SpinFieldAccessible::selectionCount() const { return Field()->hasSelectedText() ? 1 : 0; }

// Replaces a selection already there, since the field can hold just one.
void SpinFieldAccessible::addSelection(int nStart, int nEnd) { setSelection(0, nStart, nEnd); }

void SpinFieldAccessible::removeSelection(int /*nSelection*/) { Field()->deselect(); }

void SpinFieldAccessible::setSelection(int /*nSelection*/, int nStart, int nEnd)
{
    // The interface gives an end offset, QLineEdit wants a length: 1 to 3 becomes start 1, length
    // 2.
    Field()->setSelection(nStart, nEnd - nStart);
}

int SpinFieldAccessible::cursorPosition() const { return Field()->cursorPosition(); }

void SpinFieldAccessible::setCursorPosition(int nPosition) { Field()->setCursorPosition(nPosition); }

QString SpinFieldAccessible::text(int nStart, int nEnd) const
{
    // The lower bound of 0 matters: an end one before the start would give mid() a length of -1,
    // which means everything up to the end.
    return Field()->text().mid(nStart, std::max(nEnd - nStart, 0));
}

int SpinFieldAccessible::characterCount() const { return static_cast<int>(Field()->text().size()); }

QRect SpinFieldAccessible::characterRect(int nOffset) const
{
    // The field's text starts at its left margin and does not scroll in the
    // few digits these fields hold.
    const QString content = Field()->text();
    if (nOffset < 0 || nOffset >= content.size())
        return {};
    const QFontMetrics metrics(Field()->font());
    const QRect inner = Field()->contentsRect().marginsRemoved(Field()->textMargins());
    // The widths of the characters before the offset add up to its left edge: in "42", offset 1
    // starts one "4" to the right of the margin.
    const int x = inner.left() + metrics.horizontalAdvance(content.left(nOffset));
    // Centred vertically: an inner height of 20 and a font height of 14 put the top 3 pixels down.
    const QRect local(x, inner.top() + (inner.height() - metrics.height()) / 2,
                      metrics.horizontalAdvance(content.at(nOffset)), metrics.height());
    // Accessibility rectangles are in screen coordinates; only the corner needs mapping, the size
    // stays.
    return QRect(Field()->mapToGlobal(local.topLeft()), local.size());
}

int SpinFieldAccessible::offsetAtPoint(const QPoint& point) const
{
    return Field()->cursorPositionAt(Field()->mapFromGlobal(point));
}

// Brings the text into view by moving the cursor, so the user's cursor position changes too.
void SpinFieldAccessible::scrollToSubstring(int nStart, int /*nEnd*/) { Field()->setCursorPosition(nStart); }

QString SpinFieldAccessible::attributes(int /*nOffset*/, int* pnStart, int* pnEnd) const
{
    *pnStart = 0;
    *pnEnd = characterCount();
    // Reports the whole text as a single run without attributes of its own.
    return {};
}

void SpinFieldAccessible::deleteText(int nStart, int nEnd) { replaceText(nStart, nEnd, QString()); }

void SpinFieldAccessible::insertText(int nOffset, const QString& text) { replaceText(nOffset, nOffset, text); }

void SpinFieldAccessible::replaceText(int nStart, int nEnd, const QString& text)
{
    QString content = Field()->text();
    // Insertion arrives with an empty range and deletion with empty text. Replacing 1 to 2 of
    // "125" by "0" gives "105"; an end before the start counts as an empty range.
    content.replace(nStart, std::max(nEnd - nStart, 0), text);
    Field()->setText(content);
}

// --- ChoiceAccessible

ChoiceAccessible::ChoiceAccessible(QComboBox* pCombo)
    : QAccessibleWidget(pCombo, QAccessible::ComboBox)
{
}

QComboBox* ChoiceAccessible::Combo() const { return static_cast<QComboBox*>(widget()); }

void* ChoiceAccessible::interface_cast(QAccessible::InterfaceType type)
{
    if (type == QAccessible::ValueInterface)
        return static_cast<QAccessibleValueInterface*>(this);
    return QAccessibleWidget::interface_cast(type);
}

// The list that drops down is the one child.
int ChoiceAccessible::childCount() const { return 1; }

QAccessibleInterface* ChoiceAccessible::child(int nIndex) const
{
    // The view is looked up at each call, so a replaced view is followed.
    return nIndex == 0 ? QAccessible::queryAccessibleInterface(Combo()->view()) : nullptr;
}

int ChoiceAccessible::indexOfChild(const QAccessibleInterface* pChild) const
{
    // Compares the underlying objects, the counterpart of child(): the view is 0, anything else or
    // null is -1.
    return pChild && pChild->object() == Combo()->view() ? 0 : -1;
}

QString ChoiceAccessible::text(QAccessible::Text type) const
{
    // Named by the choice, as Qt names combo boxes on this desktop (the label
    // before one, or the list's name, says what it chooses).
    if (type == QAccessible::Name || type == QAccessible::Value) {
        const QString current = Combo()->currentText();
        // With nothing chosen the text is empty, and the base class supplies the answer instead.
        if (!current.isEmpty())
            return current;
    }
    return QAccessibleWidget::text(type);
}

QAccessible::State ChoiceAccessible::state() const
{
    QAccessible::State state = QAccessibleWidget::state();
    state.expandable = true;
    state.expanded = Combo()->view()->isVisible();
    state.editable = Combo()->isEditable();
    return state;
}

QStringList ChoiceAccessible::actionNames() const { return {showMenuAction(), pressAction()}; }

void ChoiceAccessible::doAction(const QString& action)
{
    if (action != showMenuAction() && action != pressAction())
        return;
    // Both actions toggle the list, going by the same visibility that state() reports as expanded.
    if (Combo()->view()->isVisible())
        Combo()->hidePopup();
    else
        Combo()->showPopup();
}

QVariant ChoiceAccessible::currentValue() const { return Combo()->currentIndex(); }

void ChoiceAccessible::setCurrentValue(const QVariant& value)
{
    const int nIndex = value.toInt();
    // An index outside the entries is ignored, not clamped: with three entries, 3 changes nothing.
    // This also keeps -1 from clearing the choice.
    if (nIndex < 0 || nIndex >= Combo()->count())
        return;
    // Set before the signal below, so that its receivers already read the new choice. Setting the
    // index from code does not emit activated by itself.
    Combo()->setCurrentIndex(nIndex);
    // As a choice made with the keys: the dialog follows it.
    emit Combo()->activated(nIndex);
}

// An empty box gives 0 instead of -1, so the maximum never falls below the minimum; five entries
// give 4.
QVariant ChoiceAccessible::maximumValue() const { return std::max(Combo()->count() - 1, 0); }

QVariant ChoiceAccessible::minimumValue() const { return 0; }

QVariant ChoiceAccessible::minimumStepSize() const { return 1; }
