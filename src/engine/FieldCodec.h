/*
 * Converts component fields between JSON and C++ types, with the codec picked at compile time from
 * the field's type. Each codec offers a type name for messages, a read and a write. A read checks
 * kind and range, reports through the FieldContext and assigns `out` only on success, so a failed
 * field keeps its earlier value. Codecs nest: a vector hands its elements to the element type's
 * codec, extending the JSON path as it goes. Handles are resolved while reading, so the objects
 * and components they name must exist by then.
 */
#pragma once

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "FieldContext.h"
#include "GameObject.h"
#include "Handle.h"
#include "Math.h"
#include "Registry.h"

namespace vorn::engine {

std::string jsonTypeName(const nlohmann::json& j);

// Names of an enum's values, for enum fields: specialise with
//   template <> struct EnumNames<Align> { static constexpr std::pair<Align, const char*> values[] = {...}; };
template <class E>
struct EnumNames;

// Reads and writes one field type. Each read reports its own problems and returns false on them.
template <class T, class = void>
struct FieldCodec;

// Strict: 0 and 1 are not taken as booleans.
template <>
struct FieldCodec<bool> {
    static std::string typeName() { return "bool"; }
    static bool read(const nlohmann::json& j, bool& out, FieldContext& ctx) {
        if (!j.is_boolean()) return ctx.error("expected true or false, got " + jsonTypeName(j)), false;
        out = j.get<bool>();
        return true;
    }
    static nlohmann::json write(bool v) { return v; }
};

// Numbers written with a fraction part are refused even when whole: 1.0 is a float to the JSON
// library.
template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>> {
    static std::string typeName() { return "integer"; }
    static bool read(const nlohmann::json& j, T& out, FieldContext& ctx) {
        if (!j.is_number_integer()) return ctx.error("expected an integer, got " + jsonTypeName(j)), false;
        // Refused rather than wrapped: a wrapped value would load without a word.
        using Limits = std::numeric_limits<T>;
        bool fits;
        // Checked by stored form, because an unsigned value above the int64 maximum would change
        // if read as signed. Parsed non-negative integers arrive here; negative ones, and signed
        // values put in by code, take the other branch.
        if (j.is_number_unsigned()) {
            fits = j.get<std::uint64_t>() <= static_cast<std::uint64_t>(Limits::max());
        } else {
            const std::int64_t v = j.get<std::int64_t>();
            // Negative values are compared with the minimum as signed, the rest with the maximum
            // as unsigned, so no comparison mixes signs. For an 8-bit unsigned T, -1 fails as T is
            // not signed, and 300 fails against 255.
            fits = v < 0 ? std::is_signed_v<T> && v >= static_cast<std::int64_t>(Limits::min())
                         : static_cast<std::uint64_t>(v) <= static_cast<std::uint64_t>(Limits::max());
        }
        if (!fits)
            return ctx.error("expected an integer from " + std::to_string(Limits::min()) + " to " +
                             std::to_string(Limits::max()) + ", got " + j.dump()),
                   false;
        // The value is known to fit by now, so the cast cannot change it.
        out = j.is_number_unsigned() ? static_cast<T>(j.get<std::uint64_t>()) : static_cast<T>(j.get<std::int64_t>());
        return true;
    }
    static nlohmann::json write(T v) { return v; }
};

// Converting a number beyond a float's range is undefined, and JSON numbers go far beyond it.
template <class T>
bool fitsFloat(double v) {
    // For double and wider every value fits, and the test is left out at compile time. For float,
    // 1e39 and -1e39 both fail. The negated comparison lets NaN pass, as it compares false with
    // everything.
    if constexpr (std::numeric_limits<T>::max() >= std::numeric_limits<double>::max()) return true;
    else return !(std::fabs(v) > static_cast<double>(std::numeric_limits<T>::max()));
}

// Integers are accepted as well, so 3 reads as 3.0.
template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_floating_point_v<T>>> {
    static std::string typeName() { return "number"; }
    static bool read(const nlohmann::json& j, T& out, FieldContext& ctx) {
        if (!j.is_number()) return ctx.error("expected a number, got " + jsonTypeName(j)), false;
        const double v = j.get<double>();
        if (!fitsFloat<T>(v)) return ctx.error("number out of range: " + j.dump()), false;
        out = static_cast<T>(v);
        return true;
    }
    static nlohmann::json write(T v) { return v; }
};

template <>
struct FieldCodec<std::string> {
    static std::string typeName() { return "string"; }
    static bool read(const nlohmann::json& j, std::string& out, FieldContext& ctx) {
        if (!j.is_string()) return ctx.error("expected a string, got " + jsonTypeName(j)), false;
        out = j.get<std::string>();
        return true;
    }
    static nlohmann::json write(const std::string& v) { return v; }
};

// `out` must have room for maxCount floats. When the array is shorter than that, the remaining
// floats keep what the caller put there, which is how optional last elements get their defaults.
bool readFloats(const nlohmann::json& j, float* out, std::size_t minCount, std::size_t maxCount,
                const char* what, FieldContext& ctx);

template <>
struct FieldCodec<Vec2> {
    static std::string typeName() { return "[x, y]"; }
    static bool read(const nlohmann::json& j, Vec2& out, FieldContext& ctx) {
        float v[2] = {0, 0};
        if (!readFloats(j, v, 2, 2, "[x, y]", ctx)) return false;
        out = {v[0], v[1]};
        return true;
    }
    // A braced list of plain numbers becomes a JSON array, the same form that read takes.
    static nlohmann::json write(Vec2 v) { return {v.x, v.y}; }
};

// The third number is optional: [4, 5] reads as (4, 5, 0). Writing gives all three.
template <>
struct FieldCodec<Vec3> {
    static std::string typeName() { return "[x, y, z]"; }
    static bool read(const nlohmann::json& j, Vec3& out, FieldContext& ctx) {
        float v[3] = {0, 0, 0};
        if (!readFloats(j, v, 2, 3, "[x, y] or [x, y, z]", ctx)) return false;
        out = {v[0], v[1], v[2]};
        return true;
    }
    static nlohmann::json write(Vec3 v) { return {v.x, v.y, v.z}; }
};

// Reading also takes "#rrggbb" and "#rrggbbaa" strings, but writing gives four numbers, so a
// colour read from hex does not come back as hex.
template <>
struct FieldCodec<Color> {
    static std::string typeName() { return "[r, g, b, a]"; }
    static bool read(const nlohmann::json& j, Color& out, FieldContext& ctx);
    static nlohmann::json write(Color c) { return {c.r, c.g, c.b, c.a}; }
};

// Works through the enum's EnumNames table, so an enum field compiles only where that
// specialisation is visible.
template <class E>
struct FieldCodec<E, std::enable_if_t<std::is_enum_v<E>>> {
    static std::vector<std::string> names() {
        std::vector<std::string> out;
        for (auto& [v, n] : EnumNames<E>::values) out.emplace_back(n);
        return out;
    }
    // Joins the names in table order, such as "A | B", for use in the error messages below.
    static std::string typeName() {
        std::string s;
        for (auto& n : names()) s += (s.empty() ? "" : " | ") + n;
        return s;
    }
    static bool read(const nlohmann::json& j, E& out, FieldContext& ctx) {
        if (!j.is_string()) return ctx.error("expected one of " + typeName() + ", got " + jsonTypeName(j)), false;
        const auto s = j.get<std::string>();
        // The comparison is case-sensitive, and the first matching entry wins.
        for (auto& [v, n] : EnumNames<E>::values)
            if (s == n) return out = v, true;
        ctx.error("unknown value \"" + s + "\"; expected one of " + typeName());
        return false;
    }
    // A value that is not in the table is written as null, which read refuses, so the table must
    // list each value that has to survive a round trip.
    static nlohmann::json write(E v) {
        for (auto& [e, n] : EnumNames<E>::values)
            if (e == v) return n;
        return nullptr;
    }
};

template <class T>
struct FieldCodec<std::vector<T>> {
    static std::string typeName() { return "array of " + FieldCodec<T>::typeName(); }
    static bool read(const nlohmann::json& j, std::vector<T>& out, FieldContext& ctx) {
        if (!j.is_array()) return ctx.error("expected an array, got " + jsonTypeName(j)), false;
        std::vector<T> result(j.size());
        // A bad element does not end the loop, so one load shows all the mistakes: [1, "a", 2,
        // "b"] read as integers gives errors at /1 and /3 below the field.
        bool ok = true;
        for (std::size_t i = 0; i < j.size(); ++i) {
            // Adds the element number to the reported location until the end of this pass. Nested
            // arrays stack up, as in /2/0.
            WherePart part(ctx, std::to_string(i));
            T value{};
            if (FieldCodec<T>::read(j[i], value, ctx))
                result[i] = std::move(value);
            else
                ok = false;
        }
        // All or nothing: one bad element leaves the whole of `out` as it was.
        if (ok) out = std::move(result);
        return ok;
    }
    static nlohmann::json write(const std::vector<T>& v) {
        auto a = nlohmann::json::array();
        for (const auto& e : v) a.push_back(FieldCodec<T>::write(e));
        return a;
    }
};

// std::vector<bool> is not a container of bools; it gets its own codec.
template <>
struct FieldCodec<std::vector<bool>> {
    static std::string typeName() { return "array of bool"; }
    // Kept apart from the general vector codec because elements of std::vector<bool> are proxies,
    // not real bools.
    static bool read(const nlohmann::json& j, std::vector<bool>& out, FieldContext& ctx);
    static nlohmann::json write(const std::vector<bool>& v);
};

// A reference to an object of the same scene, by path from a root; null for none.
template <>
struct FieldCodec<Handle<GameObject>> {
    static std::string typeName() { return "object path"; }
    static bool read(const nlohmann::json& j, Handle<GameObject>& out, FieldContext& ctx) {
        // Null is a valid value that clears the handle, not an error.
        if (j.is_null()) return out = nullptr, true;
        if (!j.is_string()) return ctx.error("expected an object path or null, got " + jsonTypeName(j)), false;
        // Resolve has already reported an empty or unknown path, so a second message here would
        // only repeat it.
        GameObject* o = ctx.resolve(j.get<std::string>());
        if (!o) return false;
        out = o;
        return true;
    }
    // An empty handle is written as null, which reads back as none.
    static nlohmann::json write(const Handle<GameObject>& h) {
        if (auto* o = h.get()) return o->path();
        return nullptr;
    }
};

// A reference to a component: the path of its object, which must carry one of that class.
template <class C>
struct FieldCodec<Handle<C>, std::enable_if_t<std::is_base_of_v<Component, C>>> {
    static std::string typeName() { return "object path"; }
    static bool read(const nlohmann::json& j, Handle<C>& out, FieldContext& ctx) {
        if (j.is_null()) return out = nullptr, true;
        if (!j.is_string()) return ctx.error("expected an object path or null, got " + jsonTypeName(j)), false;
        GameObject* o = ctx.resolve(j.get<std::string>());
        if (!o) return false;
        // Finding the object is not enough: the component must already be attached to it when this
        // field is read.
        C* c = o->getComponent<C>();
        if (!c) {
            // The class name is only for the message. A class missing from the registry gives "has
            // no such component".
            const ClassInfo* info = ctx.registry().find<C>();
            ctx.error("object \"" + j.get<std::string>() + "\" has no " + (info ? info->name() : "such") + " component");
            return false;
        }
        out = c;
        return true;
    }
    // Writes the path of the owning object. The component's class is not stored, since the field's
    // own type supplies it on reading.
    static nlohmann::json write(const Handle<C>& h) {
        if (auto* c = h.get()) return c->object().path();
        return nullptr;
    }
};

}  // namespace vorn::engine
