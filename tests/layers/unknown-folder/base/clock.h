// clock.h - a header of the base layer, for the layer check's own test.
#pragma once
