// clockoptions.cpp - the display options the clock runs with.
#include "state/clockoptions.h"

void ClockOptions::Set(const DisplayOptions& options)
{
    m_options = options;
    emit changed();
}
