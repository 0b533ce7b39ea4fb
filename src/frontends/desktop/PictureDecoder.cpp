/*
 * Turns PNG files into pixels on worker threads, with the queues shared under one mutex. A name
 * goes from _waiting to _busy when a worker takes it, and its result goes to _finished if it is
 * still wanted at the same scale, else its buffer goes to _spare. The caller collects results with
 * takeFinished, or with claim for a picture it needs now, falling back on decodeNow when claim has
 * none. Buffers handed back through recycle are used for later decodes, which saves allocations.
 */
#include "PictureDecoder.h"

#include <algorithm>

#include <SDL_thread.h>

#include "platform/PngHeader.h"
#include "render/PictureFile.h"

namespace vorn::frontends {

PictureDecoder::PictureDecoder(std::string folder, int threads) : _folder(std::move(folder)) {
    // There is at least one worker, even for a count of zero or less; without one, waiting names
    // would never leave the queue and waitIdle would block.
    for (int i = 0; i < std::max(1, threads); ++i) _threads.emplace_back([this] { run(); });
}

PictureDecoder::~PictureDecoder() {
    {
        std::lock_guard<std::mutex> lock(_mutex);
        // Set under the lock so that a worker between testing its condition and falling asleep
        // cannot miss it. A decode under way runs to its end before join returns.
        _stop = true;
        _waiting.clear();
    }
    _wake.notify_all();
    for (auto& t : _threads) t.join();
}

void PictureDecoder::setScale(float scale) {
    std::lock_guard<std::mutex> lock(_mutex);
    if (scale == _scale) return;
    _scale = scale;
    // These names are not queued again here; that takes a new request. Decodes still running at
    // the old scale are dropped by run() when it compares scales.
    _finished.clear();
}

void PictureDecoder::request(std::vector<std::string> names) {
    {
        std::lock_guard<std::mutex> lock(_mutex);
        // Copied, since the loop below moves names out. The order matters later: run() ranks
        // finished pictures by their place in this list.
        _wanted = names;
        // Decoded pictures that are no longer wanted go: the screen has moved on, and each one
        // holds a whole picture's pixels. Those still wanted are not decoded a second time.
        for (auto it = _finished.begin(); it != _finished.end();) {
            if (wanted(it->name)) {
                ++it;
                continue;
            }
            if (_spare.size() < kSpareBuffers) _spare.push_back(std::move(it->pixels));
            it = _finished.erase(it);
        }
        _waiting.clear();
        for (std::string& name : names) {
            const bool decoded = std::any_of(_finished.begin(), _finished.end(), [&](const Decoded& d) { return d.name == name; });
            const bool busy = std::find(_busy.begin(), _busy.end(), name) != _busy.end();
            if (!decoded && !busy) _waiting.push_back(std::move(name));
        }
    }
    _wake.notify_all();
}

std::vector<PictureDecoder::Decoded> PictureDecoder::takeFinished(std::size_t most) {
    std::lock_guard<std::mutex> lock(_mutex);
    std::vector<Decoded> out;
    while (!_finished.empty() && out.size() < most) {
        // The front is the nearest, because run() inserts by rank and not by time of finishing.
        out.push_back(std::move(_finished.front()));
        _finished.pop_front();
    }
    return out;
}

std::optional<PictureDecoder::Decoded> PictureDecoder::claim(const std::string& name) {
    std::unique_lock<std::mutex> lock(_mutex);
    // Workers move names from _waiting to _busy under this same lock, so after this line the name
    // is either being decoded or will not be started.
    std::erase(_waiting, name);
    if (!wanted(name)) _wanted.push_back(name);  // a decode under way is kept for this caller
    _done.wait(lock, [&] { return std::find(_busy.begin(), _busy.end(), name) == _busy.end(); });
    auto it = std::find_if(_finished.begin(), _finished.end(), [&](const Decoded& d) { return d.name == name; });
    // The name was never started, or its result was taken or dropped before; the caller then
    // decodes it itself.
    if (it == _finished.end()) return std::nullopt;
    Decoded d = std::move(*it);
    _finished.erase(it);
    return d;
}

PictureDecoder::Decoded PictureDecoder::decodeNow(const std::string& name) {
    render::PicturePixels buffer;
    float scale = 1;
    {
        std::lock_guard<std::mutex> lock(_mutex);
        // The lock covers just the buffer and the scale. The decode itself uses _mainScratch
        // unlocked, so two threads must not call this at the same time.
        buffer = spareBuffer();
        scale = _scale;
    }
    return decode(name, scale, std::move(buffer), _mainScratch);
}

void PictureDecoder::recycle(render::PicturePixels pixels) {
    std::lock_guard<std::mutex> lock(_mutex);
    // With four buffers already kept, the pixels are freed on return.
    if (_spare.size() < kSpareBuffers) _spare.push_back(std::move(pixels));
}

render::PicturePixels PictureDecoder::spareBuffer() {
    if (_spare.empty()) return {};
    // The largest, so that it holds the next picture without growing.
    auto it = std::max_element(_spare.begin(), _spare.end(),
                               [](const auto& a, const auto& b) { return a.bytes.capacity() < b.bytes.capacity(); });
    render::PicturePixels p = std::move(*it);
    _spare.erase(it);
    return p;
}

void PictureDecoder::waitIdle() {
    std::unique_lock<std::mutex> lock(_mutex);
    _done.wait(lock, [&] { return _waiting.empty() && _busy.empty(); });
}

std::uint64_t PictureDecoder::started() const {
    std::lock_guard<std::mutex> lock(_mutex);
    return _started;
}

std::uint64_t PictureDecoder::wasted() const {
    std::lock_guard<std::mutex> lock(_mutex);
    return _wasted;
}

PictureDecoder::Decoded PictureDecoder::decode(const std::string& name, float scale, render::PicturePixels buffer,
                                               render::PicturePixels& scratch) {
    Decoded d{name, std::move(buffer), false, {}, {}};
    platform::PictureSize whole, half;
    std::string problem;
    if (!render::isAssetName(name) || !platform::readPngFileSize(_folder + "/" + name + ".png", whole, problem)) {
        d.ok = render::decodePictureFile(_folder, name, d.pixels, d.error, &d.warning);  // says why
        return d;
    }
    int w = 0, h = 0;
    render::shownSize(static_cast<int>(whole.width), static_cast<int>(whole.height), scale, w, h);
    // The half-size copy serves when it is no more than a twentieth smaller than the shown size.
    const std::string halves = _folder + "/" + render::kHalfSizeFolder;
    // With a half copy 540 wide, a shown width of 560 accepts it (10800 >= 10640), while 570 does
    // not (10800 < 10830) and the whole picture is scaled down instead.
    const bool fromHalf = static_cast<std::uint32_t>(w) < whole.width &&
                          platform::readPngFileSize(halves + "/" + name + ".png", half, problem) &&
                          half.width * 20 >= static_cast<std::uint32_t>(w) * 19;
    const std::string& folder = fromHalf ? halves : _folder;
    const std::uint32_t sourceWidth = fromHalf ? half.width : whole.width;
    // Within a twentieth of the shown size the picture is kept as it is stored.
    if (sourceWidth * 20 <= static_cast<std::uint32_t>(w) * 21) {
        d.ok = render::decodePictureFile(folder, name, d.pixels, d.error, &d.warning);
        return d;
    }
    // The full-size pixels go to scratch, which the thread reuses from picture to picture, so the
    // buffer handed out holds just the shrunk ones.
    d.ok = render::decodePictureFile(folder, name, scratch, d.error, &d.warning);
    if (d.ok) render::shrinkPixels(scratch, w, h, d.pixels);
    return d;
}

void PictureDecoder::run() {
    render::PicturePixels scratch;
    std::unique_lock<std::mutex> lock(_mutex);
    for (;;) {
        _wake.wait(lock, [&] { return _stop || !_waiting.empty(); });
        // Tested before the queue, so that no new decode begins once the destructor has run.
        if (_stop) {
            SDL_TLSCleanup();  // SDL keeps its error text per thread; this thread is not one of SDL's
            return;
        }
        const std::string name = std::move(_waiting.front());
        _waiting.pop_front();
        // Entered before the lock is released: request() then does not queue the name again, and
        // claim() knows to wait for it.
        _busy.push_back(name);
        ++_started;
        // The copy tells, after the decode, whether setScale was called meanwhile.
        const float scale = _scale;
        render::PicturePixels buffer = spareBuffer();
        lock.unlock();
        Decoded d = decode(name, scale, std::move(buffer), scratch);
        lock.lock();
        _busy.erase(std::find(_busy.begin(), _busy.end(), name));
        // The screen moved on while it was decoded, or the window changed its size.
        if (wanted(name) && scale == _scale) {
            // Nearest first, whichever worker finished first.
            const auto rank = [&](const std::string& n) { return std::find(_wanted.begin(), _wanted.end(), n) - _wanted.begin(); };
            // With a, b, c wanted and a, c finished, b has rank 1 and goes in before c, whose rank
            // is 2.
            const auto at = std::find_if(_finished.begin(), _finished.end(), [&](const Decoded& f) { return rank(f.name) > rank(name); });
            _finished.insert(at, std::move(d));
        } else {
            ++_wasted;
            if (_spare.size() < kSpareBuffers) _spare.push_back(std::move(d.pixels));
        }
        // Also sent when the result was dropped, since claim() and waitIdle() wait for the name to
        // leave _busy and not for a picture.
        _done.notify_all();
    }
}

}  // namespace vorn::frontends
