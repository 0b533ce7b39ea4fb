/*
 * Builds one SVG document from a picture's background, drawings and marks, and turns such a
 * document into pixels. Composing looks up each drawing's source file, which is read once and then
 * cached, and pastes its body into a nested viewport. Rendering is independent of that cache:
 * librsvg paints onto a Cairo surface, whose pixels are converted to separate RGB and alpha
 * arrays.
 */
#include "SvgArt.h"

#include <cairo.h>
#include <librsvg/rsvg.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <cctype>
#include <sstream>

#include "platform/Files.h"

namespace vorn::tools {

namespace {

// Expects channels from 0 to 1 and rounds them, so 0.5 gives 127.5 and then "80". Alpha is left
// out and has to be written as a separate opacity.
std::string hex(engine::Color c) {
    char s[10];
    const auto byte = [](float v) { return static_cast<unsigned>(std::lround(v * 255)); };
    std::snprintf(s, sizeof s, "#%02x%02x%02x", byte(c.r), byte(c.g), byte(c.b));
    return s;
}

std::string number(float v) {
    std::ostringstream s;
    s << v;
    return s.str();
}

// The value of attribute `name` in the start tag `tag`, or empty.
std::string attribute(const std::string& tag, const std::string& name) {
    // A match counts only at the start of the tag or after white space, so looking for "color"
    // skips "stop-color=". The value must open with a quote right after the equals sign, and it
    // ends at the next quote of the same kind.
    for (std::size_t at = tag.find(name + "="); at != std::string::npos; at = tag.find(name + "=", at + 1)) {
        if (at > 0 && !std::isspace(static_cast<unsigned char>(tag[at - 1]))) continue;
        const std::size_t q = at + name.size() + 1;
        if (q >= tag.size() || (tag[q] != '"' && tag[q] != '\'')) continue;
        const std::size_t end = tag.find(tag[q], q + 1);
        if (end != std::string::npos) return tag.substr(q + 1, end - q - 1);
    }
    return {};
}

}  // namespace

const SvgArt::Source* SvgArt::source(const std::string& name, std::string& error) {
    // Map nodes do not move on insertion, so pointers handed out earlier stay valid while more
    // sources are loaded. Failures are not cached.
    if (auto it = _sources.find(name); it != _sources.end()) return &it->second;
    const std::string path = _folder + "/" + name + ".svg";
    std::string text;
    if (!platform::readTextFile(path, text, error)) return nullptr;
    const std::size_t open = text.find("<svg");
    const std::size_t openEnd = open == std::string::npos ? open : text.find('>', open);
    // Searching from the end finds the root's closing tag even when the drawing contains nested
    // <svg> elements.
    const std::size_t close = text.rfind("</svg>");
    if (openEnd == std::string::npos || close == std::string::npos || close < openEnd)
        return error = path + ": not an SVG document with one root <svg> element", nullptr;
    Source s;
    // Only these two attributes of the root element are carried over; anything else set there does
    // not reach the composed document.
    s.viewBox = attribute(text.substr(open, openEnd - open), "viewBox");
    s.colour = attribute(text.substr(open, openEnd - open), "color");
    // The numbers must be separated by white space: "0,0,100,100" stops after the first one and is
    // rejected. The positive size also keeps an empty viewport out of the composition.
    if (std::sscanf(s.viewBox.c_str(), "%f %f %f %f", &s.x, &s.y, &s.w, &s.h) != 4 || s.w <= 0 || s.h <= 0)
        return error = path + ": the root <svg> needs a viewBox \"x y width height\"", nullptr;
    s.body = text.substr(openEnd + 1, close - openEnd - 1);
    return &_sources.emplace(name, std::move(s)).first->second;
}

// Later elements paint over earlier ones, so the order is background, drawings in list order, then
// marks. The output document is assigned only at the end and keeps its old content on failure.
bool SvgArt::compose(const content::PictureSpec& p, std::string& document, std::string& error) {
    std::ostringstream out;
    out << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << p.width << "\" height=\"" << p.height
        << "\" viewBox=\"0 0 " << p.width << " " << p.height << "\">\n";
    out << "<rect width=\"" << p.width << "\" height=\"" << p.height << "\" fill=\"" << hex(p.background)
        << "\" fill-opacity=\"" << number(p.background.a) << "\"/>\n";
    for (const content::Drawing& d : p.drawings) {
        const Source* s = source(d.svg, error);
        if (!s) return error = p.where + ": " + error, false;
        // A nested viewport fits the drawing into its box; the turn is about the drawing's middle.
        out << "<svg x=\"" << number(d.box.x) << "\" y=\"" << number(d.box.y) << "\" width=\"" << number(d.box.w)
            << "\" height=\"" << number(d.box.h) << "\" viewBox=\"" << s->viewBox << "\" overflow=\"visible\">";
        out << "<g";
        // The group lies inside the nested viewport, so the centre is given in the drawing's own
        // coordinates. A viewBox of "10 0 100 50" turns about 60, 25.
        if (d.rotate != 0)
            out << " transform=\"rotate(" << number(d.rotate) << " " << number(s->x + s->w / 2) << " " << number(s->y + s->h / 2)
                << ")\"";
        // Seven characters keep "#rrggbb" and drop any digits after it. Without a colour of its
        // own, the drawing takes the one from its source's root.
        const std::string colour = d.color.empty() ? s->colour : d.color.substr(0, 7);
        if (!colour.empty()) out << " color=\"" << colour << "\"";
        if (d.opacity < 1) out << " opacity=\"" << number(d.opacity) << "\"";
        out << ">" << s->body << "</g></svg>\n";
    }
    // The stroke is centred on the outline and reaches 2.5 units beyond it, so an inset of 3 keeps
    // it inside the box. A mark at x 10 with width 100 gives a rectangle at 13 with width 94,
    // painted from 10.5 to 109.5.
    for (const engine::ScreenBox& m : p.marks)
        out << "<rect x=\"" << number(m.x + 3) << "\" y=\"" << number(m.y + 3) << "\" width=\"" << number(m.w - 6)
            << "\" height=\"" << number(m.h - 6)
            << "\" rx=\"18\" fill=\"#ffe9b0\" fill-opacity=\"0.06\" stroke=\"#e8c060\" stroke-width=\"5\"/>\n";
    out << "</svg>\n";
    document = out.str();
    return true;
}

bool SvgArt::render(const std::string& document, int width, int height, platform::Picture& out, std::string& error) {
    GError* gerror = nullptr;
    // On failure the GError belongs to this function, so its message is copied before it is freed.
    RsvgHandle* handle = rsvg_handle_new_from_data(reinterpret_cast<const guint8*>(document.data()), document.size(), &gerror);
    if (!handle) {
        error = std::string("librsvg: ") + (gerror ? gerror->message : "cannot read the document");
        if (gerror) g_error_free(gerror);
        return false;
    }
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    cairo_t* cr = cairo_create(surface);
    const RsvgRectangle viewport{0, 0, static_cast<double>(width), static_cast<double>(height)};
    const bool ok = rsvg_handle_render_document(handle, cr, &viewport, &gerror);
    if (!ok) {
        error = std::string("librsvg: ") + (gerror ? gerror->message : "cannot render the document");
        if (gerror) g_error_free(gerror);
    }
    cairo_destroy(cr);
    // Pending drawing must reach the surface's memory before its bytes are read directly.
    cairo_surface_flush(surface);
    if (ok) {
        out.width = width;
        out.height = height;
        out.rgb.assign(static_cast<std::size_t>(width) * height * 3, 0);
        out.alpha.assign(static_cast<std::size_t>(width) * height, 255);
        const unsigned char* data = cairo_image_surface_get_data(surface);
        // Rows may be padded, so each row is located by the stride and not by width × 4.
        const int stride = cairo_image_surface_get_stride(surface);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                // Cairo keeps premultiplied native-endian ARGB; the picture wants straight RGB and alpha.
                std::uint32_t px;
                std::memcpy(&px, data + y * stride + x * 4, 4);
                const unsigned a = px >> 24;
                const std::size_t i = static_cast<std::size_t>(y) * width + x;
                // Undoes the premultiplication with rounding: alpha 128 and value 64 give (16320 +
                // 64) / 128 = 128. A fully transparent pixel becomes black, which avoids dividing
                // by zero.
                const auto straight = [a](unsigned v) { return static_cast<std::uint8_t>(a ? (v * 255 + a / 2) / a : 0); };
                out.rgb[i * 3] = straight((px >> 16) & 0xff);
                out.rgb[i * 3 + 1] = straight((px >> 8) & 0xff);
                out.rgb[i * 3 + 2] = straight(px & 0xff);
                out.alpha[i] = static_cast<std::uint8_t>(a);
            }
    }
    // Reached whether or not rendering succeeded, so the surface and handle are released on both
    // paths.
    cairo_surface_destroy(surface);
    g_object_unref(handle);
    return ok;
}

}  // namespace vorn::tools
