#include "game/puzzles/DialLock.h"

#include <algorithm>

#include "engine/OperationStopped.h"
#include "engine/ui/Image.h"
#include "game/interface/SoundEffects.h"
#include "game/interface/vornAudioManager.h"
#include "game/room/Positions.h"
#include "game/state/FlagStore.h"

namespace vorn::game {

namespace {

std::vector<int> startValues(const DialLockDesign& design) {
    std::vector<int> values;
    for (const Dial& d : design.dials) values.push_back(d.start);
    return values;
}

}  // namespace

std::size_t DialLockDesign::pictureCount() const {
    int highest = 0;
    for (const Dial& d : dials) highest = std::max(highest, d.highest);
    return static_cast<std::size_t>(highest) + 1;
}

// Start values from creation on, not from the start step: a tap queued while the room loads
// reaches the dials before that step, and must not turn a dial from 0 (outside the runs of
// Vornbox5Answer's second and third dials) nor be undone by it.
DialLock::DialLock(const DialLockDesign& design)
    : boxButton(design.dials.size()), boxPicture(design.pictureCount()), _design(design), buttonNumber(startValues(design)) {}

void DialLock::pushButton(int dial) {
    playSoundEffect(kDialSound);
    advanceDial(dial);
}

void DialLock::advanceDial(int dial) {
    const Dial& d = engine::at(_design.dials, dial);
    int& value = engine::at(buttonNumber, dial);
    value += 1;
    if (value > d.highest) value = d.lowest;
    engine::GameObject& button = engine::at(boxButton, dial).required();
    auto* image = button.getComponent<engine::Image>();
    if (!image) throw engine::OperationStopped("dial button " + button.path() + " has no Image");
    image->picture = engine::at(boxPicture, value);
}

bool DialLock::dialsRight() const {
    for (std::size_t k = 0; k < _design.dials.size(); ++k)
        if (buttonNumber[k] != _design.dials[k].answer) return false;
    return true;
}

// The required flag is read only once the dials are right.
void DialLock::AnswerButton() {
    if (!dialsRight() || (_design.requiredFlag && !progressFlag(*_design.requiredFlag))) {
        playSoundEffect(kFailureSound);
        return;
    }
    if (_design.successFlag) progressFlag(*_design.successFlag) = true;
    playSoundEffect(kSuccessSound);
    showSuccessView();
}

void DialLock::showSuccessView() { PanelRooms.required().setLocalPosition(viewPosition(_design.successView)); }

}  // namespace vorn::game
