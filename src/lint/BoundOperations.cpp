#include "lint/BoundOperations.h"

#include <set>
#include <utility>

#include "engine/Registry.h"
#include "engine/ui/Button.h"

namespace vorn::lint {

namespace {

// A class or operation name, or a prefix of one ending in '*'.
bool matches(std::string_view pattern, std::string_view name) {
    if (!pattern.empty() && pattern.back() == '*') return name.substr(0, pattern.size() - 1) == pattern.substr(0, pattern.size() - 1);
    return pattern == name;
}

struct NotForControls {
    const char* cls;
    const char* op;
};

constexpr NotForControls kCalledByTheGame[] = {
    // Views and close-ups: the room's reachability check covers them, and many views are shown
    // only by handlers, dial locks and sequences, never by an operation of their own.
    {"MovesVorn", "STAGE*"},
    {"MovesVorn", "ITEM*"},
    {"MoveAboutItemsVorn", "ITEM*"},
    // The original's start hook under its own name; it does nothing.
    {"MovesVorn", "Start"},
    // Rules applied every frame by the class itself.
    {"ItemIconVorn", "ITEM*"},
    {"ImageDelVorn", "Del*"},
    // Scheduled by name: the steps of a sequence, the start-up's, splash's and title's timers,
    // the capture after the share menu has slid away, the resume advert's show and cover.
    {"VornAmime*", "mo*"},
    {"IniMove", "Go2"},
    {"splashMove", "Go1"},
    {"MovesTitleVorn", "KESHI"},
    {"Share", "SSS"},
    {"AdmobBG", "insute"},
    {"AdmobBG", "insuteoff"},
    // The adverts ask for their next advert themselves, when created and after each one.
    {"AdmobBG", "LoadInterstitialAd"},
    {"AdmobOP", "LoadInterstitialAd"},
    // A sequence's own view operations; the sequence shows them itself.
    {"VornAmime*", "STAGE*"},
    // The flag stores are survivors with no controls: the title resets the progress flags
    // from code, and nothing resets the ad-state flags.
    {"vornFlagManager", "ResetFlags"},
    {"GdManager", "ResetFlags"},
    // A banner shows itself when its advert arrives, and a hidden one is released, so a show
    // finds nothing until the next request (at the next resume): no control needs it.
    {"AdmobHeader", "HeaderShow"},
    {"AdmobFooter", "FooterShow"},
};

bool calledByTheGame(std::string_view cls, std::string_view op) {
    for (const NotForControls& n : kCalledByTheGame)
        if (matches(n.cls, cls) && matches(n.op, op)) return true;
    return false;
}

}  // namespace

void checkBoundOperations(const LintScene& scene, ProblemList& problems) {
    // What the controls call: the component each binding reaches, with the operation's name.
    std::set<std::pair<const engine::Component*, std::string>> bound;
    for (engine::GameObject* o : scene.objects()) {
        for (engine::Button* button : componentsOf<engine::Button>(*o)) {
            for (const engine::Binding& b : button->onTap) {
                engine::GameObject* target = b.target.get();
                if (!target || !b.cls || !b.op) continue;
                if (const engine::Component* c = target->getComponent(*b.cls)) bound.emplace(c, b.op->name);
            }
        }
    }

    for (engine::GameObject* o : scene.objects()) {
        for (auto& c : o->components()) {
            if (c->isDestroyed() || !scene.isGameClass(*c)) continue;
            const engine::ClassInfo& info = *c->classInfo();
            std::set<std::string> seen;
            for (const std::string& op : info.operationNames()) {
                if (!seen.insert(op).second) continue;
                const engine::OperationInfo* opInfo = info.findOperation(op);
                // Operations with an argument are for play scripts and tools; no control can bind them.
                if (!opInfo || opInfo->arg != engine::ArgKind::None) continue;
                if (calledByTheGame(info.name(), op) || bound.count({c.get(), op})) continue;
                scene.report(problems, *o, info.name() + "." + op + " is bound to no control");
            }
        }
    }
}

}  // namespace vorn::lint
