#pragma once

#include <string>

#include "engine/Log.h"
#include "platform/ShareSheet.h"

namespace vorn::frontends {

// The browser's share sheet (the Web Share API) through the page: the page shares the canvas as
// a PNG compressed by the browser under the file's name, with the subject as its title and the
// text, or downloads the file where the browser cannot share files. The stored copy the game
// wrote lives in memory only, so it goes once the page has the canvas.
class WebShareSheet : public platform::RecordingShareSheet {
public:
    explicit WebShareSheet(engine::Logger& log) : _log(log) {}
    void share(const std::string& filePath, const std::string& subject, const std::string& text) override;

private:
    engine::Logger& _log;
};

}  // namespace vorn::frontends
