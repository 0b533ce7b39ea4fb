// Reads a PNG for the desktop smoke test: prints "WIDTH HEIGHT COLOURS" (distinct colours, counted up
// to 256) and, given X Y, the colour there as RRGGBB. Given an expected RRGGBB as well, exits 3 when
// the pixel is further than 3 per channel from it. Exits 1 when the file cannot be read.
#include <SDL.h>
#include <SDL_image.h>

#include <cstdio>
#include <cstdlib>
#include <set>

int main(int argc, char** argv) {
    if (argc != 2 && argc != 4 && argc != 5) {
        std::fprintf(stderr, "usage: vorn_png_probe FILE [X Y [RRGGBB]]\n");
        return 2;
    }
    SDL_Surface* loaded = IMG_Load(argv[1]);
    SDL_Surface* s = loaded ? SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGB24, 0) : nullptr;
    SDL_FreeSurface(loaded);
    if (!s) {
        std::fprintf(stderr, "vorn_png_probe: cannot read %s: %s\n", argv[1], IMG_GetError());
        return 1;
    }
    auto at = [s](int x, int y) {
        const auto* p = static_cast<const Uint8*>(s->pixels) + y * s->pitch + x * 3;
        return (p[0] << 16) | (p[1] << 8) | p[2];
    };
    std::set<int> colours;
    for (int y = 0; y < s->h && colours.size() < 256; ++y)
        for (int x = 0; x < s->w && colours.size() < 256; ++x) colours.insert(at(x, y));
    std::printf("%d %d %zu", s->w, s->h, colours.size());
    int rc = 0;
    if (argc >= 4) {
        const int x = std::atoi(argv[2]), y = std::atoi(argv[3]);
        if (x < 0 || y < 0 || x >= s->w || y >= s->h) {
            std::printf(" outside\n");
            SDL_FreeSurface(s);
            return 3;
        }
        const int c = at(x, y);
        std::printf(" %06x", c);
        if (argc == 5) {
            const int want = static_cast<int>(std::strtol(argv[4], nullptr, 16));
            for (int shift : {16, 8, 0})
                if (std::abs(((c >> shift) & 255) - ((want >> shift) & 255)) > 3) rc = 3;
        }
    }
    std::printf("\n");
    SDL_FreeSurface(s);
    return rc;
}
