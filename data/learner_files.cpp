/*
 * Stands between the program and the learner's files, keeping one list of refused reads and one of
 * failed saves. A refused read puts the path on the first list, and Save then turns that path away
 * until Clear, so files must be read before they are saved. Paths are compared as text, so a file
 * needs the same spelling in each call.
 */
#include "data/learner_files.h"

#include "data/globals.h"
#include "platform/sys/atomic_file.h"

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
