// Writes the game's generated sounds as WAV files into a folder: vorn-gensounds OUTDIR
#include <cstdio>
#include <fstream>
#include <string>

#include "Synth.h"
#include "platform/Files.h"

// Exits with 2 on a wrong argument count and 1 when the folder or a file can't be written.
int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: vorn-gensounds OUTDIR\n");
        return 2;
    }
    const std::string dir = argv[1];
    std::string error;
    if (!vorn::platform::makeFolders(dir, error)) {
        std::fprintf(stderr, "vorn-gensounds: %s\n", error.c_str());
        return 1;
    }
    // The whole catalogue is rendered in memory before the first write. A failed write ends the
    // run at once, leaving the later sounds unwritten.
    for (const auto& s : vorn::tools::gameSounds()) {
        const std::string path = dir + "/" + s.name + ".wav";
        if (!vorn::platform::writeFileAtomic(path, vorn::tools::encodeWav(s.samples), error)) {
            std::fprintf(stderr, "vorn-gensounds: %s\n", error.c_str());
            return 1;
        }
    }
    return 0;
}
