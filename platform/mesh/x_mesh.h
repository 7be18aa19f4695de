#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace mesh {

// One vertex as the drawing code takes it: position, unit normal, texture coordinate.
struct Vertex {
    float position[3];
    float normal[3];
    float uv[2];
};

struct Material {
    float diffuse[4] = {1, 1, 1, 1};  // r, g, b, a
    float power = 0;
    float specular[3] = {0, 0, 0};
    float emissive[3] = {0, 0, 0};
    std::string textureFile;  // empty when the material names no texture
};

// A triangle mesh in the form the loader hands out: vertices already split wherever a position is used with
// different normals or texture coordinates, three indexes per triangle, one material per triangle.
struct MeshData {
    std::string name;  // the Mesh block's name, empty when it has none
    std::vector<Vertex> vertices;
    std::vector<uint32_t> indices;
    std::vector<uint32_t> triangleMaterials;
    std::vector<Material> materials;
    bool hasNormals = false;
    bool hasTextureCoords = false;

    size_t TriangleCount() const { return indices.size() / 3; }
};

struct Bounds {
    float min[3];
    float max[3];
};

// Box of all vertex positions; zero box for a mesh without vertices.
Bounds ComputeBounds(const MeshData& mesh);

// Reads a text-format .x file: every Mesh of the file (also inside Frames, with their transforms applied),
// merged into one mesh. Unknown blocks are skipped. Returns nothing, with a reason in `error`, for
// malformed input, a binary or compressed file, or counts beyond the loader's limits.
std::optional<MeshData> ReadXText(std::string_view text, std::string* error = nullptr);
std::optional<MeshData> ReadXFile(const std::string& path, std::string* error = nullptr);

// Writes the text format: one named Mesh with MeshNormals, MeshTextureCoords when present, and a
// MeshMaterialList. The output reads back with ReadXText to the same mesh.
std::string WriteXText(const MeshData& mesh);

}  // namespace mesh

namespace mesh {

// Appends a triangle with three vertices of its own, all with `normal`, wound so that it faces along the
// normal: clockwise as seen from that side, the front faces of the drawing code. A degenerate triangle is
// left out.
void AppendFacingTriangle(MeshData& mesh, const float (&a)[3], const float (&b)[3], const float (&c)[3],
                          const float (&normal)[3], uint32_t material = 0);

// Appends an axis-aligned box, six faces with outward normals.
void AppendBox(MeshData& mesh, const float (&min)[3], const float (&max)[3], uint32_t material = 0);

}  // namespace mesh
