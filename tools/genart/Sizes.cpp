/*
 * Re-encodes every PNG directly inside a folder and keeps a half-size copy of the larger ones. The
 * names are listed first, then a few threads take them one at a time through a shared atomic
 * index, each with its own pixel buffers. Failures are gathered under a mutex, and the result is
 * read once all threads have been joined.
 */
#include "Sizes.h"

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <mutex>
#include <thread>

#include "platform/Files.h"
#include "render/PictureFile.h"

namespace vorn::tools {

// Reorders the bytes, so 10, 20, 30, 255 becomes red 30, green 20, blue 10. An opaque picture
// leaves the alpha vector empty.
platform::Picture toPicture(const render::PicturePixels& pixels) {
    const std::size_t count = static_cast<std::size_t>(pixels.width) * static_cast<std::size_t>(pixels.height);
    platform::Picture p{pixels.width, pixels.height, std::vector<std::uint8_t>(count * 3), {}};
    if (!pixels.opaque) p.alpha.resize(count);
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint8_t* px = &pixels.bytes[i * 4];  // blue, green, red, alpha
        p.rgb[3 * i] = px[2], p.rgb[3 * i + 1] = px[1], p.rgb[3 * i + 2] = px[0];
        if (!pixels.opaque) p.alpha[i] = px[3];
    }
    return p;
}

bool makePictureSizes(const std::string& folder, std::vector<std::string>& errors) {
    namespace fs = std::filesystem;
    const std::string halves = folder + "/" + render::kHalfSizeFolder;
    std::string error;
    if (!platform::makeFolders(halves, error)) return errors.push_back(error), false;
    std::vector<std::string> names;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(folder, ec))
        if (entry.is_regular_file() && entry.path().extension() == ".png") names.push_back(entry.path().stem().string());
    if (ec) return errors.push_back(folder + ": " + ec.message()), false;

    std::mutex mutex;
    const std::size_t before = errors.size();
    std::atomic<std::size_t> next{0};
    const auto work = [&] {
        render::PicturePixels whole, half;
        // Each fetch-and-increment hands out a different index, so no two threads work on the same
        // file.
        for (std::size_t i = next++; i < names.size(); i = next++) {
            std::string e;
            // The file is fully decoded before it is replaced. After a failed decode the
            // short-circuit below keeps the empty buffer from being written over it.
            bool ok = render::decodePictureFile(folder, names[i], whole, e);
            const std::vector<std::uint8_t> png = ok ? platform::encodePng(toPicture(whole)) : std::vector<std::uint8_t>{};
            ok = ok && platform::writeFileAtomic(folder + "/" + names[i] + ".png", png, e);
            if (ok && whole.width >= kSmallestHalved && whole.height >= kSmallestHalved) {
                // Adding one rounds odd sides up, so 97 × 130 becomes 49 × 65.
                render::shrinkPixels(whole, (whole.width + 1) / 2, (whole.height + 1) / 2, half);
                ok = platform::writeFileAtomic(halves + "/" + names[i] + ".png", platform::encodePng(toPicture(half)), e);
            } else if (ok) {
                fs::remove(halves + "/" + names[i] + ".png", ec);  // a picture that became small
            }
            if (!ok) {
                std::lock_guard<std::mutex> lock(mutex);
                errors.push_back(e);
            }
        }
    };
    std::vector<std::thread> threads;
    // The hardware count may be reported as 0, which the clamp raises to one worker.
    const unsigned count = std::clamp(std::thread::hardware_concurrency(), 1u, 4u);
    for (unsigned t = 0; t < count; ++t) threads.emplace_back(work);
    for (auto& t : threads) t.join();
    return errors.size() == before;
}

}  // namespace vorn::tools
