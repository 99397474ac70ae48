// stray.cpp - a source in a folder no layer knows: the layer check must fail on it.
#include "base/clock.h"
