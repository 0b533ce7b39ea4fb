/*
 * Runs a timed picture sequence from a design table. A tap or a trigger flag begins it, the
 * opening view and sound come at once, and every step is then queued by name. Each step later
 * finds its row again by index.
 */
#include "game/puzzles/PanelSequence.h"

#include "engine/OperationStopped.h"
#include "game/interface/vornAudioManager.h"
#include "game/state/FlagStore.h"

namespace vorn::game {

std::vector<int> SequenceDesign::views() const {
    std::vector<int> out;
    if (startView) out.push_back(*startView);
    // View 0 means none and is skipped; repeated views are kept.
    for (const SequenceStep& s : steps)
        if (s.view) out.push_back(s.view);
    return out;
}

std::vector<const engine::GameObject*> PanelSequence::panelObjects() {
    std::vector<const engine::GameObject*> out;
    for (const SequenceStep& step : _design.steps)
        if (step.panel)
            if (const engine::GameObject* o = panel(step.panel).get()) out.push_back(o);
    return out;
}

void PanelSequence::onFrame() {
    if (_design.startBy == SequenceStart::Trigger) begin();
}

// The guard is set before anything can stop, so a sequence never starts twice.
void PanelSequence::begin() {
    // The two starts use the flag in opposite ways: a tap needs it clear and leaves it set, a
    // trigger needs it set and clears it, so the next frame does not begin again.
    if (_design.startBy == SequenceStart::Tap) {
        if (progressFlag(_design.flag)) return;
        progressFlag(_design.flag) = true;
    } else {
        if (!progressFlag(_design.flag)) return;
        progressFlag(_design.flag) = false;
    }
    if (_design.startView) showView(*_design.startView);
    if (_design.startSound) playSoundEffect(*_design.startSound);
    // Delays are not added up: steps at 1 and 3 seconds run 2 seconds apart.
    for (std::size_t i = 0; i < _design.steps.size(); ++i) invoke(stepName(i), _design.steps[i].seconds);
}

void PanelSequence::runStep(std::size_t index) {
    const SequenceStep& step = engine::at(_design.steps, static_cast<long long>(index));
    if (step.panel) panel(step.panel).required().setActive(false);
    if (step.sound) playSoundEffect(*step.sound);
    if (step.view) showView(step.view);
}

void PanelSequence::showView(int view) { PanelRooms.required().setLocalPosition(viewPosition(view)); }

}  // namespace vorn::game
