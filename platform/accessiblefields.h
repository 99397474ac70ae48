// accessiblefields.h - screen readers' view of the fields that hold a value:
// the spin fields (an edit field whose spin control steps it) and the choice
// boxes (drop-down lists). Both tell of a new value through the value events
// that screen readers speak; Qt's own interfaces do not here (an edit field is
// plain text to them, and a drop-down list's new choice is announced as a name
// change, which Orca ignores for combo boxes). Used by the factory in
// accessible.cpp.
#pragma once

#include <QAccessibleWidget>

class QComboBox;
class SpinField;

// A spin button: the field's position as its value within the control's
// range, the field's text as its text, editable as the field is.
class SpinFieldAccessible : public QAccessibleWidget,
                            public QAccessibleValueInterface,
                            public QAccessibleTextInterface,
                            public QAccessibleEditableTextInterface
{
public:
    explicit SpinFieldAccessible(SpinField* pField);

    void* interface_cast(QAccessible::InterfaceType type) override;
    QAccessible::State state() const override;
    QString text(QAccessible::Text type) const override;

    // value
    QVariant currentValue() const override;
    void setCurrentValue(const QVariant& value) override;
    QVariant maximumValue() const override;
    QVariant minimumValue() const override;
    QVariant minimumStepSize() const override;

    // text
    void selection(int nSelection, int* pnStart, int* pnEnd) const override;
    int selectionCount() const override;
    void addSelection(int nStart, int nEnd) override;
    void removeSelection(int nSelection) override;
    void setSelection(int nSelection, int nStart, int nEnd) override;
    int cursorPosition() const override;
    void setCursorPosition(int nPosition) override;
    QString text(int nStart, int nEnd) const override;
    int characterCount() const override;
    QRect characterRect(int nOffset) const override;
    int offsetAtPoint(const QPoint& point) const override;
    void scrollToSubstring(int nStart, int nEnd) override;
    QString attributes(int nOffset, int* pnStart, int* pnEnd) const override;

    // editable text
    void deleteText(int nStart, int nEnd) override;
    void insertText(int nOffset, const QString& text) override;
    void replaceText(int nStart, int nEnd, const QString& text) override;

private:
    SpinField* Field() const;
};

// A combo box as Qt presents one on this desktop (named by its current choice,
// its list as its child, expandable, "Press" and "ShowMenu" open and close the
// list), with the index of the choice as its value.
class ChoiceAccessible : public QAccessibleWidget, public QAccessibleValueInterface
{
public:
    explicit ChoiceAccessible(QComboBox* pCombo);

    void* interface_cast(QAccessible::InterfaceType type) override;
    int childCount() const override;
    QAccessibleInterface* child(int nIndex) const override;
    int indexOfChild(const QAccessibleInterface* pChild) const override;
    QString text(QAccessible::Text type) const override;
    QAccessible::State state() const override;
    QStringList actionNames() const override;
    void doAction(const QString& action) override;

    // value
    QVariant currentValue() const override;
    void setCurrentValue(const QVariant& value) override;
    QVariant maximumValue() const override;
    QVariant minimumValue() const override;
    QVariant minimumStepSize() const override;

private:
    QComboBox* Combo() const;
};
