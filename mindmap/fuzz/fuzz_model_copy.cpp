// Any bytes as a model copy in the mesh-data folder: loading it either fails or gives a normalised mesh
// whose box is finite and no wider than normalisation allows, whose every subset can be drawn from its
// own vertices.
#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "data/globals.h"
#include "mindmap/x_file_mesh.h"
#include "platform/sys/record_file.h"

namespace {

// The copy goes into common/meshdata/ under the current directory (the fuzzer's own build folder); the
// corpus paths stay valid because the directory never changes.
void RemoveCopy() { ::unlink("common/meshdata/m.x"); }

bool MakeMeshFolder() {
    static bool ready = [] {
        ::mkdir("common", 0700);
        ::mkdir("common/meshdata", 0700);
        g_Globals.InitPaths();
        std::atexit(RemoveCopy);
        return true;
    }();
    return ready;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (!MakeMeshFolder()) __builtin_trap();
    ::unlink("common/meshdata/m.x");
    if (size > 0 && !sys::WriteRecordFile("common/meshdata/m.x", data, size)) return 0;
    CXFileMesh mesh;
    if (!mesh.Create(u"m", 0, 0, 0)) {
        if (mesh.IsLoaded()) __builtin_trap();
        return 0;
    }
    gfx::Vec3 min, max;
    mesh.GetBounds(&min, &max);
    for (float v : {min.x, min.y, min.z, max.x, max.y, max.z}) {
        if (!std::isfinite(v)) __builtin_trap();
    }
    // Normalised: 20 units for a model wider than 10, else five times its width, so never above 50.
    if (max.x - min.x > 50.001f || max.x < min.x) __builtin_trap();
    const mesh::MeshData& normalised = mesh.GetNormalisedMesh();
    for (uint32_t index : normalised.indices) {
        if (index >= normalised.vertices.size()) __builtin_trap();
    }
    return 0;
}
