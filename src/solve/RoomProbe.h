#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Handle.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "frontends/script/ScriptApp.h"
#include "game/room/Positions.h"
#include "game/puzzles/DialLock.h"

namespace vorn::game {
class MovesVorn;
}

namespace vorn::solve {

// What the strips show: a view (1..210) and a close-up place (-1: none).
struct Screen {
    int view = 0;
    int closeUp = -1;
    bool operator==(const Screen&) const = default;
    auto operator<=>(const Screen&) const = default;
};

using Flags = std::vector<bool>;

// The room's state as the engine holds it between moves (nothing timed pending): the flags,
// every object's own switch and position, every picture, and the dials. Kept as the
// difference from the room as it starts, since most of the room never changes.
struct Snapshot {
    Flags flags;
    std::vector<std::pair<std::uint32_t, std::pair<bool, engine::Vec3>>> objects;
    std::vector<std::pair<std::uint32_t, std::string>> pictures;
    std::vector<std::vector<int>> dials;  // per lock, per dial: its value
    std::size_t bytes() const;
};

// A control a player can tap: a Button that would receive a tap at the centre of its box.
struct Control {
    std::uint32_t index;  // in the probe's object order
    engine::Vec2 point;
};

// The running room, driven as a play script drives it: taps at points on screen, frames of
// 1/60 s. Between moves it can be put back into a state it was in before.
class RoomProbe {
public:
    // `saved`: start as the title's Continue does from these progress flags, not as a new game.
    RoomProbe(const frontends::HostOptions& options, const std::string& roomScene, std::optional<Flags> saved = {});
    ~RoomProbe();

    // A fresh room: a new game's first frame, or the room that Continue makes of the save.
    void startRoom();
    // Continue from a save, which becomes the start, and every later start continues too.
    // Snapshots of one continued room apply to another; for a probe that started new games, its
    // earlier snapshots and object numbers no longer apply (the title's survivors come first).
    void continueFrom(const Flags& saved);
    static constexpr const char* kTitleScene = "vorntitle";
    bool inRoom() const;
    std::string sceneName();

    Snapshot capture();
    // The room as a player meets it, as one number: every object under the room's canvas by its
    // path, with its switch, position and picture (the strips' own positions aside, since they
    // follow the screen, and the dials' pictures, since Continue starts the dials afresh). The
    // same for a room started new and one continued, whatever their object order.
    std::uint64_t roomDigest() const;
    void restore(const Snapshot& s);
    const Snapshot& start() const { return _start; }

    Screen screen() const;
    void show(Screen s);
    Flags flags() const;
    void setFlags(const Flags& f);

    // Every control of the room's areas (the strips, the item bar) that would receive a tap now.
    std::vector<Control> controls() const;
    // What the hit test at the current screen depends on: the switches, positions and buttons
    // of the shown view and close-up and of everything off the strips.
    // The strips' part (the shown view and close-up, the windows) and the item bar's part are
    // told apart: neither covers the other on screen (checked as the room starts).
    enum class Part { Strips, Bar };
    // `fixed`: fixedSignature(part), which changes only when more than the strips does.
    std::uint64_t signature(Part part, std::uint64_t fixed) const;
    std::uint64_t fixedSignature(Part part) const;
    std::vector<Control> controls(Part part) const;
    // Whether the shown close-up hides the view under it from every tap: its picture is a tap
    // target drawn above the view strip over the whole box every view is clipped to (the layout
    // is checked as the room starts, the close-up's switches on every call). On such a screen
    // the view's controls never receive, whichever view lies under it.
    bool closeUpHidesView() const;
    // Taps at a point and runs frames until nothing timed is pending (at most `limit` seconds).
    void tap(engine::Vec2 point);
    void settle(double limit = 30);
    void frame() { _app->frame(); }

