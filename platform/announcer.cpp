// announcer.cpp - messages for screen readers.
#include "platform/announcer.h"

#include "platform/accessible.h"

Announcer::Announcer(QWidget* pParent)
    : QWidget(pParent)
{
    InstallAccessibleFactory();
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    // No size: it takes no room and paints nothing, yet it shows.
    setGeometry(0, 0, 0, 0);
    hide();
}

void Announcer::Say(const QString& message)
{
    setAccessibleName(message);
    // Each appearance is one announcement.
    hide();
    show();
}
