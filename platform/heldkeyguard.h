// heldkeyguard.h - keeps a key held down since before a window had the
// keyboard from acting in it.
#pragma once

#include <QHash>
#include <QObject>

#include <bitset>
#include <optional>

class QKeyEvent;
class QWidget;

// A key held down repeats into whichever window takes the keyboard while it
// is down: Escape held on a notification window closes it, and its repeats
// then reach the clock, which would quit. A guarded window takes no key that
// was down before it appeared or took the keyboard until that key has come up
// and been pressed anew; a key pressed while it has the keyboard acts as ever.
// It owns itself as a child of the window it guards.
class HeldKeyGuard : public QObject
{
public:
    // Guards pWindow (a top-level window) and the widgets in it, those there
    // now and those added later. The keys down now are held from before.
    explicit HeldKeyGuard(QWidget* pWindow);

    // Where the keys down are read: the X server (HeldKeys), or a test's fake.
    // nullptr restores the X server.
    using KeySource = std::optional<std::bitset<256>> (*)();
    static void SetKeySource(KeySource source);

protected:
    bool eventFilter(QObject* pWatched, QEvent* pEvent) override;

private:
    void Watch(QObject* pObject);
    // Notes the keys down now that the window has not seen pressed itself.
    void NoteHeldKeys();
    // Whether a key event belongs to a key held since before the window
    // appeared or took the keyboard (and notes what it tells).
    bool IsHeldFromBefore(const QKeyEvent& key);
    // The same for the event that asks whether a key is a shortcut, which
    // comes before its press and tells nothing itself.
    bool IsRepeatOfHeld(const QKeyEvent& key) const;

    QWidget* m_pWindow;
    // Keys that were down when the window appeared or took the keyboard, by
    // native key code (QKeyEvent::nativeScanCode): until each has been
    // pressed anew, its events do not reach the window.
    std::bitset<256> m_heldBefore;
    // Keys pressed while the window had the keyboard and not released since.
    std::bitset<256> m_answering;
    // For each held key, the moment (X server time) of its last release seen.
    QHash<quint32, quint64> m_lastRelease;
};
