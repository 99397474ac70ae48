// clockrun.cpp - what the settings keep of the clock's run itself.
#include "state/clockrun.h"
