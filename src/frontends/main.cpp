#include <cstdio>
#include <cstring>
#include <string>

namespace {

const char* kUsage =
    "usage: vorn [--help] [--version]\n"
    "\n"
    "vorn is a single-room escape game. The playable frontends arrive with the content;\n"
    "this build holds the engine and its tests (make test).\n";

}  // namespace

int main(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            std::fputs(kUsage, stdout);
            return 0;
        }
        if (arg == "--version") {
            std::printf("vorn %s\n", VORN_VERSION);
            return 0;
        }
        std::fprintf(stderr, "vorn: unknown option or command \"%s\"\n%s", argv[i], kUsage);
        return 2;
    }
    std::printf("vorn %s: nothing to play yet; see `vorn --help`\n", VORN_VERSION);
    return 0;
}
