#pragma once

#include <map>
#include <string>
#include <string_view>

namespace vorn::platform {

// Integers by string key; an absent key reads as 0. Writes become durable at commit(): all the
// writes between two commits land together or not at all.
class PreferenceStore {
public:
    virtual ~PreferenceStore() = default;
    virtual int getInt(std::string_view key) const = 0;
    virtual void setInt(std::string_view key, int value) = 0;
    virtual bool has(std::string_view key) const = 0;
    // Makes the pending writes durable as one transaction. Called at the end of every frame,
    // after an operation run between frames, and when the app pauses or quits.
    virtual void commit() = 0;
    // Every key with its value, pending writes included.
    virtual std::map<std::string, int> all() const = 0;
    // Whether commits reach lasting storage: false while they cannot (the save control then says
    // that progress could not be saved instead of that it was).
    virtual bool canSave() const { return true; }
};

// For unit tests: nothing reaches a disk.
class MemoryPreferenceStore : public PreferenceStore {
public:
    int getInt(std::string_view key) const override {
        auto it = _values.find(key);
        return it == _values.end() ? 0 : it->second;
    }
    void setInt(std::string_view key, int value) override { _values[std::string(key)] = value; }
    bool has(std::string_view key) const override { return _values.find(key) != _values.end(); }
    void commit() override { ++commits; }
    std::map<std::string, int> all() const override { return {_values.begin(), _values.end()}; }
    bool canSave() const override { return savable; }
    int commits = 0;
    bool savable = true;

private:
    std::map<std::string, int, std::less<>> _values;
};

}  // namespace vorn::platform
