#include "data/learner_files.h"

#include "data/globals.h"

#include <algorithm>
#include <cstring>
#include "data/lesson_data.h"
#include "platform/sys/atomic_file.h"
#include "platform/sys/move_aside.h"

CLearnerFiles g_LearnerFiles;

// Keeps one entry a path: a repeated problem replaces the reason.
void CLearnerFiles::Remember(std::vector<LearnerFileProblem>& list, const char* path, const std::string& reason) {
    for (LearnerFileProblem& problem : list) {
        if (problem.path == path) {
            problem.reason = reason;
            return;
        }
    }
    list.push_back({path, reason});
}

sys::ReadResult CLearnerFiles::Read(const char* path, void* buffer, size_t capacity) {
    sys::ReadResult result = sys::ReadRecord(path, buffer, capacity);
    // Only Refused is remembered; after any other outcome the path can still be saved.
    if (result.outcome == sys::ReadOutcome::Refused) Remember(m_unreadable, path, result.reason);
    return result;
}

sys::ReadResult CLearnerFiles::ReadBytes(const char* path, size_t maxBytes, std::vector<uint8_t>& bytes) {
    sys::ReadResult result = sys::ReadFileBytes(path, maxBytes, bytes);
    if (result.outcome == sys::ReadOutcome::Refused) Remember(m_unreadable, path, result.reason);
    return result;
}

RecordState CLearnerFiles::ReadWholeRecord(const char* path, void* record, size_t size, RecordCheck check) {
    // One byte more than the record, so that a longer file shows itself without being read to its end.
    std::vector<uint8_t> bytes(size + 1);
    const sys::ReadResult read = sys::ReadRecord(path, bytes.data(), bytes.size());
    if (read.outcome == sys::ReadOutcome::Missing) return RecordState::Missing;
    if (read.outcome == sys::ReadOutcome::Refused) {
        Remember(m_unreadable, path, read.reason);
        return RecordState::Kept;
    }
    // An empty file holds nothing to keep.
    if (read.count == 0) return RecordState::Missing;
    std::string damage;
    if (read.count > static_cast<long>(size)) {
        damage = "it is longer than " + std::to_string(size) + " bytes";
    } else if (read.count < static_cast<long>(size)) {
        damage = "it is cut short at " + std::to_string(read.count) + " of " + std::to_string(size) + " bytes";
    } else if (check) {
        damage = check(bytes.data());
    }
    if (damage.empty()) {
        std::memcpy(record, bytes.data(), size);
        return RecordState::Whole;
    }
    return MoveAsideDamaged(path, damage) ? RecordState::Damaged : RecordState::Kept;
}

bool CLearnerFiles::MoveAsideDamaged(const char* path, const std::string& damage) {
    std::string movedTo, reason;
    if (!sys::MoveAside(path, movedTo, &reason)) {
        Remember(m_unreadable, path, "damaged (" + damage + ") and it could not be moved aside: " + reason);
        return false;
    }
    Remember(m_damaged, path, damage + "; kept as " + movedTo);
    return true;
}

bool CLearnerFiles::IsKept(const char* path) const {
    for (const LearnerFileProblem& problem : m_unreadable) {
        if (problem.path == path) return true;
    }
    return false;
}

bool CLearnerFiles::Save(const char* path, const void* data, size_t size) {
    for (const LearnerFileProblem& problem : m_unreadable) {
        if (problem.path == path) {
            // Remember changes the other list here, so `problem` stays valid during the call.
            Remember(m_failedSaves, path, "it could not be read (" + problem.reason + "), so it was left as it was");
            return false;
        }
    }
    std::string reason;
    if (sys::WriteRecordFile(path, data, size, &reason)) return true;
    Remember(m_failedSaves, path, reason);
    return false;
}

void CLearnerFiles::Clear() {
    m_unreadable.clear();
    m_failedSaves.clear();
    m_damaged.clear();
}

std::string CLearnerFiles::Describe(const std::vector<LearnerFileProblem>& problems) {
    std::string text;
    for (const LearnerFileProblem& problem : problems) text += problem.path + ": " + problem.reason + "\n";
    return text;
}

void RemoveInterruptedSaves() {
    // The path getters share one buffer: each is copied before the next is asked.
    std::vector<std::string> folders{""};
    std::string lesson = g_Globals.GetSavedLessonPath();
    // Keeps the part up to the last slash: "text/savedlsn" gives "text/". Without a slash, npos +
    // 1 wraps to 0 and the folder is empty.
    folders.push_back(lesson.substr(0, lesson.find_last_of('/') + 1));
    folders.push_back(g_Globals.GetListsFolder());
    folders.push_back(g_Globals.GetPicturesPath());
    folders.push_back(g_Globals.GetMeshDataFolder());
    if (g_Globals.HasSaveFolder()) folders.push_back(g_Globals.GetDocumentsFolder());
    for (std::string& folder : folders) {
        // Drops the closing slash, "text/" becoming "text". The size test keeps back() off the
        // empty first entry and leaves a lone "/" whole.
        if (folder.size() > 1 && folder.back() == '/') folder.pop_back();
        sys::RemoveTemporaries(folder.c_str());
    }
}

std::vector<LearnerFileProblem> FindUnwritableFolders() {
    std::vector<LearnerFileProblem> problems;
    std::string lesson = g_Globals.GetSavedLessonPath();
    const std::string folders[] = {".", lesson.substr(0, lesson.find_last_of('/')), g_Globals.GetListsFolder()};
    // The working copy is the largest file saved at exit: a folder that takes it takes the others. Its
    // size in zeros is written a small block at a time, so no copy of it stays in memory.
    const std::vector<uint8_t> zeros(64 * 1024, 0);
    const auto writeProbe = [&zeros](sys::AtomicFile& file) {
        for (size_t left = sizeof(LessonData); left > 0;) {
            const size_t size = std::min(left, zeros.size());
            if (!file.Write(zeros.data(), size)) return false;
            left -= size;
        }
        return true;
    };
    for (std::string folder : folders) {
        if (folder.size() > 1 && folder.back() == '/') folder.pop_back();
        if (folder.empty()) folder = ".";
        // A temporary of the saves' own kind: never committed, so nothing of it stays, and a start killed
        // meanwhile leaves a name the next start removes.
        sys::AtomicFile file;
        const bool ok = file.Create((folder + "/write-test").c_str()) && writeProbe(file);
        if (!ok) problems.push_back({folder + "/", file.Reason()});
        file.Discard();
    }
    return problems;
}
