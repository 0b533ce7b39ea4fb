/*
 * From empty the picture needs about 317 frames to reach 0.95, and in that same frame jumps to 1.
 */
#include "game/interface/FillImageScript.h"

namespace vorn::game {

void FillImageScript::onFrame() {
    engine::Image& picture = image.required();
    picture.setFillAmount(picture.fillAmount + kStep);
    if (picture.fillAmount >= kSnapFull) picture.setFillAmount(1);
}

void FillImageScript::reflect(engine::ClassBuilder<FillImageScript>& c) { c.field("image", &FillImageScript::image); }

}  // namespace vorn::game
