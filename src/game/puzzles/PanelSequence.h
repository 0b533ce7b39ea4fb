#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "engine/ClassBuilder.h"
#include "engine/GameObject.h"
#include "engine/OperationStopped.h"
#include "engine/Script.h"
#include "game/room/Positions.h"

namespace vorn::game {

// A timed step of a sequence: at `seconds` after the start it hides PANEL<panel> (0: none),
// then plays `sound`, then shows `view` (0: none).
struct SequenceStep {
    double seconds;
    int panel = 0;
    std::optional<int> sound;
    int view = 0;
};

constexpr SequenceStep hidePanel(double seconds, int panel) { return {seconds, panel, {}, 0}; }
constexpr SequenceStep hidePanelThenSound(double seconds, int panel, int sound) { return {seconds, panel, sound, 0}; }
constexpr SequenceStep endView(double seconds, int view) { return {seconds, 0, {}, view}; }

enum class SequenceStart {
    Tap,      // Anime1, once per game: `flag` is the guard, set at the start
    Trigger,  // every frame: `flag` is the trigger, cleared when taken
};

struct SequenceDesign {
    SequenceStart startBy;
    int flag;
    std::optional<int> startView;
    std::optional<int> startSound;
    std::vector<SequenceStep> steps;  // mo1, mo2, … in this order

    // The views it shows, for its STAGE… operations: the start view first.
    std::vector<int> views() const;
};

// A stop-motion sequence of scene pictures: at its start it shows the start view and plays
// the start sound, and schedules every step by name (mo1, mo2, …) with its delay counted
// from the start. Nothing blocks input meanwhile; the end view is shown whatever is on screen.
class PanelSequence : public engine::Script {
public:
    engine::Handle<engine::GameObject> PanelRooms;  // the view strip

    void onFrame() override;

    // The sequence's row of the table, for tools that read the content (the content lint).
    const SequenceDesign& sequenceDesign() const { return _design; }
    // The panels its steps hide, for the solver (what may cover a control of their view).
    std::vector<const engine::GameObject*> panelObjects();

protected:
    explicit PanelSequence(const SequenceDesign& design) : _design(design) {}
    // PANEL<number>, from 1.
    virtual engine::Handle<engine::GameObject>& panel(int number) = 0;

    // Anime1 (tap sequences), mo1…, STAGE… of the views shown.
    template <class Self>
    static void reflectOperations(engine::ClassBuilder<Self>& c) {
        const SequenceDesign& d = Self::design();
        if (d.startBy == SequenceStart::Tap) c.op("Anime1", [](Self& s) { static_cast<PanelSequence&>(s).begin(); });
        for (std::size_t i = 0; i < d.steps.size(); ++i)
            c.op(stepName(i), [i](Self& s) { static_cast<PanelSequence&>(s).runStep(i); }).scheduled();
        // The sequence shows its views itself.
        for (int v : d.views())
            c.op(viewOperationName(v), [v](Self& s) { static_cast<PanelSequence&>(s).showView(v); }).inFamily();
    }

private:
    static std::string stepName(std::size_t index) { return "mo" + std::to_string(index + 1); }
    void begin();
    void runStep(std::size_t index);
    void showView(int view);

    const SequenceDesign& _design;
};

// A sequence with the fields PanelRooms, PANEL1 … PANEL<PanelCount> and the table Self::design().
template <class Self, std::size_t PanelCount>
class PanelSequenceOf : public PanelSequence {
public:
    static constexpr std::size_t kPanelCount = PanelCount;
    std::array<engine::Handle<engine::GameObject>, PanelCount> panels;  // fields PANEL1 …

    PanelSequenceOf() : PanelSequence(Self::design()) {}

    static void reflect(engine::ClassBuilder<Self>& c) {
        c.field("PanelRooms", &Self::PanelRooms).fields("PANEL", &Self::panels);
        reflectOperations(c);
    }

protected:
    engine::Handle<engine::GameObject>& panel(int number) override { return engine::at(panels, number - 1); }
};

}  // namespace vorn::game
