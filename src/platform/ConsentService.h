#pragma once

#include <functional>
#include <optional>
#include <string>

namespace vorn::platform {

// The user-consent SDK as the game uses it. Completions are called on the thread that runs the
// scene objects, at the frame's completion point (docs/frame.md), exactly once each.

// An error of the consent update or the form; `message` is the SDK's own text for it.
struct FormError {
    int code = 0;
    std::string message;
};

struct ConsentRequestParameters {
    bool tagForUnderAgeOfConsent = false;
};

using ConsentCompletion = std::function<void(std::optional<FormError>)>;

class ConsentService {
public:
    virtual ~ConsentService() = default;
    // Finds out whether the player must be asked.
    virtual void update(const ConsentRequestParameters& parameters, ConsentCompletion completion) = 0;
    // Shows the form only when the stored consent state needs it; the completion follows the
    // player's answer, or comes at once when no form is needed.
    virtual void loadAndShowConsentFormIfRequired(ConsentCompletion completion) = 0;
    // Whether the consent state allows advert requests.
    virtual bool canRequestAds() const = 0;
};

}  // namespace vorn::platform
