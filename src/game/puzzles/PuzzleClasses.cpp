/*
 * Registers the room's five dial locks, then its four panel sequences, with the engine registry,
 * folding one add call over each type list.
 */
#include "engine/ClassBuilder.h"
#include "game/puzzles/VornAmimes.h"
#include "game/puzzles/VornboxAnswers.h"

namespace vorn::game {

namespace {

template <class... T>
void addAll(engine::Registry& r) {
    (r.add<T>(), ...);
}

}  // namespace

void registerPuzzleClasses(engine::Registry& r) {
    addAll<Vornbox1Answer, Vornbox2Answer, Vornbox3Answer, Vornbox4Answer, Vornbox5Answer>(r);
    addAll<VornAmime1, VornAmime2, VornAmime3, VornAmime4>(r);
}

}  // namespace vorn::game
