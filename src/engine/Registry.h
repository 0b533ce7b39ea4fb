#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "Component.h"

namespace vorn::engine {

class Component;
class FieldContext;

// A field that scene files set: read from JSON (reporting problems through the context) and
// written back to JSON for state dumps.
struct FieldInfo {
    std::string name;
    std::string typeName;
    std::function<void(Component&, const nlohmann::json&, FieldContext&)> read;
    std::function<nlohmann::json(const Component&)> write;
};

enum class ArgKind { None, Int, Float, Bool, String };

// How an operation is reached, marked where its class registers it. The content lint asks a
// control's binding only of operations reached by a control; the other marks say why none is
// needed. Operations with an argument are for play scripts and tools, whatever their mark.
enum class Reach {
    // A control's binding calls it. Every operation is, unless marked otherwise.
    Control,
    // Its class schedules it by name: a sequence's steps, the start-up's and title's timers.
    Scheduled,
    // The game's code calls it: a rule the class applies every frame, a flag reset made from
    // code, an advert's request for its next advert.
    GameCode,
    // It runs on its own when its moment comes: a banner's show when its advert arrives, the
    // original's start hook.
    OnItsOwn,
    // One of a numbered family whose members other operations show as well (views STAGE001…,
    // close-ups ITEM1_1…): a control need not bind each one, the room's reachability check
    // covers them. Families that controls must bind whole (the slot taps) stay Control.
    Family,
};

// A public operation: what buttons, scheduled calls and play scripts call by name.
struct OperationInfo {
    std::string name;
    ArgKind arg = ArgKind::None;
    // `arg` is the text of the argument (empty for operations without one).
    std::function<void(Component&, const std::string& arg)> call;
    Reach reach = Reach::Control;
};

class ClassInfo {
public:
    ClassInfo(std::string name, std::type_index type) : _name(std::move(name)), _type(type) {}

    const std::string& name() const { return _name; }
    std::type_index type() const { return _type; }
    const ClassInfo* base() const { return _base; }
    bool isA(const ClassInfo& other) const {
        for (const ClassInfo* k = this; k; k = k->_base)
            if (k == &other) return true;
        return false;
    }
    bool creatable() const { return static_cast<bool>(_create); }
    std::unique_ptr<Component> create() const { return _create(); }

    // Looked up in this class, then in its bases.
    const FieldInfo* findField(std::string_view name) const;
    const OperationInfo* findOperation(std::string_view name) const;
    std::vector<std::string> fieldNames() const;
    std::vector<std::string> operationNames() const;
    std::vector<const FieldInfo*> allFields() const;

private:
    template <class T> friend class ClassBuilder;
    friend class Registry;
    std::string _name;
    std::type_index _type;
    const ClassInfo* _base = nullptr;
    std::function<std::unique_ptr<Component>()> _create;
    std::vector<FieldInfo> _fields;
    std::vector<OperationInfo> _ops;
    std::map<std::string, std::size_t, std::less<>> _opIndex;
};

template <class T> class ClassBuilder;

// Every class that scene files may name. Each class registers its fields and operations in one
// static function, `static void reflect(ClassBuilder<T>&)`, called by `add`.
class Registry {
public:
    Registry() = default;
    Registry(const Registry&) = delete;
    Registry& operator=(const Registry&) = delete;

    // Defined in ClassBuilder.h.
    template <class T>
    ClassInfo& add(std::string name);
    // For a class that names itself in `static constexpr std::string_view kClassName`, so that
    // its registration, its lookups and the tools share one spelling.
    template <class T>
    ClassInfo& add() { return add<T>(std::string(T::kClassName)); }

    const ClassInfo* find(std::string_view name) const;
    const ClassInfo* find(std::type_index type) const;
    template <class T>
    const ClassInfo* find() const { return find(std::type_index(typeid(T))); }
    std::vector<std::string> classNames() const;

private:
    ClassInfo& insert(std::string name, std::type_index type);
    std::map<std::string, std::unique_ptr<ClassInfo>, std::less<>> _byName;
    // Hashed: the display walk looks its UI classes up on every walk and hit test, and a
    // tree of type names compares them by strcmp.
    std::unordered_map<std::type_index, ClassInfo*> _byType;
};

// Up to `count` of `candidates` nearest to `name` by edit distance, for "did you mean" messages.
std::vector<std::string> nearestNames(std::string_view name, const std::vector<std::string>& candidates,
                                      std::size_t count = 3);
// " (nearest: a, b, c)" or "" when nothing is near.
std::string nearestHint(std::string_view name, const std::vector<std::string>& candidates);

}  // namespace vorn::engine

