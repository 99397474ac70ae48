// dialogbase.h - the base of the program's dialogs: a fixed-size window in the
// program's font and colours whose controls are made from rows of name, place
// in dialog units and text, each straight into the dialog's typed member, and
// the title every dialog shares: its bold font and the red frame round it.
#pragma once

#include "platform/accessible.h"

#include <QDialog>
#include <QFont>
#include <QFrame>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPainter;
class QPushButton;
class QRadioButton;
class SpinField;
class UpDownControl;

// A frame that can be clicked, like a link: screen readers see it as one. It
// is a tab stop, so that the keyboard reaches it, and Space or Enter follow it
// as a click does.
class ClickableFrame : public QFrame, public Pressable
{
    Q_OBJECT

public:
    explicit ClickableFrame(QWidget* pParent);
    void Press() override { emit clicked(); }
    QAccessible::Role AccessibleRole() const override { return QAccessible::Link; }

signals:
    void clicked();

protected:
    void mouseReleaseEvent(QMouseEvent* pEvent) override;
    void keyPressEvent(QKeyEvent* pEvent) override;
};

enum ControlStyle : unsigned
{
    kHidden = 1u << 0,
    kDisabled = 1u << 1,
    kCentred = 1u << 2, // a static's text is centred
    kDefault = 1u << 3, // the push button Enter presses
    kWhite = 1u << 4,   // a visible white frame (else a black one, a placeholder)
};

// One control of a dialog: its name (a word, the control's object name),
// place and size in dialog units, text and style. What kind it is, is the
// function of the dialog base that makes it from the row.
struct ControlRow
{
    const char* pszName;
    int x, y, w, h;
    const char* pszText = "";
    unsigned style = 0;
};

// The dialog's caption and size in dialog units.
struct DialogTemplate
{
    const char* pszCaption;
    int w, h;
};

class DialogBase : public QDialog, public AccessibleWindowKind
{
    Q_OBJECT

public:
    explicit DialogBase(const DialogTemplate& tmpl, QWidget* pParent = nullptr);
    ~DialogBase() override;

    // A control by its object name, as what it is (null for none, or one of
    // another kind): how tests and tools find the controls.
    template <class T> T* Control(const char* pszName) const
    {
        return findChild<T*>(QLatin1String(pszName), Qt::FindDirectChildrenOnly);
    }

    // The name a screen reader says for a control without a label of its own
    // ("Hour"); its spin control's arrows are named after it ("Hour up").
    void SetControlName(QWidget* pControl, const QString& name);

    // Dialog units to pixels, from the dialog font's metrics.
    QRect MapDialogRect(int x, int y, int w, int h) const;

    // What kind of window screen readers are told this is: a dialog, unless
    // a window says otherwise (asked each time, after construction too).
    QAccessible::Role AccessibleRole() const override { return QAccessible::Dialog; }

    // The program's dialog colours (black background, white text).
    static void SetDialogColours(QColor background, QColor text);
    static QFont DialogFont();
    // Gives a window of the program that is no dialog the dialogs' colours.
    static void ApplyDialogScheme(QWidget* pWindow);

signals:
    // OK has confirmed the dialog's values, which it now hands back; told
    // before the dialog closes with Accepted.
    void confirmed();

protected:
    // Confirms (see confirmed) and closes: what OK does.
    void accept() override;

    // The controls, one function a kind, each made from its row into the
    // dialog in the order of the calls (the order Tab follows). A static
    // ending in ':' names the field, list or combo box made right after it.
    QLabel* AddStatic(const ControlRow& row);
    // The dialog's title: a centred static in the bold title font.
    QLabel* AddTitle(const ControlRow& row);
    // The hidden placeholder of the red frame the dialog draws round its title.
    QFrame* AddTitleFrame(const ControlRow& row);
    // A frame: black (a hidden placeholder, as a rule) or, with kWhite, white.
    QFrame* AddFrame(const ControlRow& row);
    // A clickable frame, a link to screen readers.
    ClickableFrame* AddLink(const ControlRow& row);
    // A push button; one named "ok" confirms the dialog, one named "cancel"
    // cancels it, the dialog connects the others itself.
    QPushButton* AddButton(const ControlRow& row);
    QCheckBox* AddCheckBox(const ControlRow& row);
    // Radios of one dialog form one group.
    QRadioButton* AddRadio(const ControlRow& row);
    QLineEdit* AddEdit(const ControlRow& row);
    // The edit field of a spin control, and the spin control at its right edge.
    SpinField* AddSpinField(const ControlRow& row);
    UpDownControl* AddSpin(const ControlRow& row, SpinField* pField);
    QListWidget* AddList(const ControlRow& row);
    // A drop-down list; the row's height includes the list.
    QComboBox* AddCombo(const ControlRow& row);

    // The bold copy of the title's font.
    const QFont& TitleFont() const { return m_fontTitle; }

    // What a dialog paints over its face, after the title frame.
    virtual void OnPaint(QPainter&) {}
    void paintEvent(QPaintEvent* pEvent) override;

private:
    // Names, places and styles a control made from its row; bDialogColours:
    // the control takes the dialog's colours, else the system's.
    template <class T> T* Place(T* pControl, const ControlRow& row, bool bDialogColours = true);
    // The same for a field, list or combo box (the system's colours), which a
    // static ending in ':' right before it names.
    template <class T> T* PlaceLabelled(T* pControl, const ControlRow& row);
    void PlaceControl(QWidget* pControl, const ControlRow& row, bool bDialogColours);
    // Where the focus ring round a control is drawn, in the dialog's coordinates.
    QRect FocusRingRect(const QWidget* pControl) const;
    // The program's title frame (red 2-pixel rounded rectangle, 8 x 8 corners)
    // over its hidden placeholder.
    void DrawTitleFrame(QPainter& painter) const;

    QMetaObject::Connection m_focusWatch;
    // A label ending in ':' waiting for the field it names.
    QLabel* m_pPendingLabel = nullptr;
    QWidget* m_pTitleFrame = nullptr;
    QFont m_fontTitle;
};
