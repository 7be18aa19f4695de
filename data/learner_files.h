#pragma once
#include <cstddef>
#include <string>
#include <vector>

#include "platform/sys/record_file.h"

// The learner's own files (working lesson, lists, options, score block): which of them were there at
// start but could not be read, and which saves failed. A file that could not be read is never written
// over, so that a file the program did not understand is not lost; the start-up and the exit tell the
// learner about both kinds.
struct LearnerFileProblem {
    std::string path;
    std::string reason;
};

class CLearnerFiles {
public:
    // Reads a learner's record; one that is there but cannot be read is remembered and kept from writes.
    sys::ReadResult Read(const char* path, void* buffer, size_t capacity);
    // Reads a whole learner's file of at most `maxBytes`, remembered like Read when refused.
    sys::ReadResult ReadBytes(const char* path, size_t maxBytes, std::vector<uint8_t>& bytes);
    // Writes a learner's record whole, unless it could not be read at start. A failure is remembered with
    // its reason; false then.
    bool Save(const char* path, const void* data, size_t size);

    bool IsKept(const char* path) const;
    const std::vector<LearnerFileProblem>& Unreadable() const { return m_unreadable; }
    const std::vector<LearnerFileProblem>& FailedSaves() const { return m_failedSaves; }
    void Clear();

    // One line a problem: "text/savedlsn: Permission denied".
    static std::string Describe(const std::vector<LearnerFileProblem>& problems);

private:
    void Remember(std::vector<LearnerFileProblem>& list, const char* path, const std::string& reason);

    std::vector<LearnerFileProblem> m_unreadable;
    std::vector<LearnerFileProblem> m_failedSaves;
};

extern CLearnerFiles g_LearnerFiles;

// Removes what saves left behind when the program was killed during one, in every folder the program
// writes the learner's files into (the documents folder too, once it is known).
void RemoveInterruptedSaves();
