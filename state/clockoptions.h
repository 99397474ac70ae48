// clockoptions.h - the display options the clock runs with; the window
// follows every change.
#pragma once

#include "base/displayoptions.h"

#include <QObject>

class ClockOptions : public QObject
{
    Q_OBJECT

public:
    const DisplayOptions& Values() const { return m_options; }
    // Every setting notifies, changed or not: the window applies the options
    // again, as after the option dialog.
    void Set(const DisplayOptions& options);

signals:
    void changed();

private:
    DisplayOptions m_options;
};
