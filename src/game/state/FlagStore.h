#pragma once

#include <string_view>
#include <vector>

#include "engine/ClassBuilder.h"
#include "game/state/SceneSingleton.h"

namespace vorn::game {

// A table of booleans that outlives scene loads and exists once.
template <class T>
class FlagStore : public SceneSingleton<T> {
public:
    std::vector<bool> flags;
    static constexpr std::string_view kFlagsField = "flags";

    // Every flag false; the table keeps its length.
    void ResetFlags() { flags.assign(flags.size(), false); }

    void onCreated() override { this->keepOrRemove(true); }

protected:
    // The title resets the progress flags from code; nothing resets the ad-state flags.
    static void reflectStore(engine::ClassBuilder<T>& c) {
        c.field(std::string(kFlagsField), &T::flags).op("ResetFlags", &T::ResetFlags).calledByGameCode();
    }
};

// The progress flags: 256 of them, all false at creation (state/Flags.h says what each means).
class vornFlagManager : public FlagStore<vornFlagManager> {
public:
    static constexpr std::string_view kClassName = "vornFlagManager";

    static constexpr std::size_t kCount = 256;
    vornFlagManager() { flags.assign(kCount, false); }
    static void reflect(engine::ClassBuilder<vornFlagManager>& c) { reflectStore(c); }
};

// The ad-state flags; their number is scene content (at least 3).
class GdManager : public FlagStore<GdManager> {
public:
    static constexpr std::string_view kClassName = "GdManager";

    static constexpr std::size_t kCount = 3;
    GdManager() { flags.assign(kCount, false); }
    static void reflect(engine::ClassBuilder<GdManager>& c) { reflectStore(c); }
};

// Progress flag n of the shared store, or a stop (the store is missing, or n is outside it).
inline std::vector<bool>::reference progressFlag(int n) { return engine::at(vornFlagManager::Require().flags, n); }
inline std::vector<bool>::reference adFlag(int n) { return engine::at(GdManager::Require().flags, n); }

}  // namespace vorn::game
