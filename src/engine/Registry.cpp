/*
 * Stores the class descriptions and answers lookups by name or C++ type. Field and operation
 * searches climb from a class through its bases, so a derived entry hides a base entry of the same
 * name. When a name is not found, nearestNames and nearestHint can offer similar ones for the
 * message.
 */
#include "Registry.h"

#include <algorithm>
#include <stdexcept>

namespace vorn::engine {

const FieldInfo* ClassInfo::findField(std::string_view name) const {
    for (const ClassInfo* k = this; k; k = k->_base)
        for (auto& f : k->_fields)
            if (f.name == name) return &f;
    return nullptr;
}

const OperationInfo* ClassInfo::findOperation(std::string_view name) const {
    for (const ClassInfo* k = this; k; k = k->_base)
        if (auto it = k->_opIndex.find(name); it != k->_opIndex.end()) return &k->_ops[it->second];
    return nullptr;
}

std::vector<std::string> ClassInfo::fieldNames() const {
    std::vector<std::string> out;
    for (auto* f : allFields()) out.push_back(f->name);
    return out;
}

std::vector<std::string> ClassInfo::operationNames() const {
    std::vector<std::string> out;
    for (const ClassInfo* k = this; k; k = k->_base)
        for (auto& o : k->_ops) out.push_back(o.name);
    return out;
}

std::vector<const FieldInfo*> ClassInfo::allFields() const {
    std::vector<const FieldInfo*> out;
    for (const ClassInfo* k = this; k; k = k->_base)
        for (auto& f : k->_fields) out.push_back(&f);
    return out;
}

ClassInfo& Registry::insert(std::string name, std::type_index type) {
    if (_byName.count(name)) throw std::logic_error("class \"" + name + "\" is registered twice");
    auto info = std::make_unique<ClassInfo>(name, type);
    ClassInfo& ref = *info;
    _byName.emplace(std::move(name), std::move(info));
    _byType[type] = &ref;
    return ref;
}

const ClassInfo* Registry::find(std::string_view name) const {
    auto it = _byName.find(name);
    return it == _byName.end() ? nullptr : it->second.get();
}

const ClassInfo* Registry::find(std::type_index type) const {
    auto it = _byType.find(type);
    return it == _byType.end() ? nullptr : it->second;
}

std::vector<std::string> Registry::classNames() const {
    std::vector<std::string> out;
    for (auto& [n, _] : _byName) out.push_back(n);
    return out;
}

namespace {
std::size_t editDistance(std::string_view a, std::string_view b) {
    std::vector<std::size_t> row(b.size() + 1);
    for (std::size_t j = 0; j <= b.size(); ++j) row[j] = j;
    for (std::size_t i = 1; i <= a.size(); ++i) {
        std::size_t diag = row[0];
        row[0] = i;
        for (std::size_t j = 1; j <= b.size(); ++j) {
            const std::size_t up = row[j];
            const char ca = static_cast<char>(std::tolower(static_cast<unsigned char>(a[i - 1])));
            const char cb = static_cast<char>(std::tolower(static_cast<unsigned char>(b[j - 1])));
            row[j] = std::min({row[j] + 1, row[j - 1] + 1, diag + (ca == cb ? 0 : 1)});
            diag = up;
        }
    }
    return row[b.size()];
}
}  // namespace

std::vector<std::string> nearestNames(std::string_view name, const std::vector<std::string>& candidates, std::size_t count) {
    std::vector<std::pair<std::size_t, std::string>> scored;
    const std::size_t limit = std::max<std::size_t>(2, name.size() / 2);
    for (auto& c : candidates) {
        std::size_t d = editDistance(name, c);
        // A name that begins another ("Open" for "OpenDoor") is near however long the rest is.
        if (name.size() >= 3 && c.size() > name.size() && editDistance(name, c.substr(0, name.size())) == 0) d = 1;
        if (d <= limit) scored.emplace_back(d, c);
    }
    std::stable_sort(scored.begin(), scored.end(), [](auto& a, auto& b) { return a.first < b.first; });
    std::vector<std::string> out;
    for (std::size_t i = 0; i < scored.size() && i < count; ++i) out.push_back(scored[i].second);
    return out;
}

std::string nearestHint(std::string_view name, const std::vector<std::string>& candidates) {
    auto near = nearestNames(name, candidates);
    if (near.empty()) return {};
    std::string s = " (nearest: ";
    for (std::size_t i = 0; i < near.size(); ++i) s += (i ? ", " : "") + near[i];
    return s + ")";
}

}  // namespace vorn::engine
