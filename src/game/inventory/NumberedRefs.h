#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <utility>

#include "engine/ClassBuilder.h"
#include "engine/GameObject.h"
#include "engine/OperationStopped.h"

namespace vorn::game {

// One member of a family of numbered object references. Each member is a base class of its
// own so that the class builder gets a separate member pointer for every field name.
template <class Family, std::size_t I>
struct NumberedRef {
    engine::Handle<engine::GameObject> ref;
};

template <class Family, class Indices>
class NumberedRefsOf;

template <class Family, std::size_t... I>
class NumberedRefsOf<Family, std::index_sequence<I...>> : public NumberedRef<Family, I>... {
public:
    static constexpr std::size_t kRefCount = sizeof...(I);

    // Reference `index` (from 0); an index outside the family stops the operation.
    engine::Handle<engine::GameObject>& ref(int index) { return this->*engine::at(kMembers, index); }
    const engine::Handle<engine::GameObject>& ref(int index) const { return this->*engine::at(kMembers, index); }

    // Registers the references as scene fields, in index order, reference i named nameOf(i).
    template <class T, class NameOf>
    static void reflectRefs(engine::ClassBuilder<T>& c, NameOf nameOf) {
        (static_cast<void>(c.field(nameOf(I), &NumberedRef<Family, I>::ref)), ...);
    }

private:
    using Member = engine::Handle<engine::GameObject> NumberedRefsOf::*;
    static constexpr std::array<Member, kRefCount> kMembers = {static_cast<Member>(&NumberedRef<Family, I>::ref)...};
};

// `Count` references of the family `Family` (usually the class that holds them).
template <class Family, std::size_t Count>
using NumberedRefs = NumberedRefsOf<Family, std::make_index_sequence<Count>>;

// The field name of reference `index` of a family numbered from 1: ("Waku", 2) gives "Waku3".
inline std::string numberedName(const char* prefix, std::size_t index) { return prefix + std::to_string(index + 1); }

}  // namespace vorn::game
