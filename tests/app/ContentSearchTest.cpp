// The content search's order, and the XDG base directory rules it reads the data folders by.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "app/ContentSearch.h"

namespace {

using vorn::app::ContentSearchInputs;
using vorn::app::findContent;

struct Case {
    const char* name;
    ContentSearchInputs in;
    std::set<std::string> withContent;
    const char* folder;
    const char* source;
    bool found;
};

ContentSearchInputs inputs(std::string option, std::string env, std::string exe, std::string dataHome, std::string dataDirs,
                           std::string build = "") {
    ContentSearchInputs in;
    in.option = std::move(option);
    in.environment = std::move(env);
    in.executableFolder = std::move(exe);
    in.xdgDataHome = std::move(dataHome);
    in.xdgDataDirs = std::move(dataDirs);
    in.home = "/home/p";
    in.buildFolder = std::move(build);
    return in;
}

const char* const kInstalled = "<the executable's folder>/../share/vorn";
const char* const kXdg = "the XDG data folders";

TEST(ContentSearch, FirstPlaceHoldingContentWins) {
    const Case cases[] = {
        // Named folders are taken as given, even without content: the command reports them.
        {"option beats all", inputs("/c", "/e", "/opt/v/bin", "", "", "/b/content"), {"/opt/v/share/vorn"}, "/c", "--content", true},
        {"environment beats the install", inputs("", "/e", "/opt/v/bin", "", ""), {"/opt/v/share/vorn"}, "/e", "VORN_CONTENT", true},
        // A prefix moved elsewhere still finds its own share/vorn, before the system's.
        {"relocated prefix", inputs("", "", "/tmp/root/usr/bin", "", ""), {"/tmp/root/usr/share/vorn", "/usr/share/vorn"},
         "/tmp/root/usr/share/vorn", kInstalled, true},
        {"data home before data dirs", inputs("", "", "/x/bin", "/d/home", "/d/one:/d/two"), {"/d/home/vorn", "/d/one/vorn"},
         "/d/home/vorn", kXdg, true},
        {"data dirs in order", inputs("", "", "/x/bin", "/d/home", "/d/one:/d/two"), {"/d/two/vorn", "/d/one/vorn"},
         "/d/one/vorn", kXdg, true},
        // The preferences folder $XDG_DATA_HOME/vorn exists without content: it must be passed over.
        {"unset data home is ~/.local/share", inputs("", "", "/x/bin", "", "/d/one"), {"/home/p/.local/share/vorn"},
         "/home/p/.local/share/vorn", kXdg, true},
        {"unset data dirs are /usr/local/share then /usr/share", inputs("", "", "/x/bin", "", ""), {"/usr/share/vorn"},
         "/usr/share/vorn", kXdg, true},
        {"relative and empty entries are skipped", inputs("", "", "/x/bin", "rel", "::d/rel:/d/abs"),
         {"rel/vorn", "d/rel/vorn", "/d/abs/vorn"}, "/d/abs/vorn", kXdg, true},
        {"build folder last", inputs("", "", "/b", "", "", "/b/content"), {"/b/content", "/usr/share/vorn"}, "/usr/share/vorn", kXdg,
         true},
        {"build folder when nothing is installed", inputs("", "", "/b", "", "", "/b/content"), {"/b/content"}, "/b/content",
         "the build folder", true},
        // Nothing anywhere: the installed place is named, or the build's for an uninstalled binary.
        {"nothing installed", inputs("", "", "/usr/bin", "", ""), {}, "/usr/share/vorn", "nothing found", false},
        {"nothing built", inputs("", "", "/b", "", "", "/b/content"), {}, "/b/content", "nothing found", false},
    };
    for (const Case& c : cases) {
        ContentSearchInputs in = c.in;
        const std::set<std::string> present = c.withContent;
        in.holdsContent = [&present](const std::string& folder) { return present.count(folder) > 0; };
        const auto found = findContent(in);
        EXPECT_EQ(found.folder, c.folder) << c.name;
        EXPECT_EQ(found.source, c.source) << c.name;
        EXPECT_EQ(found.found, c.found) << c.name;
    }
}

}  // namespace
