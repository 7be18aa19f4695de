/*
 * Checks narrow and UTF-16 names with one template, which rejects at the first bad character and
 * judges the dot names last.
 */
#include "data/plain_name.h"

#include <type_traits>

namespace {

template <typename Char>
bool IsPlain(const Char* name, size_t maxLength) {
    size_t n = 0;
    for (; name[n] != 0; ++n) {
        // A name of exactly maxLength characters passes; reading stops at index maxLength,
        // terminated or not.
        if (n >= maxLength) return false;
        const auto c = static_cast<unsigned>(static_cast<std::make_unsigned_t<Char>>(name[n]));
        if (c < 0x20 || c == 0x7F || c == '/' || c == '\\') return false;
    }
    if (n == 0) return false;
    if (name[0] == '.' && (n == 1 || (n == 2 && name[1] == '.'))) return false;
    return true;
}

}  // namespace

bool IsPlainFileName(const char* name, size_t maxLength) {
    return IsPlain(name, maxLength);
}

bool IsPlainFileName(const char16_t* name, size_t maxLength) {
    return IsPlain(name, maxLength);
}
