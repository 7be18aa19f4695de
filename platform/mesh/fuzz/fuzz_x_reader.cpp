#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/mesh/x_mesh.h"

// Any bytes: the reader either refuses them or returns a mesh whose indexes all name a vertex, and writing
// that mesh out gives a file the reader takes back.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto mesh = mesh::ReadXText(text);
    if (!mesh) return 0;
    for (uint32_t index : mesh->indices) {
        if (index >= mesh->vertices.size()) __builtin_trap();
    }
    if (mesh->triangleMaterials.size() != mesh->TriangleCount()) __builtin_trap();
    const auto again = mesh::ReadXText(mesh::WriteXText(*mesh));
    if (!again || again->indices.size() != mesh->indices.size()) __builtin_trap();
    return 0;
}
