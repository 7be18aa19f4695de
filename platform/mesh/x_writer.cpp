/*
 * Builds the text form of a DirectX .x mesh in one string. WriteXText opens the Mesh block and
 * lets the Append helpers add to the end of that string, so the order of the calls is the order of
 * the file. Positions and triangles come first, then normals and texture coordinates where the
 * mesh has them, and last the material list, nested inside Mesh. Lists carry their count in front
 * and mark the last row with a different ending, which is why the loops compare the next index
 * with the count.
 */
#include <cstdio>

#include "platform/mesh/x_mesh.h"

namespace mesh {
namespace {

// Fixed notation so that the same mesh always gives the same bytes.
void AppendFloat(std::string& out, float v) {
    char buffer[32];
    if (v == 0) v = 0;  // no "-0.000000"
    std::snprintf(buffer, sizeof(buffer), "%.6f", double(v));
    out += buffer;
}

void AppendUint(std::string& out, size_t v) { out += std::to_string(v); }

// A counted list of one vector per vertex: "n;" then "x;y;z;," rows, the last ending ";;".
void AppendVertexVectors(std::string& out, const MeshData& mesh, const float (Vertex::*field)[3]) {
    const size_t nv = mesh.vertices.size();
    out += "  ";
    AppendUint(out, nv);
    out += ";\n";
    for (size_t i = 0; i < nv; ++i) {
        out += "  ";
        for (int k = 0; k < 3; ++k) {
            // The member pointer picks the array, so one loop serves both positions and normals.
            AppendFloat(out, (mesh.vertices[i].*field)[k]);
            out += ";";
        }
        // With two vertices the first row ends "z;," and the second "z;;".
        out += i + 1 < nv ? ",\n" : ";\n";
    }
}

void AppendTriangles(std::string& out, const MeshData& mesh) {
    const size_t n = mesh.TriangleCount();
    out += "  ";
    AppendUint(out, n);
    out += ";\n";
    for (size_t t = 0; t < n; ++t) {
        // The 3 is the corner count of the face; a triangle of vertices 0, 1 and 2 becomes
        // "3;0,1,2;".
        out += "  3;";
        for (int c = 0; c < 3; ++c) {
            AppendUint(out, mesh.indices[t * 3 + c]);
            out += c < 2 ? "," : ";";
        }
        out += t + 1 < n ? ",\n" : ";\n";
    }
}

void AppendMaterial(std::string& out, const Material& m) {
    out += "   Material {\n    ";
    for (int i = 0; i < 4; ++i) {
        AppendFloat(out, m.diffuse[i]);
        out += ";";
    }
    // Each component has its own ";", and this one closes the colour as a whole: "r;g;b;a;;".
    out += ";\n    ";
    AppendFloat(out, m.power);
    out += ";\n    ";
    for (int i = 0; i < 3; ++i) {
        AppendFloat(out, m.specular[i]);
        out += ";";
    }
    out += ";\n    ";
    for (int i = 0; i < 3; ++i) {
        AppendFloat(out, m.emissive[i]);
        out += ";";
    }
    out += ";\n";
    if (!m.textureFile.empty()) out += "    TextureFilename { \"" + m.textureFile + "\"; }\n";
    out += "   }\n";
}

}  // namespace

std::string WriteXText(const MeshData& mesh) {
    std::string out = "xof 0303txt 0032\n\nMesh";
    if (!mesh.name.empty()) out += " " + mesh.name;
    out += " {\n";
    const size_t nv = mesh.vertices.size();
    AppendVertexVectors(out, mesh, &Vertex::position);
    AppendTriangles(out, mesh);

    if (mesh.hasNormals) {
        out += "  MeshNormals {\n";
        AppendVertexVectors(out, mesh, &Vertex::normal);
        // Normals are stored one per vertex, so a corner's normal has the same index as its
        // position and the face list is repeated unchanged.
        AppendTriangles(out, mesh);
        out += "  }\n";
    }
    if (mesh.hasTextureCoords) {
        out += "  MeshTextureCoords {\n  ";
        AppendUint(out, nv);
        out += ";\n";
        for (size_t i = 0; i < nv; ++i) {
            out += "  ";
            AppendFloat(out, mesh.vertices[i].uv[0]);
            out += ";";
            AppendFloat(out, mesh.vertices[i].uv[1]);
            out += i + 1 < nv ? ";,\n" : ";;\n";
        }
        out += "  }\n";
    }

    // Every mesh gets a material list, so every triangle has a subset to be drawn in.
    const std::vector<Material> fallback(1);
    const std::vector<Material>& materials = mesh.materials.empty() ? fallback : mesh.materials;
    out += "  MeshMaterialList {\n  ";
    AppendUint(out, materials.size());
    out += ";\n  ";
    const size_t nt = mesh.TriangleCount();
    AppendUint(out, nt);
    out += ";\n";
    for (size_t t = 0; t < nt; ++t) {
        out += "  ";
        const uint32_t material = t < mesh.triangleMaterials.size() ? mesh.triangleMaterials[t] : 0;
        // A triangle without an entry, or with an index past the list, falls back to material 0,
        // which exists because the list holds at least one. With two materials, index 5 is written
        // as 0.
        AppendUint(out, material < materials.size() ? material : 0);
        out += t + 1 < nt ? ",\n" : ";\n";
    }
    for (const Material& m : materials) AppendMaterial(out, m);
    out += "  }\n}\n";
    return out;
}

}  // namespace mesh
