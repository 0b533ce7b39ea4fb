#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "PreferenceStore.h"
#include "ValueStorage.h"
#include "engine/Log.h"

namespace vorn::platform {

// Preferences as one JSON object {"key": integer, ...} in one stored value. A commit writes
// every key at once, so a storage that refuses the write (full) keeps the last whole commit,
// never half of one. Storage that is unavailable, full, or holds a damaged value is told in one
// log line per kind of trouble; the game goes on with the preferences in memory, and each later
// commit tries again. The logger must outlive the store.
class JsonPreferenceStore : public PreferenceStore {
public:
    JsonPreferenceStore(std::unique_ptr<ValueStorage> storage, engine::Logger& log);
    ~JsonPreferenceStore() override;
    JsonPreferenceStore(const JsonPreferenceStore&) = delete;
    JsonPreferenceStore& operator=(const JsonPreferenceStore&) = delete;

    int getInt(std::string_view key) const override;
    void setInt(std::string_view key, int value) override;
    bool has(std::string_view key) const override;
    void commit() override;
    std::map<std::string, int> all() const override;
    // False while the storage cannot be read or refused the last commit: the save notice then
    // says that progress could not be saved, not that it was.
    bool canSave() const override { return _lastTrouble.empty() || _lastTrouble == "damaged"; }

    // Writes not yet stored (kept after a refused commit).
    bool pending() const { return _pending; }

    // The stored text for `values`, and back; false (with the reason) for a text that is not
    // an object of integers.
    static std::string encode(const std::map<std::string, int, std::less<>>& values);
    static bool decode(const std::string& text, std::map<std::string, int, std::less<>>& values, std::string& error);

private:
    void report(engine::LogLevel level, const std::string& trouble, const std::string& line);

    std::unique_ptr<ValueStorage> _storage;
    engine::Logger& _log;
    std::map<std::string, int, std::less<>> _values;
    bool _pending = false;
    std::string _lastTrouble;  // told once until a commit succeeds
};

}  // namespace vorn::platform
