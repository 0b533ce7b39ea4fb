#pragma once

#include <string>

#include "engine/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Rect.h"
#include "engine/ui/Text.h"

// Building blocks of the panels the frontends draw over the game (share sheet, adverts,
// consent): plain engine objects, so they draw, take taps and show in dumps like the game's own.
namespace vorn::frontends::panel {

// A coloured rectangle centred at `at` in its parent.
inline engine::GameObject& box(engine::GameObject& parent, const char* name, engine::Vec3 at, engine::Vec2 size,
                               engine::Color color) {
    engine::GameObject& o = parent.createChild(name);
    o.setLocalPosition(at);
    o.addComponent<engine::Rect>().size = size;
    o.addComponent<engine::Image>().color = color;
    return o;
}

inline engine::Text& label(engine::GameObject& parent, const char* name, engine::Vec3 at, engine::Vec2 size,
                           const std::string& text, int fontSize, engine::Color color = {1, 1, 1, 1}) {
    engine::GameObject& o = parent.createChild(name);
    o.setLocalPosition(at);
    o.addComponent<engine::Rect>().size = size;
    engine::Text& t = o.addComponent<engine::Text>();
    t.text = text;
    t.fontSize = fontSize;
    t.color = color;
    return t;
}

// Makes `button` call `op` of the `cls` script on `target` when tapped.
inline void bind(engine::GameObject& button, engine::GameObject& target, const engine::ClassInfo& cls, const char* op) {
    button.addComponent<engine::Button>().onTap.push_back(
        {engine::Handle<engine::GameObject>(&target), &cls, cls.findOperation(op), target.path() + ", " + cls.name() + ", " + op});
}

}  // namespace vorn::frontends::panel
