/*
 * Reads a content file by joining its name to the folder with a slash.
 */
#include "ContentFiles.h"

#include "Files.h"

namespace vorn::platform {

bool FolderContentFiles::readText(const std::string& name, std::string& text, std::string& problem) const {
    return readTextFile(_folder + "/" + name, text, problem);
}

}  // namespace vorn::platform
