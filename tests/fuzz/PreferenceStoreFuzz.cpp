// libFuzzer target: a damaged preference store. The bytes are written as the store file and
// opened as the game opens it at launch: whatever they hold, the store opens (moving a file that
// is not a store aside), reads as integers, takes a write and commits it, and never crashes.
// The same bytes go to the browser's reader of stored preferences (a JSON object of integers).
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Files.h"
#include "platform/JsonPreferenceStore.h"
#include "platform/SqlitePreferenceStore.h"

namespace {

class CountingLogger : public vorn::engine::Logger {
public:
    void log(vorn::engine::LogLevel, std::string_view text) override {
        if (text.empty()) __builtin_trap();
    }
};

const std::string& folder() {
    static const std::string made = vorn::platform::makeTemporaryFolder("vorn-fuzz-prefs-");
    return made;
}

void clear(const std::string& path) {
    std::error_code ignored;
    for (const auto& entry : std::filesystem::directory_iterator(path, ignored)) std::filesystem::remove_all(entry.path(), ignored);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string path = folder() + "/prefs.sqlite3";
    std::string error;
    if (!vorn::platform::writeFileAtomic(path, std::vector<std::uint8_t>(data, data + size), error)) __builtin_trap();
    {
        CountingLogger log;
        auto store = vorn::platform::SqlitePreferenceStore::open(path, log);
        const std::map<std::string, int> values = store->all();
        for (const auto& [key, value] : values)
            if (store->getInt(key) != value) __builtin_trap();
        store->setInt("fuzz.written", static_cast<int>(size));
        store->commit();
        if (store->getInt("fuzz.written") != static_cast<int>(size)) __builtin_trap();
    }
    clear(folder());

    std::map<std::string, int, std::less<>> values;
    const std::string text(reinterpret_cast<const char*>(data), size);
    if (vorn::platform::JsonPreferenceStore::decode(text, values, error)) {
        // What decodes encodes back to a text that decodes to the same values.
        std::map<std::string, int, std::less<>> again;
        if (!vorn::platform::JsonPreferenceStore::decode(vorn::platform::JsonPreferenceStore::encode(values), again, error) ||
            again != values)
            __builtin_trap();
    } else if (error.empty()) {
        __builtin_trap();  // a refusal always says why
    }
    return 0;
}
