/*
 * Adds single font files to fontconfig's application fonts and answers questions through its
 * current configuration, which the null first arguments select. Both registering and the
 * registration query resolve the path with AbsolutePath first, so different spellings of one file
 * compare equal. Each public function calls FcInit itself, so callers need no start-up step.
 */
#include "platform/font/font_registry.h"

#include <fontconfig/fontconfig.h>

#include <climits>
#include <cstdlib>

namespace font {

namespace {

const FcChar8* AsFc(const std::string& text) { return reinterpret_cast<const FcChar8*>(text.c_str()); }

// Font files are kept by absolute path, so a later change of the current directory cannot lose them.
std::string AbsolutePath(const std::string& path) {
    char resolved[PATH_MAX];
    // realpath needs the file to exist and also resolves symbolic links; the empty string tells
    // callers that it failed.
    return realpath(path.c_str(), resolved) ? std::string(resolved) : std::string();
}

}  // namespace

bool RegisterFontFile(const std::string& path) {
    std::string absolute = AbsolutePath(path);
    if (absolute.empty() || !FcInit()) return false;
    return FcConfigAppFontAddFile(nullptr, AsFc(absolute)) == FcTrue;
}

void ClearRegisteredFonts() {
    if (FcInit()) FcConfigAppFontClear(nullptr);
}

bool IsFontFileRegistered(const std::string& path) {
    std::string absolute = AbsolutePath(path);
    if (absolute.empty() || !FcInit()) return false;
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FILE, AsFc(absolute));
    FcObjectSet* objects = FcObjectSetBuild(FC_FILE, nullptr);
    // Listing returns only patterns that match the file exactly, where FcFontMatch would offer the
    // nearest face.
    FcFontSet* found = FcFontList(nullptr, pattern, objects);
    bool registered = found && found->nfont > 0;
    if (found) FcFontSetDestroy(found);
    FcObjectSetDestroy(objects);
    FcPatternDestroy(pattern);
    return registered;
}

std::string FindFontFile(const std::string& family) {
    if (!FcInit()) return {};
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, AsFc(family));
    FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    std::string file;
    FcChar8* name = nullptr;
    if (match && FcPatternGetString(match, FC_FILE, 0, &name) == FcResultMatch && name) {
        // The string belongs to match, so it is copied before match is destroyed.
        file = reinterpret_cast<const char*>(name);
    }
    if (match) FcPatternDestroy(match);
    FcPatternDestroy(pattern);
    return file;
}

}  // namespace font
