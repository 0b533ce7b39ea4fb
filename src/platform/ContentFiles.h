#pragma once

#include <string>

namespace vorn::platform {

// The content folder's own data files besides its scenes and assets (the hint table), by their
// path inside the folder ("solve/hints.json").
class ContentFiles {
public:
    virtual ~ContentFiles() = default;
    // The whole file as text; false, with the reason, when it cannot be read.
    virtual bool readText(const std::string& name, std::string& text, std::string& problem) const = 0;
};

// The files of a folder on the device's file system (the browser's is the preloaded one).
class FolderContentFiles : public ContentFiles {
public:
    explicit FolderContentFiles(std::string folder) : _folder(std::move(folder)) {}
    bool readText(const std::string& name, std::string& text, std::string& problem) const override;

private:
    std::string _folder;
};

}  // namespace vorn::platform
