// make-sound.cpp - writes a test tone for the end-to-end tests:
//   make-sound FILE wav|flac|ogg|opus|mp3 RATE CHANNELS SECONDS
#include "soundgen/soundwriter.h"

#include <cstdio>
#include <cstdlib>
#include <string>

int main(int argc, char* argv[])
{
    const std::optional<SoundKind> kind = argc == 6 ? SoundKindNamed(argv[2]) : std::nullopt;
    if (!kind) {
        std::fprintf(stderr, "usage: %s FILE wav|flac|ogg|opus|mp3 RATE CHANNELS SECONDS\n", argv[0]);
        return 2;
    }
    std::string strError;
    if (!WriteTone(argv[1], *kind, std::atoi(argv[3]), std::atoi(argv[4]), std::atof(argv[5]), &strError)) {
        std::fprintf(stderr, "%s: %s: %s\n", argv[0], argv[1], strError.c_str());
        return 1;
    }
    return 0;
}
