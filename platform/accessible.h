// accessible.h - what screen readers are told about the program's own widgets:
// controls that act when pressed (spin arrows, the About box's link), windows
// that say what kind of window they are, the clock face, the spin fields and
// choice boxes that hold a value, list lines spoken when a list takes the focus.
#pragma once

#include <QAccessible>

class QAbstractItemView;

// A widget that a screen reader can press: it reports the given role and one
// action, "Press", which does what a click does.
class Pressable
{
public:
    virtual ~Pressable() = default;
    virtual void Press() = 0;
    virtual QAccessible::Role AccessibleRole() const = 0;
};

// A window that tells screen readers what kind of window it is (a dialog, an
// alert, a notification). Asked each time rather than once: the interface may
// be made while the window's base is still being constructed, and the answer
// may depend on how the window was shown.
class AccessibleWindowKind
{
public:
    virtual ~AccessibleWindowKind() = default;
    virtual QAccessible::Role AccessibleRole() const = 0;
};

// Makes the program's widgets known to the accessibility layer; called by the
// widgets that need it, before the first of them is created. Idempotent.
void InstallAccessibleFactory();

// When the list takes the keyboard focus, screen readers hear its current line
// too (Qt names only the list, "Alarms. List with 32 items.").
void SpeakCurrentItemOnFocus(QAbstractItemView* pView);

// Tells screen readers that the value of a field changed (a spin field stepped
// by its arrows or keys), so that they speak the new value.
void NotifyValueChanged(QObject* pField, int nValue);
