#pragma once
#include <cstddef>
#include <string>
#include <vector>

#include "platform/sys/record_file.h"

// The learner's own files (working lesson, lists, options, score block): which of them were there at
// start but could not be read, which were damaged and moved aside, and which saves failed. A file that
// could not be read is never written over, and a damaged one is kept under another name before the new
// one is written, so that nothing the program did not understand is lost; the start-up and the exit tell
// the learner about all three kinds.
struct LearnerFileProblem {
    std::string path;
    std::string reason;
};

// What a learner's record file held at start.
enum class RecordState {
    Whole,    // exactly one record that passed its checks; it is in the caller's record
    Missing,  // nothing there, or an empty file: the record is left as it was
    Damaged,  // cut short, too long or failing its checks: moved aside, and to be replaced as if missing
    Kept,     // there but unreadable (or damaged and impossible to move): never written over
};

// Says what is wrong with a record in words; empty for a whole one.
using RecordCheck = std::string (*)(const void* record);

class CLearnerFiles {
public:
    // Reads a learner's file that must hold exactly one `size`-byte record passing `check` (none: any
    // bytes do) into `record`, which is written only when the file is whole.
    RecordState ReadWholeRecord(const char* path, void* record, size_t size, RecordCheck check);
    // Reads a learner's record; one that is there but cannot be read is remembered and kept from writes.
    sys::ReadResult Read(const char* path, void* buffer, size_t capacity);
    // Reads a whole learner's file of at most `maxBytes`, remembered like Read when refused.
    sys::ReadResult ReadBytes(const char* path, size_t maxBytes, std::vector<uint8_t>& bytes);
    // Writes a learner's record whole, unless it could not be read at start. A failure is remembered with
    // its reason; false then.
    bool Save(const char* path, const void* data, size_t size);

    // Moves a damaged file aside and remembers it with `damage`; one that cannot be moved is kept from
    // writes instead. True when it was moved.
    bool MoveAsideDamaged(const char* path, const std::string& damage);

    bool IsKept(const char* path) const;
    const std::vector<LearnerFileProblem>& Unreadable() const { return m_unreadable; }
    const std::vector<LearnerFileProblem>& FailedSaves() const { return m_failedSaves; }
    // Damaged files moved aside: the path, and in the reason what was wrong and where it now is.
    const std::vector<LearnerFileProblem>& Damaged() const { return m_damaged; }
    void Clear();

    // One line a problem: "text/savedlsn: Permission denied".
    static std::string Describe(const std::vector<LearnerFileProblem>& problems);

private:
    void Remember(std::vector<LearnerFileProblem>& list, const char* path, const std::string& reason);

    std::vector<LearnerFileProblem> m_unreadable;
    std::vector<LearnerFileProblem> m_failedSaves;
    std::vector<LearnerFileProblem> m_damaged;
};

extern CLearnerFiles g_LearnerFiles;

// Removes what saves left behind when the program was killed during one, in every folder the program
// writes the learner's files into (the documents folder too, once it is known).
void RemoveInterruptedSaves();

// The folders the learner's files are saved into that cannot take them now (read-only, full, missing),
// each with its reason; found by a test write at start, so that he learns of it before a session's work.
std::vector<LearnerFileProblem> FindUnwritableFolders();
