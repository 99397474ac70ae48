// randomgen.h - the random numbers of the topping scatter: the classic C-library
// linear congruential generator, values 0 to 32767, whatever the host's rand does.
#pragma once

#include <cstdint>

class RandomGenerator
{
public:
    static constexpr int kMax = 0x7FFF;

    void Seed(std::uint32_t nSeed) { m_nState = nSeed; }
    std::uint32_t State() const { return m_nState; }
    // state = state * 214013 + 2531011 (mod 2^32); the value is bits 16 to 30.
    int Next()
    {
        m_nState = m_nState * 214013u + 2531011u;
        return static_cast<int>((m_nState >> 16) & 0x7FFFu);
    }

private:
    std::uint32_t m_nState = 1;
};
