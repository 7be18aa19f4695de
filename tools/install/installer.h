#pragma once
#include <string>
#include <vector>

namespace installer {

// What an installation did, file by file (paths relative to the installation folder).
struct InstallReport {
    std::vector<std::string> written;   // new or changed shipped files
    std::vector<std::string> kept;      // the learner's files, and shipped files he changed or removed, left as they are
    std::vector<std::string> errors;    // "path: reason"
};

// Whether a file of an installation belongs to the learner once it is there: his working lesson, options
// and score block, and the lists (shipped only as a start).
bool IsLearnersFile(const std::string& relative);
bool IsStartingFile(const std::string& relative);

// Installs the build's installation folder `from` into the learner's installation folder `to`, and keeps
// there a record of what it installed with which bytes (InstallRecord). A shipped file still as it was
// installed is refreshed when the build ships new bytes; one whose bytes are unchanged is left untouched,
// file time and all, so that only a real new lesson master is newer than his working copy. A shipped file
// he removed stays removed and one he changed is never replaced. His own files are never written over and
// nothing in `to` is ever removed (pictures he added to the gallery stay). A starting list is put in place
// only when he has no file of that name and never had it. Without a record (a first installation, or one
// made before the record was kept) every shipped file but the starting lists is refreshed.
InstallReport Install(const std::string& from, const std::string& to);

}  // namespace installer
