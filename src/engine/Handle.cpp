/*
 * Gives each object its id and liveness slot, and clears the slot on destruction.
 */
#include "Handle.h"

namespace vorn::engine {

namespace {
ObjectId nextId = 1;
}

EngineObject::EngineObject() : _id(nextId++), _token(std::make_shared<EngineObject*>(this)) {}

EngineObject::~EngineObject() { *_token = nullptr; }

}  // namespace vorn::engine
