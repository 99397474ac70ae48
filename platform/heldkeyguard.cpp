// heldkeyguard.cpp - keys held from before a window had the keyboard.
#include "platform/heldkeyguard.h"

#include "platform/inputstate.h"

#include <QChildEvent>
#include <QEvent>
#include <QKeyEvent>
#include <QWidget>

namespace {

HeldKeyGuard::KeySource s_keySource = &HeldKeys;

} // namespace

void HeldKeyGuard::SetKeySource(KeySource source) { s_keySource = source ? source : &HeldKeys; }

HeldKeyGuard::HeldKeyGuard(QWidget* pWindow)
    : QObject(pWindow)
    , m_pWindow(pWindow)
{
    Watch(pWindow);
    NoteHeldKeys();
}

void HeldKeyGuard::Watch(QObject* pObject)
{
    // Windows it owns (a notification window of the clock's) have keys and
    // a guard of their own.
    if (!pObject->isWidgetType() || (pObject != m_pWindow && static_cast<QWidget*>(pObject)->isWindow()))
        return;
    pObject->installEventFilter(this);
    for (QObject* pChild : pObject->children())
        Watch(pChild);
}

void HeldKeyGuard::NoteHeldKeys()
{
    if (const std::optional<std::bitset<256>> held = s_keySource())
        m_heldBefore |= *held & ~m_answering;
}

bool HeldKeyGuard::IsHeldFromBefore(const QKeyEvent& key)
{
    // A key held down since before the window appeared (Return held, or
    // pressed for another window whose release never came) repeats into
    // every window that takes the keyboard. Only a key pressed while the
    // window is there acts in it.
    const bool bPress = key.type() == QEvent::KeyPress;
    const quint32 nCode = key.nativeScanCode();
    // Where the window system cannot tell which keys are down, a repeat it
    // marks as one does not act either. Code 0 is no key of the window
    // system's (an event made by a program): nothing is noted of it.
    const auto repeatUnknown = [&] { return bPress && key.isAutoRepeat() && !s_keySource(); };
    if (nCode == 0 || nCode >= m_heldBefore.size())
        return repeatUnknown();
    if (!m_heldBefore.test(nCode)) {
        if (bPress && key.isAutoRepeat() && !m_answering.test(nCode)) {
            // The repeat of a key whose press the window never saw: down since
            // before it took the keyboard, whenever the window system told that.
            m_heldBefore.set(nCode);
            m_lastRelease.insert(nCode, key.timestamp());
            return true;
        }
        if (bPress)
            m_answering.set(nCode);
        else if (!key.isAutoRepeat())
            m_answering.reset(nCode);
        return repeatUnknown();
    }
    // The server repeats a held key as a release and a press of the same
    // moment (or as presses alone); a press of another moment than the last
    // release is the key pressed anew. Repeats queued before the key came up
    // still carry their own moments.
    const auto release = m_lastRelease.constFind(nCode);
    if (bPress && release != m_lastRelease.cend() && *release != key.timestamp()) {
        m_heldBefore.reset(nCode);
        m_lastRelease.remove(nCode);
        m_answering.set(nCode);
        return false;
    }
    if (!bPress)
        m_lastRelease.insert(nCode, key.timestamp());
    return true;
}

bool HeldKeyGuard::IsRepeatOfHeld(const QKeyEvent& key) const
{
    const quint32 nCode = key.nativeScanCode();
    if (nCode == 0 || nCode >= m_heldBefore.size())
        return false;
    if (!m_heldBefore.test(nCode))
        return key.isAutoRepeat() && !m_answering.test(nCode);
    const auto release = m_lastRelease.constFind(nCode);
    return release == m_lastRelease.cend() || *release == key.timestamp();
}

bool HeldKeyGuard::eventFilter(QObject* pWatched, QEvent* pEvent)
{
    const bool bOwn = pWatched->isWidgetType() && static_cast<QWidget*>(pWatched)->window() == m_pWindow;
    switch (pEvent->type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
        if (bOwn && IsHeldFromBefore(*static_cast<QKeyEvent*>(pEvent))) {
            pEvent->accept();
            return true;
        }
        break;
    case QEvent::ShortcutOverride:
        // Accepted, the key goes to the widget as a press (and stops here)
        // instead of working a shortcut or an access key.
        if (bOwn && IsRepeatOfHeld(*static_cast<QKeyEvent*>(pEvent)))
            pEvent->accept();
        break;
    case QEvent::ChildAdded:
        Watch(static_cast<QChildEvent*>(pEvent)->child());
        break;
    case QEvent::ActivationChange:
        if (pWatched != m_pWindow)
            break;
        // Keys down as the window takes the keyboard count as held from
        // before; keys pressed here and still down as it goes, too, when it
        // takes the keyboard again.
        if (m_pWindow->isActiveWindow())
            NoteHeldKeys();
        else
            m_answering.reset();
        break;
    default:
        break;
    }
    return QObject::eventFilter(pWatched, pEvent);
}
