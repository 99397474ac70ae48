// dialogbase.h - the base of the program's dialogs: a dialog built from a
// table of named controls in dialog units, with the usual hooks.
#pragma once

#include "platform/timerset.h"

#include "platform/accessible.h"

#include <QDialog>
#include <QFrame>
#include <QHash>
#include <QPointer>

#include <functional>
#include <span>

class QPainter;

enum class ControlKind
{
    Static,        // left-aligned text
    StaticCenter,  // centred text
    BlackFrame,    // frame placeholder (normally hidden)
    WhiteFrame,    // visible white frame
    Picture,       // bitmap static
    PushButton,
    DefPushButton, // default push button
    CheckBox,
    Radio,
    Edit,
    ListBox,
    ComboList,     // drop-down list
    Spin,          // up-down control attached to the previous edit field
};

enum ControlStyle : unsigned
{
    kHidden = 1u << 0,
    kDisabled = 1u << 1,
    kNotify = 1u << 2,   // frames: clickable, a link to screen readers
};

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

// One control of a dialog: its name, kind, place and size in dialog units,
// text and style. A push button named "ok" or "cancel" confirms or cancels
// the dialog; the dialog connects the others itself.
struct ControlRow
{
    const char* pszName; // a word, the control's object name
    ControlKind kind;
    int x, y, w, h; // dialog units
    const char* pszText;
    unsigned style = 0;
};

struct DialogTemplate
{
    const char* pszCaption;
    int w, h; // dialog units
    std::span<const ControlRow> controls;
};

class DialogBase : public QDialog, public AccessibleWindowKind
{
    Q_OBJECT

public:
    explicit DialogBase(const DialogTemplate& tmpl, QWidget* pParent = nullptr);
    ~DialogBase() override;

    // Runs the dialog modally: OnInitDialog, then the dialog's own loop;
    // Rejected without a loop when OnInitDialog fails.
    int DoModal();
    // Creates the dialog modeless, owned by pOwner; OnInitDialog runs inside.
    // False, and the window gone, when OnInitDialog fails.
    bool Create(QWidget* pOwner);
    // Runs OnInitDialog once without showing the dialog (DoModal would run it too).
    bool InitDialog();
    // Ends a modal dialog with nResult, QDialog::Accepted or Rejected (or
    // destroys a modeless one).
    void EndDialog(int nResult);
    // Whether the window has ended (a modeless one is deleted a little later).
    bool IsEnded() const { return m_bDestroyed; }

    // The control of the table with that name, as what it is (null for
    // none, or one of another kind).
    template <class T> T* Control(const char* pszName) const
    {
        return qobject_cast<T*>(m_named.value(QLatin1String(pszName), nullptr));
    }

    // The name a screen reader says for a control without a label of its own
    // ("Hour"); its spin control's arrows are named after it ("Hour up").
    void SetControlName(QWidget* pControl, const QString& name);

    // Dialog units to pixels, from the dialog font's metrics.
    QRect MapDialogRect(int x, int y, int w, int h) const;

    // Periodic timers (Qt's coarse ones, which may be a few percent late);
    // SetTimer returns 0 when the timer cannot be started. Setting a running
    // timer again restarts it with the new period.
    int SetTimer(int nIdEvent, int nElapse);
    void KillTimer(int nIdEvent);

    // Draws the program's title frame (red 2-pixel rounded rectangle, 8 x 8 corners)
    // over a hidden placeholder control.
    void DrawTitleFrame(QPainter& painter, const QWidget* pPlaceholder) const;

    // A bold copy of a control's font, set on that control and returned (the
    // dialog keeps it as long as the control shows it).
    QFont MakeBoldTitle(QWidget* pControl);

    // What kind of window screen readers are told this is: a dialog, unless
    // a window says otherwise (asked each time, after construction too).
    QAccessible::Role AccessibleRole() const override { return QAccessible::Dialog; }

    // The program's dialog colours (black background, white text).
    static void SetDialogColours(QColor background, QColor text);
    static QFont DialogFont();
    // Gives a window of the program that is no dialog the dialogs' colours.
    static void ApplyDialogScheme(QWidget* pWindow);

    // Tests: make every SetTimer fail.
    static void SetTimersFail(bool bFail);

    // What the F1 key does in every dialog of the program (the help).
    static void SetHelpKeyHandler(std::function<void()> handler);

protected:
    virtual bool OnInitDialog() { return true; }
    virtual void OnOK() { EndDialog(QDialog::Accepted); }
    virtual void OnCancel() { EndDialog(QDialog::Rejected); }
    virtual void OnPaint(QPainter&) {}
    virtual void OnTimer(int /*nIdEvent*/) {}
    // Runs once when the window goes away (end of a modal run, or destruction).
    virtual void OnDestroy() {}

    void accept() override { OnOK(); }
    void reject() override { OnCancel(); }
    void done(int nResult) override;
    void paintEvent(QPaintEvent* pEvent) override;
    void timerEvent(QTimerEvent* pEvent) override;
    void keyPressEvent(QKeyEvent* pEvent) override;

    bool m_bModeless = false;

private:
    void CreateControls(std::span<const ControlRow> controls);
    // Where the focus ring round a control is drawn, in the dialog's coordinates.
    QRect FocusRingRect(const QWidget* pControl) const;
    void RunDestroy();

    QHash<QString, QWidget*> m_named;
    TimerSet m_timers {*this};
    QMetaObject::Connection m_focusWatch;
    bool m_bInitialised = false;
    bool m_bDestroyed = false;
};
