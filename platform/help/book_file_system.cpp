/*
 * Serves help pages to the toolkit under an address scheme of its own, so that each read goes
 * through ReadBookFile and its bounds. ServeBookFolder records a folder in a process-wide set and
 * sees that the handler is registered; BookAddress builds an address with the folder escaped.
 * OpenFile reverses that, splits folder from name and answers only for a recorded folder, which
 * must therefore be handed in first, spelled exactly as in the address.
 */
#include "platform/help/book_file_system.h"

#include <algorithm>
#include <set>

#include <wx/datetime.h>
#include <wx/filesys.h>
#include <wx/mstream.h>

#include "platform/help/book_bounds.h"

namespace help {
namespace {

const char kScheme[] = "tavelion-help";

std::set<std::string>& ServedFolders() {
    static std::set<std::string> folders;
    return folders;
}

bool KeptAsIs(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '/' || c == '.' ||
           c == '_' || c == '-';
}

// A folder's bytes in the address, so that neither ':' nor '#' nor '%' in it reads as the toolkit's.
std::string Escaped(const std::string& path) {
    static const char kHex[] = "0123456789ABCDEF";
    std::string out;
    for (const char c : path) {
        if (KeptAsIs(c)) {
            out += c;
        } else {
            // Unsigned, since a byte from 0x80 up could be negative as a char and index before
            // kHex. A ':' (0x3A) becomes "%3A".
            const auto b = static_cast<unsigned char>(c);
            out += '%';
            out += kHex[b >> 4];
            out += kHex[b & 15];
        }
    }
    return out;
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Takes only the upper-case digits Escaped writes. On false, `out` may hold the part decoded so
// far.
bool Unescaped(const std::string& text, std::string& out) {
    out.clear();
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            out += text[i];
            continue;
        }
        if (i + 2 >= text.size()) return false;
        const int high = HexDigit(text[i + 1]), low = HexDigit(text[i + 2]);
        if (high < 0 || low < 0) return false;
        out += static_cast<char>(high * 16 + low);
        i += 2;
    }
    return true;
}

// The bytes of a file, owned by the stream the toolkit reads them from.
struct TextHolder {
    std::string text;
};
// The base order matters: wxMemoryInputStream reads the bytes in place without copying them, so
// the text must be built before the stream and outlive it.
class TextStream final : private TextHolder, public wxMemoryInputStream {
public:
    explicit TextStream(std::string bytes)
        : TextHolder{std::move(bytes)}, wxMemoryInputStream(text.data(), text.size()) {}
};

class BookFileSystemHandler final : public wxFileSystemHandler {
public:
    bool CanOpen(const wxString& location) override { return GetProtocol(location) == kScheme; }

    wxFSFile* OpenFile(wxFileSystem&, const wxString& location) override {
        const std::string address = location.ToStdString(wxConvUTF8);
        const std::string prefix = std::string(kScheme) + ":";
        if (address.compare(0, prefix.size(), prefix) != 0) return nullptr;
        const size_t hash = address.find('#');
        // In "tavelion-help:/a/b.htm#top" the prefix is 14 long and '#' is at 22, which leaves the
        // 8 characters of "/a/b.htm". Without an anchor the length is huge and substr stops at the
        // end.
        const std::string escaped = address.substr(prefix.size(), hash - std::min(hash, prefix.size()));
        std::string path;
        if (!Unescaped(escaped, path)) return nullptr;
        const size_t slash = path.rfind('/');
        if (slash == std::string::npos) return nullptr;
        const std::string folder = path.substr(0, slash), name = path.substr(slash + 1);
        if (!ServedFolders().count(folder) || !IsBookFileName(name)) return nullptr;
        std::string text;
        // The bytes checked here are the ones served, so a page changed since the book was loaded
        // is still held to the bounds.
        if (!ReadBookFile(path, text)) return nullptr;
        const wxString anchor =
            hash == std::string::npos ? wxString() : wxString::FromUTF8(address.substr(hash + 1));
        return new wxFSFile(new TextStream(std::move(text)), BookAddress(folder, name), "text/html; charset=utf-8",
                            anchor, wxDateTime());
    }
};

}  // namespace

// The name goes in unescaped: one that IsBookFileName accepts holds only characters that Escaped
// would keep.
wxString BookAddress(const std::string& folder, const std::string& name) {
    return wxString::FromUTF8(std::string(kScheme) + ":" + Escaped(folder) + "/" + name);
}

void ServeBookFolder(const std::string& folder) {
    ServedFolders().insert(folder);
    // The toolkit drops its handlers when it shuts down; a later start needs ours again.
    if (!wxFileSystem::HasHandlerForPath(BookAddress("/", "x"))) wxFileSystem::AddHandler(new BookFileSystemHandler);
}

}  // namespace help
