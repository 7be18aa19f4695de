// Writes thud.wav, twinkle.wav and smallting.wav into the folder given on the command line.
#include <cstdio>
#include <string>

#include "tools/sounds/interface_sounds.h"

// Exit status is 2 for a wrong argument count, 1 for a failed write and 0 for success.
int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <waves folder>\n", argv[0]);
        return 2;
    }
    const std::string folder = std::string(argv[1]) + "/";
    // The chain stops at the first failure: later sounds are then neither made nor written, while
    // files already written stay in place.
    const bool ok = tools::WritePcmWave(folder + "thud.wav", tools::MakeThud()) &&
                    tools::WritePcmWave(folder + "twinkle.wav", tools::MakeTwinkle()) &&
                    tools::WritePcmWave(folder + "smallting.wav", tools::MakeSmallTing());
    if (!ok) std::fprintf(stderr, "%s: cannot write the interface sounds into %s\n", argv[0], argv[1]);
    return ok ? 0 : 1;
}
