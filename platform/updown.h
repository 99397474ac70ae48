// updown.h - a spin control attached to an edit field: arrows step the field's
// integer within a range, wrapping at both ends, and write it back as plain digits.
#pragma once

#include <QLineEdit>
#include <QPointer>
#include <QWidget>

class SpinArrow;
class UpDownControl;

// The edit field of a spin control. It holds free text; its leading integer
// is the control's position. Screen readers see a spin button whose value is
// that position, within the control's range (platform/accessiblefields.cpp).
class SpinField : public QLineEdit
{
    Q_OBJECT

public:
    using QLineEdit::QLineEdit;

    UpDownControl* Control() const { return m_pControl; }
    void SetControl(UpDownControl* pControl) { m_pControl = pControl; }
    // The leading integer of the text, read back as the signed 16-bit
    // position the control keeps (0 when the text starts with no number).
    int Position() const;

private:
    QPointer<UpDownControl> m_pControl;
};

class UpDownControl : public QWidget
{
    Q_OBJECT

public:
    explicit UpDownControl(QWidget* pParent);

    void SetBuddy(QLineEdit* pBuddy);
    QLineEdit* Buddy() const { return m_pBuddy; }
    void SetRange(int nLower, int nUpper);
    int Lower() const { return m_nLower; }
    int Upper() const { return m_nUpper; }

    // One step up (+1) or down (-1), as the arrow buttons and keys do; Page
    // Up and Page Down step by kPageStep. Past an end of the range the field
    // wraps to the other end.
    void Step(int nDelta);
    static constexpr int kPageStep = 10;

    // Takes the right end of the buddy's rectangle and narrows the buddy by
    // the control's width, so the two sit side by side without overlapping.
    void AlignToBuddyRight();

    // What the arrows change, for screen readers: "Hour" names them "Hour up"
    // and "Hour down".
    void SetSubject(const QString& subject);

protected:
    void paintEvent(QPaintEvent* pEvent) override;
    void resizeEvent(QResizeEvent* pEvent) override;
    void mousePressEvent(QMouseEvent* pEvent) override;
    bool eventFilter(QObject* pWatched, QEvent* pEvent) override;

private:
    QLineEdit* m_pBuddy = nullptr;
    SpinArrow* m_pUp = nullptr;
    SpinArrow* m_pDown = nullptr;
    int m_nLower = 0;
    int m_nUpper = 100;
};
