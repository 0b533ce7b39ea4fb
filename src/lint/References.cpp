/*
 * Checks the names and links that the game's own classes depend on at run time. checkReferences
 * visits the live components of each object and passes each one to the checks below, which compare
 * its class with two tables or cast it to the type whose fields they read. The tables restate what
 * the game's code does and are not derived from it, so a class that loads another scene or looks
 * up another object needs a new row here. No check changes the scene; findings go to the
 * ProblemList.
 */
#include "lint/References.h"

#include <algorithm>
#include <string>
#include <string_view>

#include "engine/ui/Image.h"
#include "game/interface/NowNetwork.h"
#include "game/interface/Tenmetsu.h"
#include "game/interface/TitleDaiarogu.h"
#include "game/interface/nowload.h"
#include "game/interface/vornAudioManager.h"
#include "game/puzzles/DialLock.h"
#include "game/room/MovesVorn.h"
#include "game/screens/SceneFlow.h"
#include "game/screens/ScreenFader.h"

namespace vorn::lint {

namespace {

using engine::GameObject;

// The scenes each class loads by name (in SceneFlow.cpp, MovesVorn.h, TitleDaiarogu.cpp).
struct LoadsScene {
    std::string_view cls;
    const char* scene;
};

// A class has one row for each scene it loads, so MovesVorn has two, and the loop that reads the
// table goes on after a match.
constexpr LoadsScene kScenesLoaded[] = {
    {game::IniMove::kClassName, "splash"},
    {game::splashMove::kClassName, "vorntitle"},
    {game::MovesTitleVorn::kClassName, "vornroom1"},
    {game::MovesVorn::kClassName, "vornending1"},
    {game::MovesVorn::kClassName, "vornending2"},
    {game::MoveEndVorn::kClassName, "vorntitle"},
    {game::TitleDaiarogu::kClassName, "vorntitle"},
};

// Objects the classes look up by name at run time.
struct FindsObject {
    std::string_view cls;
    const char* object;
    bool needsImage;      // its picture is switched
    bool activeAtStart;   // looked up once, before the first frame, among active objects
};

// The two flags are needsImage and activeAtStart, in that order. The blinking objects need an
// Image but may start hidden; the loading object must be active but needs no Image.
constexpr FindsObject kObjectsFound[] = {
    {game::Tenmetsu::kClassName, game::Tenmetsu::kBlinkingObject, true, false},
    {game::NowNetwork::kClassName, game::NowNetwork::kBlinkingObject, true, false},
    {game::nowload::kClassName, game::nowload::kLoadingObject, false, true},
};

// An object counts as active only if it and all its parents are: one that is switched on under a
// hidden parent is still hidden.
bool activeInScene(const GameObject& object) {
    for (const GameObject* o = &object; o; o = o->parent())
        if (!o->activeSelf()) return false;
    return true;
}

void checkScenesLoaded(const LintScene& scene, const content::ContentFolder& content, const GameObject& o, const engine::Component& c,
                       ProblemList& problems) {
    for (const LoadsScene& l : kScenesLoaded) {
        if (c.className() != l.cls) continue;
        if (!content.hasScene(l.scene))
            scene.report(problems, o,
                         std::string(l.cls) + " loads the scene \"" + l.scene + "\", which is not in " + content.path() + "/scenes");
    }
}

// Reports at most one problem for each matching row, the most basic first: no such object, then no
// Image, then hidden at the start.
void checkObjectsFound(const LintScene& scene, const GameObject& o, const engine::Component& c, ProblemList& problems) {
    for (const FindsObject& f : kObjectsFound) {
        if (c.className() != f.cls) continue;
        // Several objects may share the name. The Image is looked for on the first in file order,
        // while for activity it is enough that one of them is active.
        std::vector<const GameObject*> named;
        for (const GameObject* x : scene.objects())
            if (x->name() == f.object) named.push_back(x);
        const std::string what = std::string(f.cls) + " looks for an object named \"" + f.object + "\"";
        if (named.empty()) {
            scene.report(problems, o, what + "; there is none in this scene");
        } else if (f.needsImage && !named.front()->getComponent<engine::Image>()) {
            scene.report(problems, o, what + " to switch its picture; " + named.front()->path() + " has no Image");
        } else if (f.activeAtStart && std::none_of(named.begin(), named.end(), [](auto* x) { return activeInScene(*x); })) {
            scene.report(problems, o, what + " when the scene starts; " + named.front()->path() + " is hidden then");
        }
    }
}

void checkFaderOverlay(const LintScene& scene, const GameObject& o, const game::ScreenFader& fader, ProblemList& problems) {
    const engine::Image* overlay = fader.overlay.get();
    // The rest of the method follows the overlay's parents, so it has to stop here when there is
    // none.
    if (!overlay) {
        scene.report(problems, o, std::string(game::ScreenFader::kClassName) + ".overlay is not set; a transition would stop at its first step");
        return;
    }
    // Climbs to the topmost parent, then climbs from the overlay to see whether it meets the same
    // object. The second climb starts at the overlay's own object, so an overlay on the root
    // itself passes.
    const GameObject* root = &o;
    while (root->parent()) root = root->parent();
    for (const GameObject* x = &overlay->object(); x; x = x->parent())
        if (x == root) return;
    scene.report(problems, o,
                 std::string(game::ScreenFader::kClassName) + ".overlay " + overlay->object().path() + " is not under the fader's root " + root->path() +
                     ", so it is gone after the first scene load");
}

// Entries are reported by index, counted from 0. An empty entry names no asset and is skipped, so
// a table may have gaps.
void checkAssetFields(const LintScene& scene, const content::ContentFolder& content, bool checkPictures, const GameObject& o,
                      const engine::Component& c, ProblemList& problems) {
    if (const auto* audio = dynamic_cast<const game::vornAudioManager*>(&c)) {
        for (std::size_t i = 0; i < audio->clip.size(); ++i)
            if (!audio->clip[i].empty() && !content.hasSound(audio->clip[i]))
                scene.report(problems, o, std::string(game::vornAudioManager::kClassName) + ".clip[" + std::to_string(i) + "]: no sound named \"" + audio->clip[i] + "\"");
    }
    // Only the pictures depend on checkPictures; the sound table above is checked either way.
    if (const auto* lock = dynamic_cast<const game::DialLock*>(&c); lock && checkPictures) {
        for (std::size_t i = 0; i < lock->boxPicture.size(); ++i)
            if (!lock->boxPicture[i].empty() && !content.hasPicture(lock->boxPicture[i]))
                scene.report(problems, o,
                             std::string(c.className()) + ".boxPicture[" + std::to_string(i) + "]: no picture named \"" +
                                 lock->boxPicture[i] + "\"");
    }
}

}  // namespace

void checkReferences(const LintScene& scene, const content::ContentFolder& content, bool checkPictures, ProblemList& problems) {
    for (const GameObject* o : scene.objects()) {
        for (auto& c : o->components()) {
            // A destroyed component can stay in its object's list, and its references no longer
            // matter.
            if (c->isDestroyed()) continue;
            checkScenesLoaded(scene, content, *o, *c, problems);
            checkObjectsFound(scene, *o, *c, problems);
            if (const auto* fader = dynamic_cast<const game::ScreenFader*>(c.get())) checkFaderOverlay(scene, *o, *fader, problems);
            checkAssetFields(scene, content, checkPictures, *o, *c, problems);
        }
    }
}

}  // namespace vorn::lint
