#include "tools/install/installer.h"

#include <sys/stat.h>

#include <cstring>
#include <filesystem>
#include <system_error>

#include "platform/sys/atomic_file.h"
#include "platform/sys/record_file.h"
#include "tools/install/install_record.h"

namespace installer {

namespace fs = std::filesystem;

namespace {

// The largest file an installation holds is a speech file of a few megabytes; this leaves room enough.
constexpr size_t kMaxInstalledFileBytes = size_t{1} << 30;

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

namespace {

// A learner's file the program moved aside in a build's own folder is no more shipped than the file was.
bool IsDamagedCopyName(const std::string& name) {
    const size_t at = name.rfind(".damaged");
    if (at == std::string::npos) return false;
    const std::string rest = name.substr(at + 8);
    return rest.empty() || (rest.size() > 1 && rest[0] == '-' && rest.find_first_not_of("0123456789", 1) == std::string::npos);
}

enum class Step { Write, Skip, Keep };

// What to do with one shipped file, from what the last installation put there and what stands there now.
Step Decide(const std::string& relative, const std::vector<uint8_t>& shipped, const uint64_t* recorded,
            bool exists, const std::string& target) {
    if (recorded && !exists) return Step::Keep;  // he removed it: it stays removed
    if (!exists) return Step::Write;
    if (IsStartingFile(relative)) return Step::Keep;  // a list once there is his
    std::vector<uint8_t> there;
    const bool readable =
        sys::ReadFileBytes(target.c_str(), kMaxInstalledFileBytes, there).outcome == sys::ReadOutcome::Read;
    if (readable && there == shipped) return Step::Skip;
    // Without a record (a first installation, or one older than the record) a shipped file is refreshed as
    // it always was; with one, only a file still as it was installed.
    if (recorded && readable && InstallRecord::Fingerprint(there) != *recorded) return Step::Keep;
    return Step::Write;
}

}  // namespace

InstallReport Install(const std::string& from, const std::string& to) {
    InstallReport report;
    std::error_code ec;
    fs::create_directories(to, ec);
    if (ec) {
        report.errors.push_back(to + ": " + ec.message());
        return report;
    }
    InstallRecord record;
    record.Load(to);
    fs::recursive_directory_iterator it(from, ec), end;
    if (ec) report.errors.push_back(from + ": " + ec.message());
    for (; !ec && it != end; it.increment(ec)) {
        const fs::path source = it->path();
        const std::string relative = fs::relative(source, from).generic_string();
        const fs::path target = fs::path(to) / relative;
        std::error_code fileError;
        if (it->is_directory(fileError)) {
            fs::create_directories(target, fileError);
            if (fileError) report.errors.push_back(relative + ": " + fileError.message());
            continue;
        }
        const std::string name = source.filename().string();
        if (!it->is_regular_file(fileError) || sys::IsTemporaryName(name) || IsDamagedCopyName(name)) continue;
        // What the program wrote into the build's folder is not shipped: the learner's copies are his own.
        if (IsLearnersFile(relative) || relative == InstallRecord::kFileName) continue;
        std::vector<uint8_t> bytes;
        const sys::ReadResult read = sys::ReadFileBytes(source.c_str(), kMaxInstalledFileBytes, bytes);
        if (read.outcome != sys::ReadOutcome::Read) {
            report.errors.push_back(relative + ": " + read.reason);
            continue;
        }
        struct stat there {};
        const bool exists = ::lstat(target.c_str(), &there) == 0;
        const uint64_t fingerprint = InstallRecord::Fingerprint(bytes);
        const Step step = Decide(relative, bytes, record.Find(relative), exists, target.string());
        if (step == Step::Keep) {
            report.kept.push_back(relative);
            continue;
        }
        if (step == Step::Skip) {
            record.Set(relative, fingerprint);
            continue;
        }
        std::string reason;
        if (!sys::WriteRecordFile(target.c_str(), bytes.data(), bytes.size(), &reason)) {
            report.errors.push_back(relative + ": " + reason);
            continue;
        }
        // The program and the shipped content keep the build's permissions (the program stays executable).
        fs::permissions(target, fs::status(source).permissions(), fileError);
        record.Set(relative, fingerprint);
        report.written.push_back(relative);
    }
    if (ec) report.errors.push_back(from + ": " + ec.message());
    std::string reason;
    if (!record.Save(to, &reason)) report.errors.push_back(std::string(InstallRecord::kFileName) + ": " + reason);
    return report;
}

}  // namespace installer
