/*
 * Brings the mesh-data folder up to date with the models folder. The qualifying names are gathered
 * first, then each source is compared with its copy by modification time, and a missing or older
 * copy is rewritten. A file that cannot be copied is passed over and the rest still follow.
 */
#include "mindmap/model_installation.h"

#include <dirent.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "data/globals.h"
#include "data/plain_name.h"
#include "mindmap/model_byte_exchange.h"
#include "mindmap/x_file_mesh.h"
#include "platform/sys/record_file.h"

namespace {

constexpr size_t kMaxModelFileName = 68;  // a 64-character model name and ".x"

// The size test refuses a bare ".x"; "a.x" is the shortest name accepted.
bool HasModelExtension(const std::string& name) {
    return name.size() > 2 && name[name.size() - 2] == '.' && (name.back() == 'x' || name.back() == 'X');
}

// Regular files only: a link in the models folder could point anywhere.
bool IsRegularNonLink(const std::string& path, struct stat* st) {
    return ::lstat(path.c_str(), st) == 0 && S_ISREG(st->st_mode);
}

// Nanoseconds are kept so that two changes within the same second still compare in order.
int64_t ModificationTime(const struct stat& st) {
    return static_cast<int64_t>(st.st_mtim.tv_sec) * 1000000000LL + st.st_mtim.tv_nsec;
}

}  // namespace

bool CopyModelFile(const char* source, const char* target) {
    std::vector<uint8_t> bytes;
    if (!sys::ReadWholeFile(source, CXFileMesh::kMaxModelBytes, bytes)) return false;
    // A second exchange would undo the first, so the source must hold plain bytes, never an
    // installed copy.
    ExchangeModelBytes(bytes.data(), bytes.size());
    return sys::WriteRecordFile(target, bytes.data(), bytes.size());
}

void InstallModelFiles() {
    const std::string folder = g_Globals.GetModelsFolder();
    const std::string meshFolder = g_Globals.GetMeshDataFolder();
    DIR* dir = ::opendir(folder.c_str());
    if (!dir) return;
    std::vector<std::string> names;
    while (const dirent* entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        if (HasModelExtension(name) && IsPlainFileName(name.c_str(), kMaxModelFileName)) names.push_back(name);
    }
    ::closedir(dir);
    if (names.empty()) return;
    ::mkdir(meshFolder.c_str(), 0755);  // the build lays it out; an installation without it gets it here

    for (const std::string& name : names) {
        const std::string source = folder + name;
        const std::string target = meshFolder + name;
        struct stat sourceStat {}, targetStat {};
        if (!IsRegularNonLink(source, &sourceStat)) continue;
        const bool targetThere = ::stat(target.c_str(), &targetStat) == 0;
        // Equal times count as up to date: source 100 with copy 105 is skipped, source 110 is
        // copied again.
        if (targetThere && ModificationTime(targetStat) >= ModificationTime(sourceStat)) continue;
        CopyModelFile(source.c_str(), target.c_str());
    }
}
