// sounds.h - the built-in alarm and chime sounds, as 8-bit mono RIFF WAVE files.
#pragma once

#include <QByteArray>

#include <vector>

namespace artgen {

constexpr int kSampleRate = 22050;
constexpr int kAlarmSamples = 22790;
constexpr int kChimeSamples = 19412;

// Signals in [-1, 1], exactly the given number of samples.
std::vector<double> SynthesiseAlarmBell(int nSamples);
std::vector<double> SynthesiseChime(int nSamples);

// A complete file: 44-byte header, then unsigned 8-bit PCM, mono, 22050 Hz.
QByteArray EncodeWave(const std::vector<double>& signal);

} // namespace artgen
