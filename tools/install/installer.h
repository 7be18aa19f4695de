#pragma once
#include <string>
#include <vector>

namespace installer {

// What an installation did, file by file (paths relative to the installation folder).
struct InstallReport {
    std::vector<std::string> written;   // new or changed shipped files
    std::vector<std::string> kept;      // the learner's files, left as they are
    std::vector<std::string> errors;    // "path: reason"
};

// Whether a file of an installation belongs to the learner once it is there: his working lesson, options
// and score block, and the lists (shipped only as a start).
bool IsLearnersFile(const std::string& relative);
bool IsStartingFile(const std::string& relative);

// Installs the build's installation folder `from` into the learner's installation folder `to`. Every
// shipped file is refreshed, and one whose bytes are unchanged is left untouched, file time and all, so
// that only a real new lesson master is newer than his working copy. His own files are never written over
// and nothing in `to` is ever removed (pictures he added to the gallery stay). A starting list is put in
// place only when he has no file of that name.
InstallReport Install(const std::string& from, const std::string& to);

}  // namespace installer
