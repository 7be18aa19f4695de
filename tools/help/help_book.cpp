/*
 * Turns the text of a book table into page records, checks them against the page texts, and
 * renders the project, contents and index files from them. ParseBookTable comes first and keeps
 * only well-formed rows, in table order. CheckBook then takes those rows with a map from file name
 * to HTML and uses PageLinks to follow the links of each page. The three writers only format what
 * they are given, so a caller checks the book before using their output. The functions share no
 * state, touch no files and report problems as text.
 */
#include "tools/help/help_book.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <set>
#include <sstream>

namespace help_tool {
namespace {

// The casts matter because isspace is undefined for negative char values, which bytes above 127
// can be. Text of nothing but whitespace gives an empty string, and the carriage return of a
// Windows line ending goes too.
std::string Trim(const std::string& s) {
    size_t b = 0, e = s.size();
    while (b < e && std::isspace(static_cast<unsigned char>(s[b]))) ++b;
    while (e > b && std::isspace(static_cast<unsigned char>(s[e - 1]))) --e;
    return s.substr(b, e - b);
}

// Without slashes or other special characters a name stays inside the book's folder when it is
// joined to a path. The ending is matched in lower case and needs something before it: "a.htm"
// passes, while ".htm", "a.HTM" and "a.html" do not.
bool IsPlainPageName(const std::string& name) {
    if (name.empty() || name.size() > 64 || name == "." || name == "..") return false;
    for (unsigned char c : name) {
        if (!(std::isalnum(c) || c == '_' || c == '-' || c == '.')) return false;
    }
    return name.size() > 4 && name.substr(name.size() - 4) == ".htm";
}

// A colon counts as a scheme only when no slash comes before it. "mailto:x" has no slash at all,
// and npos is larger than any position, so it is external; "a/b:c" has its slash at 1 and its
// colon at 3, so it is not.
bool IsExternal(const std::string& target) {
    const size_t colon = target.find(':');
    return colon != std::string::npos && target.find('/') > colon;
}

// Text safe inside a double-quoted attribute and between tags.
std::string Escaped(const std::string& s) {
    // The input is walked once, so the ampersands this adds are not escaped again.
    std::string out;
    for (char c : s) {
        switch (c) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '"': out += "&quot;"; break;
            default: out += c;
        }
    }
    return out;
}

// The contents asks for the ID parameter and the index does not. Title and file go through
// Escaped, so a quote in a title cannot end the attribute early.
std::string ObjectEntry(const BookPage& page, bool withId) {
    std::ostringstream out;
    out << "<li><object type=\"text/sitemap\">\n"
        << "  <param name=\"Name\" value=\"" << Escaped(page.title) << "\">\n"
        << "  <param name=\"Local\" value=\"" << Escaped(page.file) << "\">\n";
    if (withId) out << "  <param name=\"ID\" value=\"" << page.context << "\">\n";
    out << "</object>\n";
    return out.str();
}

}  // namespace

// A bad row is reported and skipped, and reading goes on. The good rows are returned even then, so
// the caller must look at errors, which is added to and never cleared.
std::vector<BookPage> ParseBookTable(const std::string& text, std::vector<std::string>& errors) {
    std::vector<BookPage> book;
    std::istringstream in(text);
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        // Blank and comment lines are counted too, so the number in a message is the line's place
        // in the file.
        ++number;
        const std::string trimmed = Trim(line);
        if (trimmed.empty() || trimmed[0] == '#') continue;
        const size_t a = trimmed.find('|');
        // Only the first two bars divide the row, so a title may hold more of them. When the first
        // is missing, the second search is skipped, as npos + 1 would wrap to 0 and start over.
        const size_t b = a == std::string::npos ? a : trimmed.find('|', a + 1);
        if (b == std::string::npos) {
            errors.push_back("book table line " + std::to_string(number) + ": expected context|page|title");
            continue;
        }
        BookPage page;
        const std::string id = Trim(trimmed.substr(0, a));
        const auto [end, ec] = std::from_chars(id.data(), id.data() + id.size(), page.context);
        // The whole field must be a number that fits: "12a" stops at the "a", an empty field gives
        // an error code, and "-3" parses but is refused as negative.
        if (ec != std::errc() || end != id.data() + id.size() || page.context < 0) {
            errors.push_back("book table line " + std::to_string(number) + ": bad context id \"" + id + "\"");
            continue;
        }
        // For "12|x.htm|A" the bars are at 2 and 8, so 5 characters are taken from position 3. The
        // name itself is left for CheckBook to judge.
        page.file = Trim(trimmed.substr(a + 1, b - a - 1));
        page.title = Trim(trimmed.substr(b + 1));
        if (page.title.empty()) {
            errors.push_back("book table line " + std::to_string(number) + ": no title");
            continue;
        }
        book.push_back(page);
    }
    return book;
}

