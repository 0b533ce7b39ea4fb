#pragma once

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
        return *this;
    }

    // `member` may belong to a base class of T.
    template <class V, class C>
        requires std::is_base_of_v<C, T>
    ClassBuilder& field(std::string name, V C::*member) {
        _info._fields.push_back(FieldInfo{
            std::move(name), FieldCodec<V>::typeName(),
            [member](Component& c, const nlohmann::json& j, FieldContext& ctx) {
                V value = static_cast<T&>(c).*member;
                if (FieldCodec<V>::read(j, value, ctx)) static_cast<T&>(c).*member = std::move(value);
            },
            [member](const Component& c) { return nlohmann::json(FieldCodec<V>::write(static_cast<const T&>(c).*member)); }});
        return *this;
    }

    // A string field naming an asset; checked against the asset catalogue when the loader has one.
    ClassBuilder& asset(std::string name, std::string T::*member, AssetKind kind) {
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

private:
    ClassBuilder& add(std::string name, ArgKind arg, std::function<void(Component&, const std::string&)> call) {
        _info._opIndex[name] = _info._ops.size();
        _info._ops.push_back(OperationInfo{std::move(name), arg, std::move(call)});
        return *this;
    }
    ClassInfo& _info;
    const Registry& _registry;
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
