#pragma once

#include <condition_variable>
#include <deque>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "render/SdlHandles.h"

namespace vorn::frontends {

// Decodes picture files on a thread of its own, so that the pictures next to the screen are read
// while the game runs and not in the frame that first shows them. Only surfaces are made here:
// textures belong to the renderer's thread.
class PictureDecoder {
public:
    struct Decoded {
        std::string name;
        render::SurfacePtr surface;  // null when it cannot be read
        std::string error;
        std::string warning;  // what libpng warned of in a picture it read
    };

    explicit PictureDecoder(std::string folder);
    ~PictureDecoder();
    PictureDecoder(const PictureDecoder&) = delete;
    PictureDecoder& operator=(const PictureDecoder&) = delete;

    // These names, first first, replace those still waiting; the one being decoded finishes.
    // Finished pictures not among them are dropped (the screen has moved on), and a name that
    // is finished or being decoded is not decoded again.
    void request(std::vector<std::string> names);
    // Up to `most` finished pictures, oldest first.
    std::vector<Decoded> takeFinished(std::size_t most);
    // A picture needed at once: no longer waits; if it is being decoded, waits for it. Gives it
    // when it is finished, so the caller need not read the file a second time.
    std::optional<Decoded> claim(const std::string& name);
    // Blocks until nothing waits or is being decoded.
    void waitIdle();

private:
    void run();

    const std::string _folder;
    std::mutex _mutex;
    std::condition_variable _wake;   // work arrived or stop
    std::condition_variable _done;   // a decode finished
    std::deque<std::string> _waiting;
    std::optional<std::string> _busy;
    std::deque<Decoded> _finished;
    bool _stop = false;
    std::thread _thread;  // last: it starts once everything above exists
};

}  // namespace vorn::frontends
