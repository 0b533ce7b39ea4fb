/*
 * Looks the platform device up afresh on each call, so that callers need no null check themselves.
 */
#include "game/screens/Language.h"

#include "platform/Services.h"

namespace vorn::game {

std::string deviceLanguage() {
    platform::Device* d = platform::services().device;
    return d ? d->language() : "en";
}

void openAddress(const std::string& url) {
    if (platform::Device* d = platform::services().device) d->openUrl(url);
}

}  // namespace vorn::game
