// alarmpopupdlg.h - the notification window of a fired alarm or chime.
#pragma once

#include "platform/dialogbase.h"


// Modeless, topmost, centred on the desktop; it owns itself and deletes itself
// once closed. Whoever fired the entry keeps a guarded pointer to it.
class QLabel;
class QPushButton;

class CAlarmPopupDlg : public DialogBase
{
    Q_OBJECT

public:
    // With bSnooze the window has Snooze beside OK (an alarm that rings until
    // answered); the two buttons share the row, OK stays the default.
    explicit CAlarmPopupDlg(QWidget* pParent = nullptr, bool bSnooze = false);
    ~CAlarmPopupDlg() override;

    // Its controls: the buttons (Snooze null without it), the time line and
    // the reminder or chime sentence.
    QPushButton* OkButton() const { return m_pOk; }
    QPushButton* SnoozeButton() const { return m_pSnooze; }
    QString TimeLine() const;
    QString Message() const;

    // Its auto-close timer: 0 for none, 1 - code for a chime.
    int m_nTimerId = 0;

    // Shows the window in the middle of the screen, on top, its auto-close
    // timer running; a window that cannot get the timer it needs warns and
    // closes again (false).
    bool ShowCentred();

    // The caption, the time line and the reminder or chime sentence. Set before the window first shows, so that a screen reader reads
    // them as it appears.
    void SetTexts(const QString& caption, const QString& timeLine, const QString& message);
    // Tells screen readers that the window, already open, appears anew with
    // new texts (an entry that fires again while its window is still open).
    void Announce();
    // To screen readers the window is a notification: they read its whole
    // text as it appears, whether or not it gets the focus. As a dialog only
    // its caption and its button would be read; as an alert only once it has
    // the focus, which the window manager may refuse a window that appears
    // while the user works in another program.
    QAccessible::Role AccessibleRole() const override { return QAccessible::Notification; }

signals:
    // Snooze was pressed; finished follows, as for every answer (OK, Escape,
    // Enter, the close box, Snooze or its own timer), once, as it goes.
    void snoozed();

protected:
    // Its auto-close timer closes the window.
    void timerEvent(QTimerEvent* pEvent) override;
    void done(int nResult) override;
    // Snooze: tells so and closes the window.
    void OnSnooze();

private:
    QPushButton* m_pOk = nullptr;
    QPushButton* m_pSnooze = nullptr;
    QLabel* m_pTimeLine = nullptr;
    QLabel* m_pMessage = nullptr;
    // Qt's id of the auto-close timer while it runs, else 0.
    int m_nCloseTimer = 0;
};

// Moves a window, frame included, to the middle of the primary screen and onto
// the workspace the user is on before it maps, keeps its size, raises and
// shows it. The screen's left and top edges do not enter the sums.
void CenterOnDesktop(QWidget* pWindow);
