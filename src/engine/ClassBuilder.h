#pragma once

#include <array>
#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>

#include "FieldCodec.h"

namespace vorn::engine {

// Registers one class's fields and operations; handed to the class's static `reflect`.
template <class T>
class ClassBuilder {
public:
    explicit ClassBuilder(ClassInfo& info, const Registry& registry) : _info(info), _registry(registry) {}

    ClassInfo& info() { return _info; }

    // Fields and operations of `Base` are found through this class too. Base must be registered first.
    template <class Base>
    ClassBuilder& inherits() {
        static_assert(std::is_base_of_v<Base, T>);
        _info._base = _registry.find<Base>();
        _lastOp = kNoOperation;
        return *this;
    }

    // `member` may belong to a base class of T.
    template <class V, class C>
        requires std::is_base_of_v<C, T>
    ClassBuilder& field(std::string name, V C::*member) {
        return addField<V>(std::move(name), [member](auto& t) -> auto& { return t.*member; });
    }

    // Element `index` of an array member, as a field of its own.
    template <class V, std::size_t N, class C>
        requires std::is_base_of_v<C, T>
    ClassBuilder& field(std::string name, std::array<V, N> C::*member, std::size_t index) {
        if (index >= N)
            throw std::logic_error("field \"" + name + "\" of " + _info.name() + " is element " + std::to_string(index) +
                                   " of an array of " + std::to_string(N));
        return addField<V>(std::move(name), [member, index](auto& t) -> auto& { return (t.*member)[index]; });
    }

    // Every element of an array member as a numbered field, in order: ("Waku", waku) names
    // waku[0] "Waku1", waku[1] "Waku2", …; `first` is the first number.
    template <class V, std::size_t N, class C>
        requires std::is_base_of_v<C, T>
    ClassBuilder& fields(std::string_view prefix, std::array<V, N> C::*member, int first = 1) {
        for (std::size_t i = 0; i < N; ++i) field(std::string(prefix) + std::to_string(first + static_cast<int>(i)), member, i);
        return *this;
    }

    // A string field naming an asset; checked against the asset catalogue when the loader has one.
    ClassBuilder& asset(std::string name, std::string T::*member, AssetKind kind) {
        _lastOp = kNoOperation;
        _info._fields.push_back(FieldInfo{
            std::move(name), kind == AssetKind::Picture ? "picture name" : "sound name",
            [member, kind](Component& c, const nlohmann::json& j, FieldContext& ctx) {
                std::string value;
                if (!FieldCodec<std::string>::read(j, value, ctx)) return;
                if (!value.empty() && ctx.assetExists && !ctx.assetExists(kind, value)) {
                    ctx.error(std::string("no ") + (kind == AssetKind::Picture ? "picture" : "sound") +
                              " named \"" + value + "\"");
                    return;
                }
                static_cast<T&>(c).*member = std::move(value);
            },
            [member](const Component& c) { return nlohmann::json(static_cast<const T&>(c).*member); }});
        return *this;
    }

    template <class C>
        requires std::is_base_of_v<C, T>
    ClassBuilder& op(std::string name, void (C::*fn)()) {
        return add(std::move(name), ArgKind::None, [fn](Component& c, const std::string&) { (static_cast<T&>(c).*fn)(); });
    }
    template <class F>
        requires std::is_invocable_v<F, T&>
    ClassBuilder& op(std::string name, F fn) {
        return add(std::move(name), ArgKind::None,
                   [fn = std::move(fn)](Component& c, const std::string&) { fn(static_cast<T&>(c)); });
    }
    // Operations with one argument, for play scripts and tools (controls call only the ones without).
    ClassBuilder& op(std::string name, void (T::*fn)(int));
    ClassBuilder& op(std::string name, void (T::*fn)(float));
    ClassBuilder& op(std::string name, void (T::*fn)(bool));
    ClassBuilder& op(std::string name, void (T::*fn)(const std::string&));

    // How the operation registered just before is reached (Reach, in Registry.h):
    //   c.op("Go2", &IniMove::Go2).scheduled();
    ClassBuilder& reached(Reach reach) {
        if (_lastOp == kNoOperation)
            throw std::logic_error("a mark of " + _info.name() + " follows no operation: marks follow the op() they mark");
        _info._ops[_lastOp].reach = reach;
        return *this;
    }
    ClassBuilder& scheduled() { return reached(Reach::Scheduled); }
    ClassBuilder& calledByGameCode() { return reached(Reach::GameCode); }
    ClassBuilder& runsOnItsOwn() { return reached(Reach::OnItsOwn); }
    ClassBuilder& inFamily() { return reached(Reach::Family); }

private:
    static constexpr std::size_t kNoOperation = static_cast<std::size_t>(-1);

    // `access(t)` is the value the field reads and writes, for a T and a const T.
    template <class V, class Access>
    ClassBuilder& addField(std::string name, Access access) {
        _lastOp = kNoOperation;
        _info._fields.push_back(FieldInfo{
            std::move(name), FieldCodec<V>::typeName(),
            [access](Component& c, const nlohmann::json& j, FieldContext& ctx) {
                V value = access(static_cast<T&>(c));
                if (FieldCodec<V>::read(j, value, ctx)) access(static_cast<T&>(c)) = std::move(value);
            },
            [access](const Component& c) { return nlohmann::json(FieldCodec<V>::write(access(static_cast<const T&>(c)))); }});
        return *this;
    }
    ClassBuilder& add(std::string name, ArgKind arg, std::function<void(Component&, const std::string&)> call) {
        _lastOp = _info._ops.size();
        _info._opIndex[name] = _info._ops.size();
        _info._ops.push_back(OperationInfo{std::move(name), arg, std::move(call), Reach::Control});
        return *this;
    }
    ClassInfo& _info;
    const Registry& _registry;
    std::size_t _lastOp = kNoOperation;
};

// Parsing of an operation's argument text; throws OperationStopped on a malformed one.
int parseIntArg(const std::string& s);
float parseFloatArg(const std::string& s);
bool parseBoolArg(const std::string& s);

template <class T>
ClassBuilder<T>& ClassBuilder<T>::op(std::string name, void (T::*fn)(int)) {
    return add(std::move(name), ArgKind::Int, [fn](Component& c, const std::string& a) { (static_cast<T&>(c).*fn)(parseIntArg(a)); });
}
template <class T>
ClassBuilder<T>& ClassBuilder<T>::op(std::string name, void (T::*fn)(float)) {
    return add(std::move(name), ArgKind::Float, [fn](Component& c, const std::string& a) { (static_cast<T&>(c).*fn)(parseFloatArg(a)); });
}
template <class T>
ClassBuilder<T>& ClassBuilder<T>::op(std::string name, void (T::*fn)(bool)) {
    return add(std::move(name), ArgKind::Bool, [fn](Component& c, const std::string& a) { (static_cast<T&>(c).*fn)(parseBoolArg(a)); });
}
template <class T>
ClassBuilder<T>& ClassBuilder<T>::op(std::string name, void (T::*fn)(const std::string&)) {
    return add(std::move(name), ArgKind::String, [fn](Component& c, const std::string& a) { (static_cast<T&>(c).*fn)(a); });
}

template <class T>
ClassInfo& Registry::add(std::string name) {
    ClassInfo& info = insert(std::move(name), std::type_index(typeid(T)));
    if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T>)
        info._create = [] { return std::unique_ptr<Component>(new T()); };
    ClassBuilder<T> builder(info, *this);
    if constexpr (requires { T::reflect(builder); }) T::reflect(builder);
    return info;
}

}  // namespace vorn::engine
