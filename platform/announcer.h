// announcer.h - says a short message through the screen reader, unasked: a
// message about something the user did not move the focus to (a list line
// changed by a button). It shows itself as a notification, the kind of object
// whose appearance screen readers speak in full; nothing of it is drawn.
#pragma once

#include <QWidget>

class Announcer : public QWidget
{
    Q_OBJECT

public:
    explicit Announcer(QWidget* pParent);

    // Screen readers speak the message now.
    void Say(const QString& message);
};
