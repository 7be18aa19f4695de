/*
 * Reads the link addresses from a small text file in the common folder. LoadLinkSettings fetches
 * the bytes and ParseLinkSettings picks out the known names; a name that is absent leaves its
 * address empty, and a repeated one takes the last value.
 */
#include "data/link_settings.h"

#include <sstream>
#include <vector>

#include "data/globals.h"
#include "platform/sys/record_file.h"

namespace {

// Removing "\r" as well lets files with Windows line ends work, since getline cuts only at "\n".
std::string Trimmed(const std::string& s) {
    const size_t b = s.find_first_not_of(" \t\r");
    if (b == std::string::npos) return {};
    return s.substr(b, s.find_last_not_of(" \t\r") - b + 1);
}

}  // namespace

LinkSettings ParseLinkSettings(const std::string& text) {
    LinkSettings links;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        // The first "=" divides the line, so an address may contain more: "order_page=a?b=c" gives
        // "a?b=c".
        const size_t eq = line.find('=');
        if (line.empty() || line[0] == '#' || eq == std::string::npos) continue;
        const std::string name = Trimmed(line.substr(0, eq));
        const std::string value = Trimmed(line.substr(eq + 1));
        if (name == "web_site") links.webSite = value;
        else if (name == "contact") links.contact = value;
        else if (name == "version_page") links.versionPage = value;
        else if (name == "order_page") links.orderPage = value;
    }
    return links;
}

LinkSettings LoadLinkSettings() {
    const std::string path = std::string(g_Globals.GetCommonFolder()) + kLinkSettingsName;
    std::vector<uint8_t> bytes;
    if (!sys::ReadWholeFile(path.c_str(), 64 * 1024, bytes)) return {};
    return ParseLinkSettings(std::string(bytes.begin(), bytes.end()));
}
