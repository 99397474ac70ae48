// alarmpopupdlg.h - the notification window of a fired alarm or chime.
#pragma once

#include "platform/dialogbase.h"

#include <QFont>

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
    // Bold copy of the time line's font.
    QFont m_fontTitle;
    // Owner handed to the creation of the window.
    QWidget* m_pParent = nullptr;

    // Any timer closes the window.
    void OnTimer(int nIdEvent) override;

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
    // The window is answered: OK, Escape, Enter, the close box, Snooze, or
    // its own timer. Told once, as it goes.
    void ended();
    // Snooze was pressed (ended follows).
    void snoozed();

protected:
    bool OnInitDialog() override;
    void OnCancel() override;
    // Snooze: tells so and closes the window.
    void OnSnooze();
    void OnPaint(QPainter& painter) override;
    void OnDestroy() override;

private:
    QPushButton* m_pOk = nullptr;
    QPushButton* m_pSnooze = nullptr;
    QLabel* m_pTimeLine = nullptr;
    QLabel* m_pMessage = nullptr;
    // Placeholder of the title frame round the time line (hidden).
    QWidget* m_pTitleFrame = nullptr;
};

// Moves a window to the middle of the primary screen, keeps its size, raises and
// shows it. The screen's left and top edges do not enter the sums.
int CenterOnDesktop(QWidget* pWindow);
