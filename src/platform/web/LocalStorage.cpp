#include "LocalStorage.h"

#include <cstdlib>

#include <emscripten.h>

namespace {

// The browser's answer as a string on the C heap (freed by the caller): "+text" for a value,
// "-" for none, "!reason" when the storage cannot be reached.
// clang-format off
EM_JS(char*, vorn_storage_read, (const char* key), {
    let answer;
    try {
        const value = globalThis.localStorage.getItem(UTF8ToString(key));
        answer = value === null ? "-" : "+" + value;
    } catch (e) {
        answer = "!" + (e && e.name ? e.name + ": " + e.message : String(e));
    }
    const size = lengthBytesUTF8(answer) + 1;
    const out = _malloc(size);
    stringToUTF8(answer, out, size);
    return out;
});

// Null when stored, else the reason on the C heap.
EM_JS(char*, vorn_storage_write, (const char* key, const char* text), {
    try {
        globalThis.localStorage.setItem(UTF8ToString(key), UTF8ToString(text));
        return 0;
    } catch (e) {
        const reason = e && e.name ? e.name + ": " + e.message : String(e);
        const size = lengthBytesUTF8(reason) + 1;
        const out = _malloc(size);
        stringToUTF8(reason, out, size);
        return out;
    }
});
// clang-format on

std::string take(char* text) {
    std::string s(text);
    std::free(text);
    return s;
}

}  // namespace

namespace vorn::platform {

ValueStorage::Read LocalStorage::read(std::string& text, std::string& error) {
    const std::string answer = take(vorn_storage_read(_key.c_str()));
    if (answer.empty() || answer[0] == '!') {
        error = answer.empty() ? "no answer" : answer.substr(1);
        return Read::Unavailable;
    }
    if (answer[0] == '-') return Read::Absent;
    text = answer.substr(1);
    return Read::Found;
}

bool LocalStorage::write(const std::string& text, std::string& error) {
    if (char* reason = vorn_storage_write(_key.c_str(), text.c_str())) {
        error = take(reason);
        return false;
    }
    return true;
}

}  // namespace vorn::platform