    engine::GameObject& object(std::uint32_t index) const { return *_objects.at(index); }
    std::uint32_t indexOf(const engine::GameObject& o) const;
    std::size_t objectCount() const { return _objects.size(); }
    std::string path(std::uint32_t index) const { return _objects.at(index)->path(); }
    bool onViewStrip(std::uint32_t index) const;
    bool onCloseUpStrip(std::uint32_t index) const;
    // The view or close-up place a control of a strip lies on.
    int placeOf(std::uint32_t index) const;

    const std::vector<game::DialLock*>& locks() const { return _locks; }
    // The lock whose dial or answer button this is, and which (-1: the answer), or null.
    game::DialLock* lockOf(std::uint32_t index, int& dial) const;
    int dialValue(std::size_t lock, std::size_t dial) const;
    engine::Vec2 centreOf(const engine::GameObject& o) const;
    // The object of a snapshot's picture (its number in Snapshot::pictures).
    std::uint32_t pictureObject(std::uint32_t picture) const { return indexOf(*_images.at(picture)); }
    // The slot button of item k (1..10).
    const engine::GameObject& slot(int item) const { return *_slots.at(static_cast<std::size_t>(item - 1)); }
    // Its index and tap point, worked out as the room starts: the bar never moves, and the walk
    // asks for them on every screen an item is examined or used on.
    std::uint32_t slotIndex(int item) const { return _slotIndex.at(static_cast<std::size_t>(item - 1)); }
    engine::Vec2 slotPoint(int item) const { return _slotPoint.at(static_cast<std::size_t>(item - 1)); }
    // The views shown while timed steps ran (settle), by number: a sequence's own views.
    const std::vector<bool>& viewsPassed() const { return _viewsPassed; }
    frontends::ScriptApp& app() { return *_app; }
    double time();

private:
    void collect();
    void continueRoom(const Flags& saved);
    void addToSignature(std::uint64_t& hash, std::uint32_t object) const;

    frontends::HostOptions _options;
    std::string _roomScene;
    mutable engine::Handle<game::MovesVorn> _controller;  // the room's controller inRoom() last found
    std::string _dataFolder;
    std::optional<Flags> _saved;
    std::unique_ptr<frontends::ScriptApp> _app;
    std::vector<engine::GameObject*> _objects;
    std::vector<engine::GameObject*> _images;  // objects with an Image, in object order
    std::vector<engine::Image*> _imageParts;   // their Images
    std::vector<std::uint32_t> _offStrips;     // objects under neither strip nor the bar (the strips excepted)
    std::vector<std::uint32_t> _barObjects;
    std::vector<bool> _onViewStrip;  // per object
    // Per view and close-up place, its objects (itself first), for the signature: the walk
    // works one out on every screen.
    std::vector<std::vector<std::uint32_t>> _viewObjects, _closeUpObjects;
    std::vector<engine::Button*> _buttons;     // per object, or null
    std::unordered_map<const engine::GameObject*, std::uint32_t> _index;
    bool _barApart = false;
    std::vector<bool> _closeUpCovers;  // per close-up place: its picture covers every view's box
    // For roomDigest: the objects under the canvas, each with its path's hash and whether its
    // picture counts (not a dial's).
    struct DigestPart {
        std::uint32_t object;
        std::uint64_t path;
        bool picture, position;
    };
    std::vector<DigestPart> _digestParts;
    engine::GameObject* _viewStrip = nullptr;
    engine::GameObject* _closeUpStrip = nullptr;
    engine::GameObject* _bar = nullptr;
    std::vector<engine::GameObject*> _slots;
    std::vector<std::uint32_t> _slotIndex;
    std::vector<engine::Vec2> _slotPoint;
    std::vector<bool> _viewsPassed = std::vector<bool>(game::kViewCount + 1, false);
    bool _stripsLive = false;  // the strips are the current room's (collect)
    std::vector<engine::GameObject*> _windows;
    std::vector<game::DialLock*> _locks;
    Snapshot _start;
    std::vector<bool> _startActive;
    std::vector<engine::Vec3> _startPos;
    std::vector<std::string> _startPictures;
};

}  // namespace vorn::solve
