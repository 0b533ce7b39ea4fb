/*
 * Turns parsed manifest JSON into picture specs, checking fields on the way. readManifest gives
 * each entry its own Reader, which adds messages to the shared error list and remembers whether
 * that entry failed; many faults let reading go on, so one pass can report several, and a spec is
 * kept only if none occurred. checkNamesOnce is separate, as it needs the pictures of all
 * manifests together.
 */
#include "PictureManifest.h"

#include <map>

#include <nlohmann/json.hpp>

namespace vorn::content {

using nlohmann::json;

namespace {

// Checks the values of one picture. It holds references, so the file name and the error list must
// outlive it; ok turns false at the first failure and stays so.
struct Reader {
    const std::string& file;
    std::vector<std::string>& errors;
    bool ok = true;
    void fail(const std::string& where, const std::string& what) {
        errors.push_back(file + ": " + where + ": " + what);
        ok = false;
    }
    // A null value, which is also what a missing background becomes, takes the fallback without an
    // error; a malformed one takes it too, but fails the picture.
    engine::Color color(const json& j, const std::string& where, engine::Color fallback) {
        if (j.is_null()) return fallback;
        const std::string s = j.is_string() ? j.get<std::string>() : "";
        unsigned v = 0;
        if ((s.size() != 7 && s.size() != 9) || s[0] != '#' || std::sscanf(s.c_str() + 1, "%x", &v) != 1) {
            fail(where, "expected a colour \"#rrggbb\" or \"#rrggbbaa\"");
            return fallback;
        }
        // Six digits get an opaque alpha byte: "#ff8000" reads as 0xff8000, becomes 0xff8000ff,
        // and splits into 1, 128/255, 0 and 1.
        if (s.size() == 7) v = (v << 8) | 0xff;
        return {((v >> 24) & 0xff) / 255.0f, ((v >> 16) & 0xff) / 255.0f, ((v >> 8) & 0xff) / 255.0f, (v & 0xff) / 255.0f};
    }
    // Writes out only on success and reports a failure itself, so callers need only skip the item.
    // Negative numbers and zero sizes pass.
    bool box(const json& j, const std::string& where, engine::ScreenBox& out) {
        if (!j.is_array() || j.size() != 4) return fail(where, "expected [x, y, width, height]"), false;
        for (auto& v : j)
            if (!v.is_number()) return fail(where, "expected numbers in [x, y, width, height]"), false;
        out = {j[0].get<float>(), j[1].get<float>(), j[2].get<float>(), j[3].get<float>()};
        return true;
    }
};

engine::DrawItem rectangle(engine::ScreenBox b, engine::Color c) {
    engine::DrawItem d;
    d.kind = engine::DrawItem::Kind::Rectangle;
    d.box = b;
    d.color = c;
    return d;
}

// An unknown name centres the text without an error.
engine::TextAlign alignOf(const std::string& s) {
    for (auto& [v, n] : engine::EnumNames<engine::TextAlign>::values)
        if (s == n) return v;
    return engine::TextAlign::Center;
}

}  // namespace

std::vector<PictureSpec> readManifest(const json& doc, const std::string& file, std::vector<std::string>& errors) {
    std::vector<PictureSpec> out;
    // The contains test must precede doc["pictures"], because indexing a const object by a missing
    // key is undefined in this library.
    if (!doc.is_object() || !doc.contains("pictures") || !doc["pictures"].is_array()) {
        errors.push_back(file + ": /: expected an object with an array \"pictures\"");
        return out;
    }
    for (std::size_t i = 0; i < doc["pictures"].size(); ++i) {
        const json& p = doc["pictures"][i];
        const std::string at = "/pictures/" + std::to_string(i);
        Reader r{file, errors};
        PictureSpec spec;
        if (!p.is_object() || !p.contains("name") || !p["name"].is_string()) {
            r.fail(at, "expected an object with a \"name\"");
            continue;
        }
        spec.name = p["name"].get<std::string>();
        spec.where = file + ": " + at;
        if (spec.name.empty() || spec.name.find_first_of("/\\") != std::string::npos || spec.name.find("..") != std::string::npos)
            r.fail(at + "/name", "a picture name is a plain name, not a path");
        // A missing size becomes null and fails the array test below. The type tests come before
        // get<int>, which would throw on a string, for instance.
        const json size = p.value("size", json());
        if (!size.is_array() || size.size() != 2 || !size[0].is_number_integer() || !size[1].is_number_integer() ||
            size[0].get<int>() < 1 || size[1].get<int>() < 1 || size[0].get<int>() > 4096 || size[1].get<int>() > 4096) {
            r.fail(at + "/size", "expected [width, height] in whole pixels from 1 to 4096");
        } else {
            spec.width = size[0].get<int>();
            spec.height = size[1].get<int>();
        }
        spec.background = r.color(p.value("background", json()), at + "/background", {0.5f, 0.5f, 0.5f, 1});
        spec.items.push_back(rectangle({0, 0, static_cast<float>(spec.width), static_cast<float>(spec.height)}, spec.background));
        const json drawings = p.value("drawings", json::array());
        for (std::size_t k = 0; k < drawings.size(); ++k) {
            const json& d = drawings[k];
            const std::string dat = at + "/drawings/" + std::to_string(k);
            Drawing drawing;
            if (!d.is_object() || !d.contains("svg") || !d["svg"].is_string() || !d.contains("box")) {
                r.fail(dat, "expected an object with an \"svg\" drawing name and a \"box\"");
                continue;
            }
            drawing.svg = d["svg"].get<std::string>();
            if (drawing.svg.empty() || drawing.svg.find_first_of("/\\") != std::string::npos || drawing.svg.find("..") != std::string::npos)
                r.fail(dat + "/svg", "a drawing name is a plain name, not a path");
            if (!r.box(d["box"], dat + "/box", drawing.box)) continue;
            if (d.contains("rotate")) {
                if (!d["rotate"].is_number()) r.fail(dat + "/rotate", "expected degrees");
                else drawing.rotate = d["rotate"].get<float>();
            }
            if (d.contains("opacity")) {
                if (!d["opacity"].is_number() || d["opacity"].get<float>() < 0 || d["opacity"].get<float>() > 1)
                    r.fail(dat + "/opacity", "expected a number from 0 to 1");
                else drawing.opacity = d["opacity"].get<float>();
            }
            if (d.contains("color")) {
                // Called only to check the text; the result is dropped because the drawing keeps
                // its colour as a string. A null passes and leaves that string empty, which stands
                // for the drawing's own colours.
                r.color(d["color"], dat + "/color", {});
                if (d["color"].is_string()) drawing.color = d["color"].get<std::string>();
            }
            spec.drawings.push_back(std::move(drawing));
        }
        const json marks = p.value("marks", json::array());
        for (std::size_t k = 0; k < marks.size(); ++k) {
            engine::ScreenBox b;
            if (r.box(marks[k], at + "/marks/" + std::to_string(k), b)) spec.marks.push_back(b);
        }
        const json shapes = p.value("shapes", json::array());
        for (std::size_t k = 0; k < shapes.size(); ++k) {
            const json& s = shapes[k];
            const std::string sat = at + "/shapes/" + std::to_string(k);
            engine::ScreenBox b;
            // box reports a malformed box itself, so the message below is added only when the key
            // is missing.
            if (!s.is_object() || !s.contains("box") || !r.box(s["box"], sat + "/box", b)) {
                if (s.is_object() && !s.contains("box")) r.fail(sat, "expected a \"box\"");
                continue;
            }
            if (s.contains("fill")) spec.items.push_back(rectangle(b, r.color(s["fill"], sat + "/fill", {1, 1, 1, 1})));
            if (s.contains("border")) {
                const engine::Color c = r.color(s["border"], sat + "/border", {0, 0, 0, 1});
                // The border is four strips lying inside the box: for a box at 10, 20 sized 100 by
                // 50, the bottom strip starts at y 66 and the right one at x 106. They are added
                // after the fill and before the text, so each part lies over the one before.
                const float t = 4;
                spec.items.push_back(rectangle({b.x, b.y, b.w, t}, c));
                spec.items.push_back(rectangle({b.x, b.y + b.h - t, b.w, t}, c));
                spec.items.push_back(rectangle({b.x, b.y, t, b.h}, c));
                spec.items.push_back(rectangle({b.x + b.w - t, b.y, t, b.h}, c));
            }
            if (s.contains("text")) {
                engine::DrawItem d;
                d.kind = engine::DrawItem::Kind::Text;
                d.box = b;
                d.text = s["text"].is_string() ? s["text"].get<std::string>() : "";
                d.fontSize = s.value("fontSize", 40);
                // The default is a JSON string so that color can parse it like a given value.
                d.color = r.color(s.value("textColor", json("#ffffff")), sat + "/textColor", {1, 1, 1, 1});
                d.align = alignOf(s.value("align", std::string("center")));
                spec.items.push_back(d);
            }
        }
        if (r.ok) out.push_back(std::move(spec));
    }
    return out;
}

void checkNamesOnce(const std::vector<PictureSpec>& pictures, std::vector<std::string>& errors) {
    std::map<std::string, const PictureSpec*> seen;
    for (const PictureSpec& p : pictures) {
        // emplace keeps the first entry, so with three pictures of one name the second and third
        // are each reported against the first. The map points into the pictures vector, which must
        // stay unchanged meanwhile.
        auto [it, added] = seen.emplace(p.name, &p);
        if (!added) errors.push_back(p.where + "/name: picture \"" + p.name + "\" is already described at " + it->second->where);
    }
}

}  // namespace vorn::content
