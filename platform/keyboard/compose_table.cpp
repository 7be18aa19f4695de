/*
 * Supplies the table that turns an accent key and a letter into one character. System tables are
 * tried by locale name first; failing those, the accent rows below are written out as Compose text
 * and compiled from memory.
 */
#include "platform/keyboard/compose_table.h"

#include <cctype>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

namespace keyboard {
namespace {

// Each dead key with its letters, as pairs of base letter and composed letter (UTF-8).
struct AccentRow {
    // Written into the Compose text as the name of the key, so it must be a valid xkb keysym name.
    const char* keysym;
    const char* spacing;
    // Base and composed letters alternate, so "aáeé" means a gives á and e gives é. A base letter
    // also serves as its own keysym name, which holds for ASCII letters.
    const char* pairs;
};

constexpr AccentRow kAccents[] = {
    {"dead_acute", "´", "aáeéiíoóuúyýAÁEÉIÍOÓUÚYÝ"},
    {"dead_grave", "`", "aàeèiìoòuùAÀEÈIÌOÒUÙ"},
    {"dead_circumflex", "^", "aâeêiîoôuûAÂEÊIÎOÔUÛ"},
    {"dead_diaeresis", "¨", "aäeëiïoöuüyÿAÄEËIÏOÖUÜ"},
    {"dead_tilde", "~", "aãoõnñAÃOÕNÑ"},
    {"dead_cedilla", "¸", "cçCÇ"},
};

// Splits UTF-8 text into its characters.
std::vector<std::string> Characters(std::string_view text) {
    std::vector<std::string> out;
    for (size_t i = 0; i < text.size();) {
        size_t n = 1;
        const auto lead = static_cast<unsigned char>(text[i]);
        // The lead byte gives the length: á is C3 A1, and C3 means two bytes.
        if (lead >= 0xF0) n = 4;
        else if (lead >= 0xE0) n = 3;
        else if (lead >= 0xC0) n = 2;
        out.emplace_back(text.substr(i, n));
        i += n;
    }
    return out;
}

std::string BuiltInComposeSource() {
    std::string source;
    for (const AccentRow& row : kAccents) {
        const std::string dead = std::string("<") + row.keysym + ">";
        const std::vector<std::string> chars = Characters(row.pairs);
        // Stops before a last character that has no partner.
        for (size_t i = 0; i + 1 < chars.size(); i += 2) {
            source += dead + " <" + chars[i] + "> : \"" + chars[i + 1] + "\"\n";
        }
        // The accent alone: the dead key twice, or followed by the space bar.
        source += dead + " <space> : \"" + row.spacing + "\"\n";
        source += dead + " " + dead + " : \"" + row.spacing + "\"\n";
    }
    return source;
}

bool IsUtf8Locale(const std::string& name) {
    std::string lower;
    // The cast keeps bytes above 127 from reaching tolower as negative values, which is undefined.
    for (char c : name) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return lower.find("utf-8") != std::string::npos || lower.find("utf8") != std::string::npos;
}

// The locale the C library would take for character types, when it is a UTF-8 one.
std::string EnvironmentLocale() {
    for (const char* variable : {"LC_ALL", "LC_CTYPE", "LANG"}) {
        const char* value = std::getenv(variable);
        // The first variable that is set and not empty decides, even when it is not UTF-8:
        // LC_ALL=C hides a UTF-8 LANG.
        if (value && *value) return IsUtf8Locale(value) ? value : "";
    }
    return "";
}

}  // namespace

xkb_compose_table* LoadBuiltInComposeTable(xkb_context* context) {
    const std::string source = BuiltInComposeSource();
    return xkb_compose_table_new_from_buffer(context, source.data(), source.size(), "C",
                                             XKB_COMPOSE_FORMAT_TEXT_V1, XKB_COMPOSE_COMPILE_NO_FLAGS);
}

// The caller owns the returned reference and releases it with xkb_compose_table_unref.
xkb_compose_table* LoadComposeTable(xkb_context* context) {
    std::vector<std::string> locales;
    const std::string environment = EnvironmentLocale();
    if (!environment.empty()) locales.push_back(environment);
    locales.push_back("C.UTF-8");
    locales.push_back("en_US.UTF-8");
    for (const std::string& locale : locales) {
        if (xkb_compose_table* table =
                xkb_compose_table_new_from_locale(context, locale.c_str(), XKB_COMPOSE_COMPILE_NO_FLAGS)) {
            return table;
        }
    }
    return LoadBuiltInComposeTable(context);
}

}  // namespace keyboard
