#include "platform/help/tag_nesting.h"

#include <algorithm>
#include <cstddef>
#include <map>
#include <string>
#include <vector>

namespace help {
namespace {

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

char Upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

// The toolkit keeps the first 255 characters of a tag's name.
constexpr size_t kNameLength = 255;

// At '<' of "<!--": the position the toolkit's comment skip leaves, the closing '>' or, for a comment
// without end, its second '-'. npos when no comment starts here.
size_t SkipComment(std::string_view s, size_t at) {
    if (s.compare(at, 4, "<!--") != 0) return std::string_view::npos;
    int dashes = 0;
    for (size_t p = at + 4; p < s.size(); ++p) {
        const char c = s[p];
        if (IsSpace(c) && dashes >= 2) continue;
        if (c == '>' && dashes >= 2) return p;
        dashes = c == '-' ? dashes + 1 : 0;
    }
    return at + 3;
}

// After the opening tag of a script or style element (at its '>'): the toolkit skips the element's text
// up to just before its end tag; without one it skips nothing.
size_t SkipElementText(std::string_view s, size_t from, const std::string& name) {
    size_t pos = from;
    while (pos < s.size()) {
        while (pos + 1 < s.size() && (s[pos] != '<' || s[pos + 1] != '/')) ++pos;
        if (s[pos] == '<') ++pos;
        size_t matched = 0;
        while (pos < s.size() && matched < name.size()) {
            const char c = s[pos];
            if (c == '>' || c == '<') break;
            if (Upper(c) == name[matched]) {
                ++matched;
            } else if (c != ' ' && c != '\n' && c != '\r' && c != '\t') {
                matched = 0;
            }
            ++pos;
        }
        if (matched == name.size()) return pos - name.size() - 3;
        ++pos;
    }
    return from;
}

}  // namespace

int TagNesting(std::string_view html) {
    std::vector<bool> tags;     // closing or not, in order
    std::vector<bool> matched;  // paired with another tag
    std::map<std::string, std::vector<size_t>> unclosed;
    for (size_t pos = 0; pos < html.size(); ++pos) {
        if (html[pos] != '<') continue;
        const size_t comment = SkipComment(html, pos);
        if (comment != std::string_view::npos) {
            pos = comment;
            continue;
        }
        const size_t start = pos++;
        std::string name;
        while (pos < html.size() && name.size() < kNameLength && html[pos] != '>' && !IsSpace(html[pos])) {
            if (static_cast<unsigned char>(html[pos]) >= 0x80) return -1;
            name += Upper(html[pos++]);
        }
        while (pos < html.size() && html[pos] != '>') ++pos;
        const bool closing = start + 1 < html.size() && html[start + 1] == '/';
        tags.push_back(closing);
        matched.push_back(false);
        if (closing) {
            // The nearest unclosed tag of that name is the last one still waiting under it.
            auto waiting = unclosed.find(name.substr(1));
            if (waiting != unclosed.end() && !waiting->second.empty()) {
                matched[waiting->second.back()] = true;
                matched.back() = true;
                waiting->second.pop_back();
            }
        } else {
            unclosed[name].push_back(tags.size() - 1);
            if (name == "SCRIPT" || name == "STYLE") pos = SkipElementText(html, pos, name);
        }
    }
    int depth = 0, deepest = 0;
    for (size_t i = 0; i < tags.size(); ++i) {
        if (!matched[i]) continue;
        depth += tags[i] ? -1 : 1;
        deepest = std::max(deepest, depth);
    }
    return deepest;
}

}  // namespace help
