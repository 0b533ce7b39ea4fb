#pragma once

#include <functional>
#include <string>

#include "engine/Log.h"
#include "platform/BasicDevice.h"

namespace vorn::frontends {

// The device of the desktop window: the browser and the file manager are the system's, files go
// to disk, the screen is the window's.
class DesktopDevice : public platform::BasicDevice {
public:
    using BasicDevice::BasicDevice;

    bool openUrl(const std::string& url) override;
    platform::Picture captureScreen() const override { return capture ? capture() : platform::Picture{}; }

    // Shows a folder in the file manager (xdg-open, without a shell).
    void openFolder(const std::string& folder);

    std::function<platform::Picture()> capture;
};

}  // namespace vorn::frontends
