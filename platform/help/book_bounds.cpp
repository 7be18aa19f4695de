#include "platform/help/book_bounds.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/help/tag_nesting.h"

namespace help {
namespace {

constexpr size_t kMaxNameLength = 100;

// The toolkit decodes the book as UTF-8 (its pages are served so); text it could not decode whole would
// be shown in part or not at all, and a NUL would end its reading early.
bool IsCleanUtf8(std::string_view text) {
    for (size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c == 0) return false;
        size_t extra = 0;
        unsigned long code = c;
        if (c < 0x80) {
            extra = 0;
        } else if ((c & 0xE0) == 0xC0) {
            extra = 1, code = c & 0x1F;
        } else if ((c & 0xF0) == 0xE0) {
            extra = 2, code = c & 0x0F;
        } else if ((c & 0xF8) == 0xF0) {
            extra = 3, code = c & 0x07;
        } else {
            return false;
        }
        if (i + extra >= text.size() && extra > 0) return false;
        for (size_t k = 1; k <= extra; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0) != 0x80) return false;
            code = (code << 6) | (next & 0x3F);
        }
        static constexpr unsigned long kLeast[] = {0, 0x80, 0x800, 0x10000};
        if (code < kLeast[extra] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return false;
        i += extra + 1;
    }
    return true;
}

}  // namespace

bool IsBookFileName(std::string_view name) {
    if (name.empty() || name.size() > kMaxNameLength || name == "." || name == "..") return false;
    for (const char c : name) {
        const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
        if (!letter && c != '_' && c != '-' && c != '.') return false;
    }
    return true;
}

bool IsWithinBookBounds(std::string_view text) {
    if (text.size() > kMaxBookFileBytes || !IsCleanUtf8(text)) return false;
    const int nesting = TagNesting(text);
    return nesting >= 0 && nesting <= kMaxBookNesting;
}

bool ReadBookFile(const std::string& path, std::string& text) {
    text.clear();
    // Not blocking on a pipe or a device named like a page; only a regular file is read.
    const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat info {};
    bool ok = fstat(fd, &info) == 0 && S_ISREG(info.st_mode) &&
              static_cast<unsigned long long>(info.st_size) <= kMaxBookFileBytes;
    if (ok) {
        // One byte more than the bound tells a file that grew since it was measured.
        std::string buffer(kMaxBookFileBytes + 1, '\0');
        size_t got = 0;
        while (got < buffer.size()) {
            const ssize_t n = read(fd, buffer.data() + got, buffer.size() - got);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) {
                ok = false;
                break;
            }
            if (n == 0) break;
            got += static_cast<size_t>(n);
        }
        buffer.resize(got);
        ok = ok && IsWithinBookBounds(buffer);
        if (ok) text = std::move(buffer);
    }
    close(fd);
    return ok;
}

}  // namespace help
