/*
 * Copies a build's folder tree over an installation, deciding file by file whether to write, skip
 * or keep. Each source path is made relative, and that relative path decides whether the file is
 * the learner's, a starting list or shipped content. Shipped content is read whole, compared with
 * what is installed and written only if it differs. A failure on one file goes into the report and
 * the walk continues; only a failure to create the target folder or to walk the source ends it.
 */
#include "tools/install/installer.h"

#include <sys/stat.h>

#include <cstring>
#include <filesystem>
#include <system_error>

#include "platform/sys/atomic_file.h"
#include "platform/sys/record_file.h"

namespace installer {

namespace fs = std::filesystem;

namespace {

// The largest file an installation holds is a speech file of a few megabytes; this leaves room enough.
constexpr size_t kMaxInstalledFileBytes = size_t{1} << 30;

// A file that cannot be read or exceeds the limit counts as different, so the caller goes on to
// write it.
bool SameBytes(const std::vector<uint8_t>& bytes, const std::string& path) {
    std::vector<uint8_t> old;
    return sys::ReadFileBytes(path.c_str(), kMaxInstalledFileBytes, old).outcome == sys::ReadOutcome::Read &&
           old == bytes;
}

}  // namespace

// The match is exact, on the path from the installation root with forward slashes; a file of the
// same name in another folder is not covered.
bool IsLearnersFile(const std::string& relative) {
    return relative == "options.txt" || relative == "text/savedlsn" || relative == "text/score.twb" ||
           relative == "tmp.wav";
}

// Searching backwards from position 0 can match only at the start, so "lists/a.txt" qualifies and
// "old/lists/a.txt" does not.
bool IsStartingFile(const std::string& relative) { return relative.rfind("lists/", 0) == 0; }

InstallReport Install(const std::string& from, const std::string& to) {
    InstallReport report;
    std::error_code ec;
    fs::create_directories(to, ec);
    if (ec) {
        report.errors.push_back(to + ": " + ec.message());
        return report;
    }
    fs::recursive_directory_iterator it(from, ec), end;
    if (ec) report.errors.push_back(from + ": " + ec.message());
    // The non-throwing increment puts a walking error in ec, which ends the loop. Errors on single
    // entries go to fileError instead, so they cannot stop the walk.
    for (; !ec && it != end; it.increment(ec)) {
        const fs::path source = it->path();
        // The generic form uses forward slashes, as the name tests expect.
        const std::string relative = fs::relative(source, from).generic_string();
        const fs::path target = fs::path(to) / relative;
        std::error_code fileError;
        if (it->is_directory(fileError)) {
            fs::create_directories(target, fileError);
            if (fileError) report.errors.push_back(relative + ": " + fileError.message());
            continue;
        }
        if (!it->is_regular_file(fileError) || sys::IsTemporaryName(source.filename().string())) continue;
        // What the program wrote into the build's folder is not shipped: the learner's copies are his own.
        if (IsLearnersFile(relative)) continue;
        struct stat there {};
        // lstat looks at a link itself, so even a dangling link in place of a starting list counts
        // as present and is kept.
        const bool exists = ::lstat(target.c_str(), &there) == 0;
        if (exists && IsStartingFile(relative)) {
            report.kept.push_back(relative);
            continue;
        }
        std::vector<uint8_t> bytes;
        // The source is read in full before the target is touched, so an unreadable one leaves the
        // installed file as it was.
        const sys::ReadResult read = sys::ReadFileBytes(source.c_str(), kMaxInstalledFileBytes, bytes);
        if (read.outcome != sys::ReadOutcome::Read) {
            report.errors.push_back(relative + ": " + read.reason);
            continue;
        }
        // Skipping here keeps the file time, and the file is not counted as written. A link never
        // passes the regular-file test, so it is not compared through to its target.
        if (exists && S_ISREG(there.st_mode) && SameBytes(bytes, target.string())) continue;
        std::string reason;
        if (!sys::WriteRecordFile(target.c_str(), bytes.data(), bytes.size(), &reason)) {
            report.errors.push_back(relative + ": " + reason);
            continue;
        }
        // The program and the shipped content keep the build's permissions (the program stays executable).
        fs::permissions(target, fs::status(source).permissions(), fileError);
        report.written.push_back(relative);
    }
    if (ec) report.errors.push_back(from + ": " + ec.message());
    return report;
}

}  // namespace installer
