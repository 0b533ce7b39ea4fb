/*
 * Turns JSON values and text arguments into typed values, for the cases that need no template. The
 * JSON readers record a problem in the FieldContext and return false. The argument parsers have no
 * context to report to, so they throw OperationStopped. References go through resolve, which looks
 * objects up in the loader's index when there is one and in the scene otherwise.
 */
#include "FieldCodec.h"

#include <charconv>
#include <cstdlib>

#include "Scene.h"

namespace vorn::engine {

// The article is part of the name, so the result can follow "got " in a message. Signed and
// unsigned integers read alike to the user.
std::string jsonTypeName(const nlohmann::json& j) {
    switch (j.type()) {
        case nlohmann::json::value_t::null: return "null";
        case nlohmann::json::value_t::boolean: return "a boolean";
        case nlohmann::json::value_t::number_integer:
        case nlohmann::json::value_t::number_unsigned: return "an integer";
        case nlohmann::json::value_t::number_float: return "a number";
        case nlohmann::json::value_t::string: return "a string";
        case nlohmann::json::value_t::array: return "an array";
        case nlohmann::json::value_t::object: return "an object";
        default: return "something else";
    }
}

// Elements are written as they pass, so a failure at element 2 leaves 0 and 1 already overwritten.
// Callers therefore pass a local array and copy it out only on true.
bool readFloats(const nlohmann::json& j, float* out, std::size_t minCount, std::size_t maxCount, const char* what,
                FieldContext& ctx) {
    if (!j.is_array() || j.size() < minCount || j.size() > maxCount) {
        ctx.error(std::string("expected ") + what + ", got " +
                  (j.is_array() ? "an array of " + std::to_string(j.size()) : jsonTypeName(j)));
        return false;
    }
    for (std::size_t i = 0; i < j.size(); ++i) {
        if (!j[i].is_number()) {
            ctx.error(std::string("expected ") + what + " of numbers; element " + std::to_string(i) + " is " +
                      jsonTypeName(j[i]));
            return false;
        }
        const double v = j[i].get<double>();
        // Tested before the cast, since 1e39 is a valid double but lies beyond a float's range.
        if (!fitsFloat<float>(v)) {
            ctx.error(std::string("expected ") + what + "; element " + std::to_string(i) + " is out of range: " +
                      j[i].dump());
            return false;
        }
        out[i] = static_cast<float>(v);
    }
    return true;
}

bool FieldCodec<Color>::read(const nlohmann::json& j, Color& out, FieldContext& ctx) {
    if (j.is_string()) {
        const std::string s = j.get<std::string>();
        unsigned v = 0;
        // from_chars stops at the first character that is not a hex digit, so reaching the end
        // proves that all 6 or 8 digits are valid.
        const bool hex = (s.size() == 7 || s.size() == 9) && s[0] == '#' &&
                         std::from_chars(s.data() + 1, s.data() + s.size(), v, 16).ptr == s.data() + s.size();
        if (!hex) return ctx.error("expected a colour \"#rrggbb\" or \"#rrggbbaa\", got \"" + s + "\""), false;
        // Six digits get an opaque alpha: "#ff8000" becomes 0xff8000ff, which unpacks below to 1,
        // 0.502, 0, 1.
        if (s.size() == 7) v = (v << 8) | 0xff;
        out = {((v >> 24) & 0xff) / 255.0f, ((v >> 16) & 0xff) / 255.0f, ((v >> 8) & 0xff) / 255.0f, (v & 0xff) / 255.0f};
        return true;
    }
    // Only alpha can keep its default of 1, as at least three numbers are required.
    float c[4] = {1, 1, 1, 1};
    if (!readFloats(j, c, 3, 4, "[r, g, b] or [r, g, b, a] (0..1) or \"#rrggbb\"", ctx)) return false;
    out = {c[0], c[1], c[2], c[3]};
    return true;
}

// Stops at the first bad element, unlike the general vector codec, which goes on and reports each
// one.
bool FieldCodec<std::vector<bool>>::read(const nlohmann::json& j, std::vector<bool>& out, FieldContext& ctx) {
    if (!j.is_array()) return ctx.error("expected an array, got " + jsonTypeName(j)), false;
    std::vector<bool> result(j.size());
    for (std::size_t i = 0; i < j.size(); ++i) {
        WherePart part(ctx, std::to_string(i));
        if (!j[i].is_boolean()) return ctx.error("expected true or false, got " + jsonTypeName(j[i])), false;
        result[i] = j[i].get<bool>();
    }
    out = std::move(result);
    return true;
}

nlohmann::json FieldCodec<std::vector<bool>>::write(const std::vector<bool>& v) {
    auto a = nlohmann::json::array();
    for (bool b : v) a.push_back(b);
    return a;
}

GameObject* FieldContext::resolve(std::string_view path) {
    if (path.empty()) {
        error("empty object path");
        return nullptr;
    }
    GameObject* o = nullptr;
    // An index, when set, is the sole source: a miss is not retried in the scene, so it must hold
    // every object that fields may name.
    if (index) {
        if (auto it = index->find(std::string(path)); it != index->end()) o = it->second;
    } else {
        o = _scene.find(path);
    }
    // Reported here, so callers just return false on null and add no message of their own.
    if (!o) error("no object at path \"" + std::string(path) + "\" in this scene");
    return o;
}

namespace {
template <class T>
T parseNumber(const std::string& s, const char* what) {
    T v{};
    // The whole text must be one number: "12x" leaves ptr short of the end, and a value too large
    // for T sets ec. Leading spaces and a plus sign are refused too.
    auto [ptr, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (ec != std::errc() || ptr != s.data() + s.size() || s.empty())
        throw OperationStopped("expected " + std::string(what) + " as argument, got \"" + s + "\"");
    return v;
}
}  // namespace

int parseIntArg(const std::string& s) { return parseNumber<int>(s, "an integer"); }
float parseFloatArg(const std::string& s) {
    // strtod rather than from_chars: the browser build's library has no floating-point from_chars.
    char* end = nullptr;
    // Empty text never reaches strtod, and `end` then stays null. Unlike parseNumber, this lets
    // leading spaces and a plus sign through, because strtod skips them.
    const double v = s.empty() ? 0 : std::strtod(s.c_str(), &end);
    if (s.empty() || end != s.c_str() + s.size())
        throw OperationStopped("expected a number as argument, got \"" + s + "\"");
    return static_cast<float>(v);
}
// The match is exact, so "True" and empty text throw.
bool parseBoolArg(const std::string& s) {
    if (s == "1" || s == "true") return true;
    if (s == "0" || s == "false") return false;
    throw OperationStopped("expected 0, 1, true or false as argument, got \"" + s + "\"");
}

}  // namespace vorn::engine
