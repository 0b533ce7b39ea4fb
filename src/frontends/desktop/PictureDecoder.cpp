#include "PictureDecoder.h"

#include <algorithm>

#include <SDL_thread.h>

#include "render/PictureFile.h"

namespace vorn::frontends {

PictureDecoder::PictureDecoder(std::string folder) : _folder(std::move(folder)), _thread([this] { run(); }) {}

PictureDecoder::~PictureDecoder() {
    {
        std::lock_guard<std::mutex> lock(_mutex);
        _stop = true;
        _waiting.clear();
    }
    _wake.notify_all();
    _thread.join();
}

void PictureDecoder::request(std::vector<std::string> names) {
    {
        std::lock_guard<std::mutex> lock(_mutex);
        const auto wanted = [&](const std::string& name) { return std::find(names.begin(), names.end(), name) != names.end(); };
        // Decoded pictures that are no longer wanted go: the screen has moved on, and each one
        // holds a whole picture's pixels. Those still wanted are not decoded a second time.
        std::erase_if(_finished, [&](const Decoded& d) { return !wanted(d.name); });
        _waiting.clear();
        for (std::string& name : names) {
            const bool decoded = std::any_of(_finished.begin(), _finished.end(), [&](const Decoded& d) { return d.name == name; });
            if (!decoded && _busy != name) _waiting.push_back(std::move(name));
        }
    }
    _wake.notify_one();
}

std::vector<PictureDecoder::Decoded> PictureDecoder::takeFinished(std::size_t most) {
    std::lock_guard<std::mutex> lock(_mutex);
    std::vector<Decoded> out;
    while (!_finished.empty() && out.size() < most) {
        out.push_back(std::move(_finished.front()));
        _finished.pop_front();
    }
    return out;
}

std::optional<PictureDecoder::Decoded> PictureDecoder::claim(const std::string& name) {
    std::unique_lock<std::mutex> lock(_mutex);
    std::erase(_waiting, name);
    _done.wait(lock, [&] { return _busy != name; });
    auto it = std::find_if(_finished.begin(), _finished.end(), [&](const Decoded& d) { return d.name == name; });
    if (it == _finished.end()) return std::nullopt;
    Decoded d = std::move(*it);
    _finished.erase(it);
    return d;
}

void PictureDecoder::waitIdle() {
    std::unique_lock<std::mutex> lock(_mutex);
    _done.wait(lock, [&] { return _waiting.empty() && !_busy; });
}

void PictureDecoder::run() {
    std::unique_lock<std::mutex> lock(_mutex);
    for (;;) {
        _wake.wait(lock, [&] { return _stop || !_waiting.empty(); });
        if (_stop) {
            SDL_TLSCleanup();  // SDL keeps its error text per thread; this thread is not one of SDL's
            return;
        }
        _busy = std::move(_waiting.front());
        _waiting.pop_front();
        const std::string name = *_busy;
        lock.unlock();
        Decoded d{name, nullptr, {}, {}};
        d.surface = render::loadPictureFile(_folder, name, d.error, &d.warning);
        lock.lock();
        _finished.push_back(std::move(d));
        _busy.reset();
        _done.notify_all();
    }
}

}  // namespace vorn::frontends
