// accessible.h - what screen readers are told about the program's own widgets:
// controls that act when pressed (spin arrows, the About box's link) and the
// clock face.
#pragma once

#include <QAccessible>

// A widget that a screen reader can press: it reports the given role and one
// action, "Press", which does what a click does.
class Pressable
{
public:
    virtual ~Pressable() = default;
    virtual void Press() = 0;
    virtual QAccessible::Role AccessibleRole() const = 0;
};

// Makes the program's widgets known to the accessibility layer; called by the
// widgets that need it, before the first of them is created. Idempotent.
void InstallAccessibleFactory();
