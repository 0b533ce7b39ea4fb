#pragma once

#include <string>
#include <vector>

#include "../ClassBuilder.h"
#include "../Component.h"
#include "../Math.h"

namespace vorn::engine {

// One bound operation: written in scene files as "object path, Class, Operation".
struct Binding {
    Handle<GameObject> target;
    const ClassInfo* cls = nullptr;
    const OperationInfo* op = nullptr;
    std::string text;  // as written, for messages and dumps
};

template <>
struct FieldCodec<Binding> {
    static std::string typeName() { return "\"object path, Class, Operation\""; }
    static bool read(const nlohmann::json& j, Binding& out, FieldContext& ctx);
    static nlohmann::json write(const Binding& b) { return b.text; }
};

// Runs its bound operations in order when a tap lands on it (or on a tap target below it).
// A tap is one instant, so the pressed look (set by the content) stays for pressedSeconds of
// real time after it: the image on the button's own object is drawn with pressedColor (when
// its alpha is above 0) and pressedPicture (when given) instead of its own.
class Button : public Component {
public:
    bool interactable = true;
    std::vector<Binding> onTap;
    Color pressedColor{0, 0, 0, 0};
    std::string pressedPicture;
    float pressedSeconds = 0.2f;

    // Runs the bindings in order; the first one that stops ends the tap (logged by the caller).
    // A binding whose target object or component is gone is skipped.
    void press();
    // The tap router marks the moment of the tap in unscaled time, before the bindings run.
    void markPressed(double now) { _pressedAt = now; }
    bool showsPressed(double now) const {
        return hasPressedLook() && _pressedAt >= 0 && now >= _pressedAt && now < _pressedAt + pressedSeconds;
    }
    bool hasPressedLook() const { return pressedColor.a > 0 || !pressedPicture.empty(); }

    static void reflect(ClassBuilder<Button>& c) {
        c.field("interactable", &Button::interactable)
            .field("onTap", &Button::onTap)
            .field("pressedColor", &Button::pressedColor)
            .asset("pressedPicture", &Button::pressedPicture, AssetKind::Picture)
            .field("pressedSeconds", &Button::pressedSeconds);
    }

private:
    double _pressedAt = -1;
};

}  // namespace vorn::engine
