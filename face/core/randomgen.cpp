// randomgen.cpp - the process-wide random generator of the topping scatter.
#include "face/core/randomgen.h"

namespace {
RandomGenerator s_generator;
}

void SeedRand(std::uint32_t nSeed) { s_generator.Seed(nSeed); }
int Rand() { return s_generator.Next(); }
std::uint32_t RandState() { return s_generator.State(); }
