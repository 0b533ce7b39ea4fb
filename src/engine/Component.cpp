/*
 * Defines the Component accessors that need complete GameObject and ClassInfo types, which the
 * header only forward-declares.
 */
#include "Component.h"

#include "GameObject.h"
#include "Registry.h"

namespace vorn::engine {

Engine& Component::engine() const { return _object->engine(); }

std::string_view Component::className() const { return _class ? std::string_view(_class->name()) : "?"; }

}  // namespace vorn::engine
