#pragma once

#include <memory>
#include <string>
#include <utility>

#include "engine/Engine.h"
#include "engine/Handle.h"
#include "engine/OperationStopped.h"
#include "platform/Services.h"

namespace vorn::game {

// The two SDKs, fetched at each use; without one the calling operation stops.
inline platform::AdsService& adsService() {
    if (platform::AdsService* ads = platform::services().ads) return *ads;
    throw engine::OperationStopped("no mobile ads service");
}
inline platform::ConsentService& consentService() {
    if (platform::ConsentService* consent = platform::services().consent) return *consent;
    throw engine::OperationStopped("no consent service");
}

// A completion or event handler of `script`: runs `fn(script, args...)` under the failure rule
// (a stop is logged as "<Class>.<what> on <path> stopped: …"), and only while the script lives.
template <class T, class F>
auto whileAlive(T& script, std::string what, F fn) {
    return [handle = engine::Handle<T>(&script), what = std::move(what), fn = std::move(fn)](auto&&... args) {
        T* self = handle.get();
        if (!self) return;
        self->engine().guarded(self, what, [&] { fn(*self, args...); });
    };
}

// The held advert, or a stop when there is none.
template <class A>
A& held(const std::shared_ptr<A>& advert) {
    if (!advert) throw engine::OperationStopped("no advert is held");
    return *advert;
}

}  // namespace vorn::game
