// soundwriter.h - writes short tones in the formats people keep their sounds
// in, through libsndfile, for the tests that play them (made at test time,
// never stored).
#pragma once

#include <optional>
#include <string>
#include <string_view>

enum class SoundKind { Wav, Flac, OggVorbis, Opus, Mp3 };

// The kind a name says ("wav", "flac", "ogg", "opus", "mp3").
std::optional<SoundKind> SoundKindNamed(std::string_view name);

// A 440 Hz tone of that length at that rate with that many channels, in the
// file at path; false, with libsndfile's words in *pstrError, when it could
// not be written. (Opus takes 8, 12, 16, 24 and 48 kHz only.)
bool WriteTone(const std::string& path, SoundKind kind, int nRate, int nChannels, double dSeconds,
               std::string* pstrError = nullptr);
