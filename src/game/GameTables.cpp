/*
 * Turns the registered classes and the room's constant tables into one JSON object. gameTablesText
 * fills a fresh registry, engine classes first and then the game's, and hands it to describeGame,
 * which describes each class by name and then the room. The room part reads the static tables and
 * the registry alike, so ImageDelVorn must be registered before describeGame runs, or it throws.
 */
#include "game/GameTables.h"

#include <stdexcept>

#include "engine/ClassBuilder.h"
#include "engine/Engine.h"
#include "game/Game.h"
#include "game/puzzles/VornAmimes.h"
#include "game/puzzles/VornboxAnswers.h"
#include "game/room/HandlerSteps.h"
#include "game/room/ImageDelVorn.h"
#include "game/room/Positions.h"
#include "game/state/Flags.h"

namespace vorn::game {

namespace {

using nlohmann::json;

// The switch has no default, so a compiler that warns of unhandled enumerators can point at a
// newly added kind; "?" is what such a kind would print.
const char* argKindName(engine::ArgKind kind) {
    switch (kind) {
        case engine::ArgKind::None: return "none";
        case engine::ArgKind::Int: return "int";
        case engine::ArgKind::Float: return "float";
        case engine::ArgKind::Bool: return "bool";
        case engine::ArgKind::String: return "string";
    }
    return "?";
}

const char* reachName(engine::Reach reach) {
    switch (reach) {
        case engine::Reach::Control: return "control";
        case engine::Reach::Scheduled: return "scheduled";
        case engine::Reach::GameCode: return "game code";
        case engine::Reach::OnItsOwn: return "on its own";
        case engine::Reach::Family: return "family";
    }
    return "?";
}

// A class as scene files and bindings see it: its own fields and operations and its bases'.
json describeClass(const engine::ClassInfo& info) {
    json fields = json::object(), operations = json::object(), reached = json::object();
    // The first entry of a name wins, so a repeated field name keeps the type name that allFields
    // lists first.
    for (const engine::FieldInfo* f : info.allFields())
        if (!fields.contains(f->name)) fields[f->name] = f->typeName;
    for (const std::string& name : info.operationNames()) {
        // A repeated name is described once, by whichever operation findOperation picks for it.
        if (operations.contains(name)) continue;
        const engine::OperationInfo* op = info.findOperation(name);
        operations[name] = argKindName(op->arg);
        // How the operations no control need bind are reached (the lint reads the same marks).
        if (op->reach != engine::Reach::Control) reached[name] = reachName(op->reach);
    }
    json out = {{"fields", fields}, {"operations", operations}};
    // Both keys are left out when there is nothing to say: a missing "reachedBy" means that every
    // operation is marked as reached by a control, a missing "base" that the class has none.
    if (!reached.empty()) out["reachedBy"] = reached;
    if (info.base()) out["base"] = info.base()->name();
    return out;
}

// Needs only a static design() and kClassName of the lock class, so no lock is created.
template <class Lock>
json describeLock() {
    const DialLockDesign& d = Lock::design();
    json dials = json::array();
    for (const Dial& dial : d.dials)
        dials.push_back({{"button", dial.button}, {"lowest", dial.lowest}, {"highest", dial.highest}, {"start", dial.start}});
    return {{"class", Lock::kClassName}, {"dials", dials}, {"pictureCount", d.pictureCount()}};
}

// "startsOnTap" reduces startBy to yes or no: any start other than a tap gives false.
template <class Sequence>
json describeSequence() {
    return {{"class", Sequence::kClassName},
            {"panelCount", Sequence::kPanelCount},
            {"startsOnTap", Sequence::design().startBy == SequenceStart::Tap}};
}

// Keeps the rows' order, which the JSON array preserves.
json handlerNames(const std::vector<HandlerRow>& rows) {
    json out = json::array();
    for (const HandlerRow& row : rows) out.push_back(std::string(row.name));
    return out;
}

json describeRoom(const engine::Registry& registry) {
    json views = json::array();
    for (int v = 1; v <= kViewCount; ++v) views.push_back(viewOperationName(v));
    // In strip order: close-up k is the k-th name.
    json closeUps = json::array();
    // Items count from 1 but the table is indexed from 0, hence item - 1. If the table began 2, 1,
    // the names would be those of (1, 1), (1, 2), (2, 1), and close-up 3 would be the first of
    // item 2.
    for (int item = 1; item <= flag::kItemCount; ++item)
        for (int n = 1; n <= kCloseUpsPerItem[static_cast<std::size_t>(item - 1)]; ++n)
            closeUps.push_back(closeUpOperationName(item, n));
    // The total and the per-item counts are separate constants; if they disagreed, strip positions
    // worked out from the one would not match names listed from the other.
    if (closeUps.size() != static_cast<std::size_t>(kCloseUpCount)) throw std::logic_error("close-up count and table differ");

    // Every field of ImageDelVorn is one of its pictures, Kesi1 … KesiN.
    const engine::ClassInfo* pictures = registry.find<ImageDelVorn>();
    if (!pictures) throw std::logic_error("ImageDelVorn is not registered");

    // The casts write the pitch and the closed position as whole numbers, dropping any fraction.
    return {
        {"views", {{"count", kViewCount}, {"operations", views}, {"stripPitch", static_cast<int>(kStripPitch)}}},
        {"closeUps",
         {{"count", kCloseUpCount}, {"operations", closeUps}, {"stripPitch", static_cast<int>(kStripPitch)},
          {"closedX", static_cast<int>(kNoCloseUpX)}}},
        {"itemCount", flag::kItemCount},
        {"handlers",
         {{"navigation", handlerNames(navigationHandlers())},
          {"pickup", handlerNames(pickupHandlers())},
          {"use", handlerNames(useHandlers())}}},
        {"locks",
         json::array({describeLock<Vornbox1Answer>(), describeLock<Vornbox2Answer>(), describeLock<Vornbox3Answer>(),
                      describeLock<Vornbox4Answer>(), describeLock<Vornbox5Answer>()})},
        {"sequences", json::array({describeSequence<VornAmime1>(), describeSequence<VornAmime2>(),
                                   describeSequence<VornAmime3>(), describeSequence<VornAmime4>()})},
        {"progressPictures", {{"count", pictures->allFields().size()}, {"shownByProgress", ImageDelVorn::picturesShown()}}},
    };
}

}  // namespace

json describeGame(const engine::Registry& registry) {
    json classes = json::object();
    // The names come from the same registry, so find is dereferenced without a check.
    for (const std::string& name : registry.classNames()) classes[name] = describeClass(*registry.find(name));
    return {{"classes", classes}, {"room", describeRoom(registry)}};
}

// The default object type of nlohmann::json keeps its keys sorted, so the order in which classes
// are registered does not change the order of "classes" in the text.
std::string gameTablesText() {
    engine::Registry registry;
    engine::registerEngineClasses(registry);
    registerGameClasses(registry);
    return describeGame(registry).dump(2) + "\n";
}

}  // namespace vorn::game
