// sounds.cpp - the built-in alarm and chime sounds, as 8-bit mono RIFF WAVE files.
#include "sounds.h"

#include <algorithm>
#include <cmath>

namespace artgen {

namespace {

struct Partial {
    double dRatio;    // frequency relative to the fundamental
    double dAmp;
    double dDecay;    // time constant in seconds
};

// Adds one strike of a struck metal body starting at dStart seconds.
void Strike(std::vector<double>& out, double dStart, double dFundamental, const std::vector<Partial>& partials,
            double dGain, double dAttack)
{
    const size_t nFirst = size_t(std::ceil(dStart * kSampleRate));
    for (size_t i = nFirst; i < out.size(); ++i) {
        const double t = double(i) / kSampleRate - dStart;
        const double dRise = t < dAttack ? 0.5 - 0.5 * std::cos(M_PI * t / dAttack) : 1.0;
        double v = 0.0;
        for (const Partial& part : partials) {
            const double f = dFundamental * part.dRatio;
            v += part.dAmp * std::exp(-t / part.dDecay) * std::sin(2.0 * M_PI * f * t);
        }
        out[i] += dGain * dRise * v;
    }
}

// Raised-cosine fades at both ends, then scaling to the wanted peak.
void Finish(std::vector<double>& out, double dFadeIn, double dFadeOut, double dPeak)
{
    const size_t nIn = size_t(dFadeIn * kSampleRate);
    const size_t nOut = size_t(dFadeOut * kSampleRate);
    for (size_t i = 0; i < nIn && i < out.size(); ++i)
        out[i] *= 0.5 - 0.5 * std::cos(M_PI * double(i) / double(nIn));
    for (size_t i = 0; i < nOut && i < out.size(); ++i)
        out[out.size() - 1 - i] *= 0.5 - 0.5 * std::cos(M_PI * double(i) / double(nOut));
    double dMax = 0.0;
    for (double v : out)
        dMax = std::max(dMax, std::abs(v));
    if (dMax > 0.0)
        for (double& v : out)
            v *= dPeak / dMax;
}

} // namespace

std::vector<double> SynthesiseAlarmBell(int nSamples)
{
    // A twin-bell alarm clock: the hammer swings between two small bells some
    // eighteen times a second. Bell partials are inharmonic, which is what
    // makes them sound like metal rather than an organ.
    const std::vector<Partial> bell = {
        {1.00, 1.00, 0.30}, {2.32, 0.55, 0.18}, {4.08, 0.32, 0.10}, {5.93, 0.16, 0.06}};
    std::vector<double> out(size_t(nSamples), 0.0);
    const double dDuration = double(nSamples) / kSampleRate;
    const double dPeriod = 1.0 / 18.0;
    int k = 0;
    for (double t = 0.0; t < dDuration - 0.12; t += dPeriod, ++k) {
        const bool bLeft = (k % 2) == 0;
        // The hammer's blows vary a little, as a real one's do.
        const double dGain = 0.85 + 0.15 * std::sin(k * 1.7);
        Strike(out, t, bLeft ? 1480.0 : 1320.0, bell, dGain, 0.0008);
    }
    Finish(out, 0.004, 0.09, 0.92);
    return out;
}

std::vector<double> SynthesiseChime(int nSamples)
{
    // Ding-dong: E5 then C5, each a soft bell tone whose upper partials die first.
    const std::vector<Partial> tone = {
        {1.00, 1.00, 0.60}, {2.00, 0.30, 0.30}, {3.00, 0.10, 0.18}, {4.20, 0.06, 0.10}};
    std::vector<double> out(size_t(nSamples), 0.0);
    Strike(out, 0.0, 659.26, tone, 1.0, 0.005);
    Strike(out, 0.36, 523.25, tone, 1.0, 0.005);
    Finish(out, 0.002, 0.08, 0.72);
    return out;
}

QByteArray EncodeWave(const std::vector<double>& signal)
{
    const uint32_t nData = uint32_t(signal.size());
    QByteArray out;
    auto put32 = [&out](uint32_t v) {
        for (int i = 0; i < 4; ++i)
            out.append(char((v >> (8 * i)) & 0xFF));
    };
    auto put16 = [&out](uint16_t v) {
        out.append(char(v & 0xFF));
        out.append(char(v >> 8));
    };
    out.append("RIFF", 4);
    put32(36 + nData + (nData & 1));
    out.append("WAVE", 4);
    out.append("fmt ", 4);
    put32(16);
    put16(1);            // PCM
    put16(1);            // mono
    put32(kSampleRate);
    put32(kSampleRate);  // bytes per second: one byte per sample
    put16(1);            // block align
    put16(8);            // bits per sample
    out.append("data", 4);
    put32(nData);
    for (double v : signal)
        out.append(char(uint8_t(std::clamp(128.0 + std::lround(v * 127.0), 0.0, 255.0))));
    if (nData & 1)
        out.append('\0');  // chunks are padded to an even length
    return out;
}

} // namespace artgen
