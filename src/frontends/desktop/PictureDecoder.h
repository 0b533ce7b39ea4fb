#pragma once

#include <algorithm>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "render/PicturePixels.h"

namespace vorn::frontends {

// Decodes picture files on threads of their own, so that the pictures next to the screen are read
// while the game runs and not in the frame that first shows them. Pictures are decoded at the size
// the window shows them (the content's half-size copy where it is close enough, else scaled down
// here, off the frame), into the textures' pixel format. Only pixels are made here: textures
// belong to the renderer's thread. The lock guards the queues alone; no decode holds it.
class PictureDecoder {
public:
    struct Decoded {
        std::string name;
        render::PicturePixels pixels;
        bool ok = false;  // false when it cannot be read
        std::string error;
        std::string warning;  // what libpng warned of in a picture it read
    };

    static constexpr int kThreads = 2;  // the two neighbours of a view at once
    static constexpr std::size_t kSpareBuffers = 4;

    explicit PictureDecoder(std::string folder, int threads = kThreads);
    ~PictureDecoder();
    PictureDecoder(const PictureDecoder&) = delete;
    PictureDecoder& operator=(const PictureDecoder&) = delete;

    // The window shows the canvas at this scale; pictures decoded for another are let go.
    void setScale(float scale);
    // These names, first first, replace those still waiting: a waiting name no longer asked for is
    // never decoded, and one being decoded is let go when it finishes. Finished pictures not among
    // them are let go too (the screen has moved on), and a name that is finished or being decoded
    // is not decoded again.
    void request(std::vector<std::string> names);
    // Up to `most` finished pictures, the latest request's nearest first.
    std::vector<Decoded> takeFinished(std::size_t most);
    // A picture needed at once: no longer waits; if a worker is decoding it, waits for that.
    // Gives it when it is finished, so the caller need not read the file a second time.
    std::optional<Decoded> claim(const std::string& name);
    // Decodes on the calling thread, at once, with the same size rule as the workers.
    Decoded decodeNow(const std::string& name);
    // A picture's buffer, uploaded: kept for the next decode of that size or smaller.
    void recycle(render::PicturePixels pixels);
    // Blocks until nothing waits or is being decoded.
    void waitIdle();

    // How many decodes were started and how many finished unwanted (tests, benchmarks).
    std::uint64_t started() const;
    std::uint64_t wasted() const;

private:
    void run();
    Decoded decode(const std::string& name, float scale, render::PicturePixels buffer, render::PicturePixels& scratch);
    render::PicturePixels spareBuffer();  // with the lock held
    bool wanted(const std::string& name) const { return std::find(_wanted.begin(), _wanted.end(), name) != _wanted.end(); }

    const std::string _folder;
    mutable std::mutex _mutex;
    std::condition_variable _wake;  // work arrived or stop
    std::condition_variable _done;  // a decode finished
    float _scale = 1;
    std::vector<std::string> _wanted;  // the latest request
    std::deque<std::string> _waiting;
    std::vector<std::string> _busy;
    std::deque<Decoded> _finished;
    std::vector<render::PicturePixels> _spare;
    render::PicturePixels _mainScratch;
    std::uint64_t _started = 0, _wasted = 0;
    bool _stop = false;
    std::vector<std::thread> _threads;  // last: they start once everything above exists
};

}  // namespace vorn::frontends
