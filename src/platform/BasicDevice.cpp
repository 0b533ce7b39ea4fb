/*
 * Makes the cache folder on request and writes files whole. The helpers return the reason for a
 * failure as text, and it goes to the log here.
 */
#include "BasicDevice.h"

#include "Files.h"

namespace vorn::platform {

std::string BasicDevice::cacheFolder() const {
    std::string error;
    if (!makeFolders(_cache, error)) _log.log(engine::LogLevel::Error, "cannot make the cache folder: " + error);
    return _cache;
}

bool BasicDevice::writeFile(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    std::string error;
    if (writeFileAtomic(path, bytes, error)) return true;
    _log.log(engine::LogLevel::Error, error);
    return false;
}

}  // namespace vorn::platform
