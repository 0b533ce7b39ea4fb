/*
 * Answers the game's device requests through the browser: opening addresses, capturing the canvas,
 * and reading the preferred language and the platform. Small JavaScript functions do the browser's
 * part, and the methods below turn their numbers and raw memory into the program's types. A
 * capture takes two calls, with the image held in Module.web.captured between them.
 */
#include "WebDevice.h"

#include <cstdlib>

#include <emscripten.h>

#include "platform/Files.h"

namespace {
// clang-format off
EM_JS(int, vorn_open_url, (const char* url), {
    const w = globalThis.open && globalThis.open(UTF8ToString(url), "_blank", "noopener,noreferrer");
    return w === undefined ? 0 : 1;
});

// The list is returned in a block from `_malloc`, which the caller must free; the extra byte is
// for the closing zero.
EM_JS(char*, vorn_browser_languages, (), {
    const nav = globalThis.navigator || {};
    const list = (nav.languages && nav.languages.length ? nav.languages : [nav.language || "en"]).join(",");
    const size = lengthBytesUTF8(list) + 1;
    const out = _malloc(size);
    stringToUTF8(list, out, size);
    return out;
});

EM_JS(int, vorn_browser_platform, (), {
    const agent = (globalThis.navigator && globalThis.navigator.userAgent) || "";
    if (/Android/i.test(agent)) return 0;
    if (/iPhone|iPad|iPod/i.test(agent)) return 1;
    return 2;
});
// The page draws the latest frame and gives the canvas's pixels (RGBA); 0 without a page.
EM_JS(int, vorn_capture_canvas, (int* width, int* height), {
    const capture = Module.web && Module.web.capture;
    const image = capture && capture();
    if (!image) return 0;
    Module.web.captured = image;
    HEAP32[width >> 2] = image.width;
    HEAP32[height >> 2] = image.height;
    return 1;
});
// Those pixels as RGB rows into `rgb`, straight from the page's copy.
EM_JS(void, vorn_take_capture, (unsigned char* rgb), {
    const data = Module.web.captured.data;
    Module.web.captured = null;
    for (let i = 0, o = rgb; i < data.length; i += 4, o += 3) {
        // The fourth byte, alpha, is skipped: two pixels are 8 bytes read and 6 written.
        HEAPU8[o] = data[i];
        HEAPU8[o + 1] = data[i + 1];
        HEAPU8[o + 2] = data[i + 2];
    }
});
// clang-format on
}  // namespace

namespace vorn::frontends {

// True means that the address passed the check and was handed to the browser, not that a tab
// opened.
bool WebDevice::openUrl(const std::string& url) {
    if (const std::string problem = platform::browsableUrlProblem(url); !problem.empty()) {
        log().log(engine::LogLevel::Warning, "refused to open \"" + url + "\": " + problem);
        return false;
    }
    // With noopener the browser gives no window back, so a blocked pop-up cannot be told apart.
    vorn_open_url(url.c_str());
    return true;
}

platform::Picture WebDevice::captureScreen() const {
    platform::Picture picture;
    // The size must be known before the buffer can be made, so this call fills in width and
    // height, and the second one copies the pixels and lets go of the page's image.
    if (!vorn_capture_canvas(&picture.width, &picture.height)) return {};
    // Three bytes a pixel, as the copy writes them without checking the room; widening before
    // multiplying keeps the product from overflowing int.
    picture.rgb.resize(static_cast<std::size_t>(picture.width) * static_cast<std::size_t>(picture.height) * 3);
    vorn_take_capture(picture.rgb.data());
    return picture;
}

std::string WebDevice::browserLanguage() {
    char* list = vorn_browser_languages();
    std::string first(list);
    // Freed only after `first` has taken its own copy.
    std::free(list);
    // "de-DE,en" becomes "de-DE"; without a comma, `find` gives npos and the whole string stays.
    first = first.substr(0, first.find(','));
    return platform::languageFromLocale(first);
}

// The case numbers must match those returned by `vorn_browser_platform`.
platform::Platform WebDevice::browserPlatform() {
    switch (vorn_browser_platform()) {
        case 0: return platform::Platform::Android;
        case 1: return platform::Platform::Ios;
        default: return platform::Platform::Desktop;
    }
}

}  // namespace vorn::frontends