std::vector<std::string> PageLinks(const std::string& html) {
    std::vector<std::string> links;
    // The lowered copy has the same length as the page, so a position found in it is valid in
    // html. Attribute names are matched in any case while targets keep their own spelling.
    std::string lower(html.size(), ' ');
    std::transform(html.begin(), html.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    for (size_t at = lower.find("href"); at != std::string::npos; at = lower.find("href", at + 4)) {
        size_t i = at + 4;
        while (i < lower.size() && std::isspace(static_cast<unsigned char>(lower[i]))) ++i;
        if (i >= lower.size() || lower[i] != '=') continue;
        ++i;
        while (i < lower.size() && std::isspace(static_cast<unsigned char>(lower[i]))) ++i;
        if (i >= lower.size()) break;
        std::string target;
        // A quoted value ends at the same kind of quote that opened it. If none follows, the scan
        // stops and returns the links found so far.
        if (html[i] == '"' || html[i] == '\'') {
            const size_t close = html.find(html[i], i + 1);
            if (close == std::string::npos) break;
            target = html.substr(i + 1, close - i - 1);
        } else {
            size_t e = i;
            while (e < html.size() && !std::isspace(static_cast<unsigned char>(html[e])) && html[e] != '>') ++e;
            target = html.substr(i, e - i);
        }
        // A target without "#" is kept whole, because substr up to npos takes everything. "#top"
        // becomes an empty string, which CheckBook reads as a link within the page.
        if (!IsExternal(target)) target = target.substr(0, target.find('#'));
        links.push_back(target);
    }
    return links;
}

std::vector<std::string> CheckBook(const std::vector<BookPage>& book, const std::map<std::string, std::string>& pages,
                                   const std::vector<int>& requiredContexts) {
    std::vector<std::string> errors;
    std::set<int> contexts;
    std::set<std::string> files;
    // This pass must finish before links are checked, since a page may link to one that stands
    // later in the table.
    for (const BookPage& page : book) {
        if (!contexts.insert(page.context).second)
            errors.push_back("context " + std::to_string(page.context) + " is named twice");
        if (!files.insert(page.file).second) errors.push_back("page " + page.file + " is named twice");
        if (!IsPlainPageName(page.file)) errors.push_back("page name \"" + page.file + "\" is not a plain .htm name");
        else if (!pages.count(page.file)) errors.push_back("page " + page.file + " is missing");
    }
    if (!contexts.count(0)) errors.push_back("the book has no contents page (context 0)");
    for (int id : requiredContexts) {
        if (!contexts.count(id)) errors.push_back("context " + std::to_string(id) + " has no page");
    }
    for (const BookPage& page : book) {
        const auto found = pages.find(page.file);
        // A page without text was already reported above, as missing or badly named.
        if (found == pages.end()) continue;
        for (const std::string& target : PageLinks(found->second)) {
            if (target.empty()) continue;  // a link within the page
            if (IsExternal(target)) errors.push_back(page.file + " links outside the book: " + target);
            else if (!files.count(target)) errors.push_back(page.file + " links to a missing page: " + target);
        }
    }
    return errors;
}

// Without a context 0 the default topic is empty and the title is "Help". The --check run compares
// this output byte for byte with the installed file, so changing any text here makes books
// installed earlier fail until they are built again.
std::string ProjectFile(const std::vector<BookPage>& book) {
    std::ostringstream out;
    const BookPage* contents = nullptr;
    for (const BookPage& page : book) {
        if (page.context == 0) contents = &page;
    }
    out << "[OPTIONS]\n"
        << "Compatibility=1.1 or later\n"
        << "Contents file=" << kContentsName << "\n"
        << "Index file=" << kIndexName << "\n"
        << "Default topic=" << (contents ? contents->file : std::string()) << "\n"
        << "Title=" << (contents ? contents->title : std::string("Help")) << "\n"
        << "Language=0x409 English (United States)\n"
        << "\n[FILES]\n";
    for (const BookPage& page : book) out << page.file << "\n";
    return out.str();
}

std::string ContentsFile(const std::vector<BookPage>& book) {
    std::ostringstream out;
    out << "<html><head></head><body>\n<ul>\n";
    for (const BookPage& page : book) out << ObjectEntry(page, true);
    out << "</ul>\n</body></html>\n";
    return out.str();
}

std::string IndexFile(const std::vector<BookPage>& book) {
    std::vector<BookPage> sorted = book;
    // Titles are compared by byte value, so "Zoom" comes before "about". The sort works on a copy,
    // which leaves the table order for the other files.
    std::sort(sorted.begin(), sorted.end(), [](const BookPage& a, const BookPage& b) { return a.title < b.title; });
    std::ostringstream out;
    out << "<html><head></head><body>\n<ul>\n";
    for (const BookPage& page : sorted) out << ObjectEntry(page, false);
    out << "</ul>\n</body></html>\n";
    return out.str();
}

}  // namespace help_tool
