#pragma once

#include <functional>
#include <string>

#include "engine/ClassBuilder.h"
#include "engine/Engine.h"
#include "engine/Script.h"
#include "platform/ShareSheet.h"

namespace vorn::frontends {

// The share sheet of the desktop and headless frontends: there is no system sheet to hand the
// file to, so the file stays in the cache folder and a panel drawn over the game says where it
// is, with the subject and text, and offers to open the folder. Every share is also recorded.
class PanelShareSheet : public platform::RecordingShareSheet {
public:
    // `engine` gives the running engine; `openFolder` shows a folder in the file manager.
    PanelShareSheet(std::function<engine::Engine*()> engine, std::function<void(const std::string&)> openFolder)
        : _engine(std::move(engine)), _openFolder(std::move(openFolder)) {}

    void share(const std::string& filePath, const std::string& subject, const std::string& text) override;

    static void registerClasses(engine::Registry& registry);

private:
    std::function<engine::Engine*()> _engine;
    std::function<void(const std::string&)> _openFolder;
};

// The panel's controller: its buttons close it or open the file's folder.
class SharePanelControls : public engine::Script {
public:
    std::string folder;
    std::function<void(const std::string&)> openFolder;

    void Close() { engine().destroy(object()); }
    void OpenFolder() {
        if (openFolder) openFolder(folder);
    }

    static void reflect(engine::ClassBuilder<SharePanelControls>& c) {
        c.field("folder", &SharePanelControls::folder)
            .op("Close", &SharePanelControls::Close)
            .op("OpenFolder", &SharePanelControls::OpenFolder);
    }
};

}  // namespace vorn::frontends
