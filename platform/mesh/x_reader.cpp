/*
 * Reading takes two passes: the text is cut into a flat table of tokens, then a recursive descent
 * parser walks that table once, front to back, and adds each Mesh it meets to one output mesh.
 * Frames hand their combined matrix down to their children, and AppendMesh applies it while it
 * splits vertices and fans polygons. The tokens are views into the caller's text, which must
 * outlive the parser. Counts are checked against the tokens left before memory is taken for them,
 * and a refusal drops the partly built mesh.
 */
#include <charconv>
#include <cstring>
#include <unordered_map>

#include "platform/mesh/x_mesh.h"
#include "platform/sys/record_file.h"

namespace mesh {
namespace {

// Limits that keep a hostile file from asking for huge allocations or deep recursion, far beyond the
// program's models (a few kilobytes). The file limit also bounds the token table made before any count
// is checked.
constexpr size_t kMaxFileBytes = size_t(64) << 20;
// 2097152, the ceiling for a single count and for the vertices of the merged mesh. A float holds
// whole numbers exactly up to 2^24, so indexes below this limit survive being read as floats.
constexpr size_t kMaxElements = size_t(1) << 21;
constexpr uint32_t kMaxPolygonCorners = 64;
// A top-level block has depth 0 and depth 32 is still accepted, so 33 blocks may be nested.
constexpr int kMaxDepth = 32;

enum class Tok { Word, String, Open, Close, Separator };

// `text` points into the input and owns nothing; for a String it leaves out the quotes.
struct Token {
    Tok kind;
    std::string_view text;
};

// Numbers and names share one token kind, so `-1.5e+3` is one Word just as `Mesh` is. Whether a
// Word is a number is decided when it is read.
bool IsWordChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-' ||
           c == '+' || c == '.';
}

class Parser {
public:
    explicit Parser(std::string* error) : m_error(error) {}

    // Runs over the whole text before parsing starts, which is what lets ReadCount compare a count
    // with the tokens left. An empty text gives an empty table, and ParseFile then refuses it for
    // having no mesh.
    bool Tokenize(std::string_view text) {
        size_t i = 0;
        while (i < text.size()) {
            const char c = text[i];
            if (c == '#' || (c == '/' && i + 1 < text.size() && text[i + 1] == '/')) {
                while (i < text.size() && text[i] != '\n') ++i;
            } else if (c == '{') {
                m_tokens.push_back({Tok::Open, text.substr(i, 1)});
                ++i;
            } else if (c == '}') {
                m_tokens.push_back({Tok::Close, text.substr(i, 1)});
                ++i;
            } else if (c == ',' || c == ';') {
                m_tokens.push_back({Tok::Separator, text.substr(i, 1)});
                ++i;
            } else if (c == '"') {
                // There are no escapes: the next quote ends the string, and a backslash stays in
                // the text as it is.
                const size_t end = text.find('"', i + 1);
                if (end == std::string_view::npos) return Fail("unterminated string");
                m_tokens.push_back({Tok::String, text.substr(i + 1, end - i - 1)});
                i = end + 1;
            } else if (c == '<') {  // a template's GUID: not needed
                const size_t end = text.find('>', i + 1);
                if (end == std::string_view::npos) return Fail("unterminated GUID");
                i = end + 1;
            } else if (IsWordChar(c)) {
                const size_t start = i;
                while (i < text.size() && IsWordChar(text[i])) ++i;
                m_tokens.push_back({Tok::Word, text.substr(start, i - start)});
            } else if (c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '[' || c == ']') {
                // Templates put array sizes in square brackets. ParseBlock skips template bodies,
                // so the brackets can count as blanks.
                ++i;
            } else {
                return Fail("unexpected character");
            }
        }
        return true;
    }

    // A successful ParseBlock consumes at least one token, so the loop ends. Vertices are made
    // only from face corners, so a Mesh with positions but no faces still counts as no mesh.
    bool ParseFile(MeshData& out) {
        m_out = &out;
        while (m_pos < m_tokens.size()) {
            if (!ParseBlock(kIdentity, 0)) return false;
        }
        if (m_out->vertices.empty()) return Fail("no mesh in the file");
        return true;
    }

private:
    using Matrix = float[16];
    // Stored row by row, with the translation in the last row, elements 12 to 14.
    static constexpr Matrix kIdentity = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

    // Keeps the first reason, the one closest to the cause. It returns false so that a caller can
    // refuse in one statement.
    bool Fail(const char* reason) {
        if (m_error && m_error->empty()) *m_error = reason;
        return false;
    }

    bool AtEnd() const { return m_pos >= m_tokens.size(); }
    const Token* Peek() const { return AtEnd() ? nullptr : &m_tokens[m_pos]; }
    // m_pos goes no further than the end of the table, so the subtraction cannot wrap. Separators
    // are counted too.
    size_t Remaining() const { return m_tokens.size() - m_pos; }

    enum class Next { Close, Content, End };

    // What follows inside a block: its closing brace (consumed), more content, or the end of the input.
    Next NextInBlock() {
        SkipSeparators();
        if (AtEnd()) return Next::End;
        if (m_tokens[m_pos].kind == Tok::Close) {
            ++m_pos;
            return Next::Close;
        }
        return Next::Content;
    }

    // Looks without moving and without skipping separators, so NextInBlock has to run first.
    bool AtWord(std::string_view word) const {
        const Token* t = Peek();
        return t && t->kind == Tok::Word && t->text == word;
    }

    // Steps into a child block at its type word: the optional name, then the opening brace.
    bool EnterChild() {
        ++m_pos;
        if (const Token* n = Peek(); n && n->kind == Tok::Word) ++m_pos;
        return Expect(Tok::Open);
    }

    // Commas and semicolons are treated alike and in any number, so `1;0;0;,` and `1 0 0` read the
    // same.
    void SkipSeparators() {
        while (!AtEnd() && m_tokens[m_pos].kind == Tok::Separator) ++m_pos;
    }

    bool Expect(Tok kind) {
        SkipSeparators();
        if (AtEnd() || m_tokens[m_pos].kind != kind) return Fail("unexpected token");
        ++m_pos;
        return true;
    }

    // The words `inf` and `nan` are accepted, as std::from_chars takes them, so callers that need
    // an index must check the range themselves.
    bool ReadFloat(float& value) {
        SkipSeparators();
        if (AtEnd() || m_tokens[m_pos].kind != Tok::Word) return Fail("number expected");
        const std::string_view t = m_tokens[m_pos++].text;
        const char* first = t.data();
        // std::from_chars takes a minus but no plus. A Word has at least one character, so looking
        // at the first is in range, and a lone `+` leaves nothing to parse and is refused.
        if (*first == '+') ++first;
        const auto result = std::from_chars(first, t.data() + t.size(), value);
        // The number must use up the whole word: `1.5x` parses as 1.5 but stops at the x.
        if (result.ec != std::errc() || result.ptr != t.data() + t.size()) return Fail("bad number");
        return true;
    }

    // `tokensPerElement` is a lower bound on what one element takes. With 10 tokens left, 3
    // positions of 3 numbers need 9 and pass, while 4 need 12 and are refused. As separators also
    // count as tokens left, passing does not prove that enough numbers follow; ReadFloat still
    // finds that out.
    bool ReadCount(uint32_t& value, size_t tokensPerElement) {
        SkipSeparators();
        if (AtEnd() || m_tokens[m_pos].kind != Tok::Word) return Fail("count expected");
        const std::string_view t = m_tokens[m_pos++].text;
        // Only plain digits pass: a sign is refused for an unsigned type, `4.0` stops at the dot,
        // and a value beyond 32 bits gives an error code.
        const auto result = std::from_chars(t.data(), t.data() + t.size(), value);
        if (result.ec != std::errc() || result.ptr != t.data() + t.size()) return Fail("bad count");
        // Each element needs at least this many tokens still to come, so a count cannot outrun the file.
        if (value > kMaxElements || size_t(value) * tokensPerElement > Remaining()) return Fail("count too large");
        return true;
    }

    // Skips a block whose opening brace has been consumed, nested blocks included.
    bool SkipBody() {
        // Counts braces in a loop instead of recursing, so a skipped block may be nested deeper
        // than kMaxDepth without using stack. For `b { } }` the depth goes 1, 2, 1, 0, and m_pos
        // ends up behind the last brace.
        int depth = 1;
        while (!AtEnd()) {
            const Tok kind = m_tokens[m_pos++].kind;
            if (kind == Tok::Open) ++depth;
            if (kind == Tok::Close && --depth == 0) return true;
        }
        return Fail("unterminated block");
    }

    // type [name] { ... }, or a reference { name }.
    bool ParseBlock(const Matrix& transform, int depth) {
        if (depth > kMaxDepth) return Fail("blocks nested too deep");
        SkipSeparators();
        // Reached when nothing but separators was left at the top level.
        if (AtEnd()) return true;
        const Token& head = m_tokens[m_pos];
        // A reference is skipped here. The ones that matter, to materials, are picked up by
        // ParseMaterialList before it calls this method.
        if (head.kind == Tok::Open) {
            ++m_pos;
            return SkipBody();
        }
        if (head.kind != Tok::Word) return Fail("block expected");
        const std::string_view type = head.text;
        ++m_pos;
        std::string_view name;
        if (const Token* t = Peek(); t && t->kind == Tok::Word) {
            name = t->text;
            ++m_pos;
        }
        if (!Expect(Tok::Open)) return false;
        if (type == "Mesh") return ParseMesh(name, transform, depth);
        if (type == "Frame") return ParseFrame(transform, depth);
        // Only top-level materials can be referred to by name, and a later one replaces an earlier
        // one of the same name. The tokens are read once, so a material has to be defined before
        // the list that refers to it.
        if (type == "Material" && depth == 0) {
            Material material;
            if (!ParseMaterialBody(material, depth)) return false;
            m_namedMaterials[std::string(name)] = material;
            return true;
        }
        return SkipBody();  // templates, headers and everything else we do not use
    }

    // Children are handled as they come, so a matrix acts only on the blocks after it in the
    // frame. Without one, the frame passes its parent's matrix on unchanged. A second matrix
    // replaces the first instead of adding to it, because `combined` is computed afresh from
    // `parent`.
    bool ParseFrame(const Matrix& parent, int depth) {
        float local[16];
        std::memcpy(local, kIdentity, sizeof(local));
        float combined[16];
        std::memcpy(combined, parent, sizeof(combined));
        for (;;) {
            const Next next = NextInBlock();
            if (next == Next::End) return Fail("unterminated frame");
            if (next == Next::Close) return true;
            if (AtWord("FrameTransformMatrix")) {
                if (!EnterChild()) return false;
                for (float& v : local) {
                    if (!ReadFloat(v)) return false;
                }
                if (!Expect(Tok::Close)) return false;
                // Row vectors: a point is transformed by the frame's own matrix first, then by its parent's.
                Multiply(local, parent, combined);
                continue;
            }
            if (!ParseBlock(combined, depth + 1)) return false;
        }
    }

    // The result is built in a local array, so `out` may be the same memory as `a` or `b`. For a
    // move by x+1 times a doubling, element 0 becomes 2 and element 12 becomes 1 * 2 = 2, which
    // takes x 1 to 1 * 2 + 2 = 4.
    static void Multiply(const float* a, const float* b, float* out) {
        float r[16];
        for (int i = 0; i < 4; ++i) {
            for (int j = 0; j < 4; ++j) {
                r[i * 4 + j] = 0;
                for (int k = 0; k < 4; ++k) r[i * 4 + j] += a[i * 4 + k] * b[k * 4 + j];
            }
        }
        std::memcpy(out, r, sizeof(r));
    }

    // Expects the opening brace to be consumed already and consumes the closing one. The eleven
    // numbers must all be there, in this order, before any nested block; of those blocks only
    // TextureFilename has an effect, and the last one wins.
    bool ParseMaterialBody(Material& m, int depth) {
        for (float& v : m.diffuse) {
            if (!ReadFloat(v)) return false;
        }
        if (!ReadFloat(m.power)) return false;
        for (float& v : m.specular) {
            if (!ReadFloat(v)) return false;
        }
        for (float& v : m.emissive) {
            if (!ReadFloat(v)) return false;
        }
        for (;;) {
            const Next next = NextInBlock();
            if (next == Next::End) return Fail("unterminated material");
            if (next == Next::Close) return true;
            if (AtWord("TextureFilename")) {
                if (!EnterChild()) return false;
                SkipSeparators();
                if (AtEnd() || m_tokens[m_pos].kind != Tok::String) return Fail("texture name expected");
                m.textureFile = std::string(m_tokens[m_pos++].text);
                if (!Expect(Tok::Close)) return false;
                continue;
            }
            if (!ParseBlock(kIdentity, depth + 1)) return false;
        }
    }

    // The corners index the positions or, in `normalFaces`, the normals.
    struct Face {
        std::vector<uint32_t> corners;
    };

    // `limit` is the number of positions or normals. On success each face has 3 to 64 corners and
    // each index is below `limit`, which is why AppendMesh can use them without further checks.
    bool ReadFaces(std::vector<Face>& faces, uint32_t limit) {
        uint32_t count = 0;
        if (!ReadCount(count, 2)) return false;
        faces.resize(count);
        for (Face& face : faces) {
            uint32_t corners = 0;
            if (!ReadCount(corners, 1)) return false;
            if (corners < 3 || corners > kMaxPolygonCorners) return Fail("bad polygon");
            face.corners.resize(corners);
            for (uint32_t& index : face.corners) {
                float v = 0;
                if (!ReadFloat(v)) return false;
                // The range test is written so that a NaN fails it, and it comes before the
                // conversion because turning a float outside the range of uint32_t into an integer
                // is undefined. The second part refuses fractions: 1.5 converts to 1, which
                // differs.
                if (!(v >= 0 && v < float(limit)) || v != float(uint32_t(v))) return Fail("index out of range");
                index = uint32_t(v);
            }
        }
        return true;
    }

    // Positions and faces come first and in that order; the blocks after them may come in any
    // order. They are therefore gathered in locals, and AppendMesh runs only once the closing
    // brace is reached.
    bool ParseMesh(std::string_view name, const Matrix& transform, int depth) {
        uint32_t nPositions = 0;
        if (!ReadCount(nPositions, 3)) return false;
        std::vector<float> positions(size_t(nPositions) * 3);
        for (float& v : positions) {
            if (!ReadFloat(v)) return false;
        }
        std::vector<Face> faces;
        if (!ReadFaces(faces, nPositions)) return false;

        std::vector<float> normals;
        std::vector<Face> normalFaces;
        std::vector<float> uvs;
        std::vector<uint32_t> faceMaterials;
        std::vector<Material> materials;

        for (;;) {
            const Next next = NextInBlock();
            if (next == Next::End) return Fail("unterminated mesh");
            if (next == Next::Close) break;
            if (AtWord("MeshNormals")) {
                if (!EnterChild()) return false;
                uint32_t nNormals = 0;
                if (!ReadCount(nNormals, 3)) return false;
                normals.resize(size_t(nNormals) * 3);
                for (float& v : normals) {
                    if (!ReadFloat(v)) return false;
                }
                if (!ReadFaces(normalFaces, nNormals)) return false;
                // AppendMesh uses the same face and corner number in both lists, so their shapes
                // must match exactly. The number of normals is free to differ from the number of
                // positions.
                if (normalFaces.size() != faces.size()) return Fail("normal faces do not match the faces");
                for (size_t f = 0; f < faces.size(); ++f) {
                    if (normalFaces[f].corners.size() != faces[f].corners.size()) return Fail("normal face size");
                }
                if (!Expect(Tok::Close)) return false;
                continue;
            }
            if (AtWord("MeshTextureCoords")) {
                if (!EnterChild()) return false;
                uint32_t nCoords = 0;
                if (!ReadCount(nCoords, 2)) return false;
                // Texture coordinates have no faces of their own and are looked up by position
                // index, so there must be one for each position.
                if (nCoords != nPositions) return Fail("texture coordinates do not match the vertices");
                uvs.resize(size_t(nCoords) * 2);
                for (float& v : uvs) {
                    if (!ReadFloat(v)) return false;
                }
                if (!Expect(Tok::Close)) return false;
                continue;
            }
            if (AtWord("MeshMaterialList")) {
                if (!EnterChild()) return false;
                if (!ParseMaterialList(faceMaterials, materials, depth)) return false;
                continue;
            }
            if (!ParseBlock(kIdentity, depth + 1)) return false;
        }
        return AppendMesh(name, transform, positions, faces, normals, normalFaces, uvs, faceMaterials, materials);
    }

    // The number of indexes is not compared with the number of faces here; AppendMesh copes with a
    // list that is too short.
    bool ParseMaterialList(std::vector<uint32_t>& faceMaterials, std::vector<Material>& materials, int depth) {
        uint32_t nMaterials = 0;
        if (!ReadCount(nMaterials, 1)) return false;
        uint32_t nIndexes = 0;
        if (!ReadCount(nIndexes, 1)) return false;
        faceMaterials.resize(nIndexes);
        for (uint32_t& index : faceMaterials) {
            float v = 0;
            if (!ReadFloat(v)) return false;
            // Checked against the declared number of materials, before the materials themselves
            // are read. With a declared number of 0, every index is refused.
            if (!(v >= 0 && v < float(nMaterials)) || v != float(uint32_t(v))) return Fail("material out of range");
            index = uint32_t(v);
        }
        for (;;) {
            const Next next = NextInBlock();
            if (next == Next::End) return Fail("unterminated material list");
            if (next == Next::Close) break;
            // NextInBlock has just reported content, so Peek cannot return null.
            if (Peek()->kind == Tok::Open) {  // a reference to a named material
                ++m_pos;
                SkipSeparators();
                if (AtEnd() || m_tokens[m_pos].kind != Tok::Word) return Fail("material name expected");
                const auto found = m_namedMaterials.find(std::string(m_tokens[m_pos++].text));
                // An unknown name gets a default material instead of a refusal. The entry still
                // has to be added, or the materials after it would move down and the indexes would
                // name the wrong ones.
                materials.push_back(found == m_namedMaterials.end() ? Material{} : found->second);
                if (!Expect(Tok::Close)) return false;
                continue;
            }
            if (AtWord("Material")) {
                if (!EnterChild()) return false;
                Material m;
                if (!ParseMaterialBody(m, depth + 1)) return false;
                materials.push_back(m);
                continue;
            }
            if (!ParseBlock(kIdentity, depth + 1)) return false;
        }
        // Makes the declared number true, so that each index accepted above names an entry. With 3
        // declared and one Material block, entries 1 and 2 become defaults; surplus ones are
        // dropped.
        if (materials.size() < nMaterials) materials.resize(nMaterials);
        materials.resize(nMaterials);
        return true;
    }

    // Adds one mesh to whatever earlier ones left in the output, so new vertex and material
    // numbers start after the existing ones. It relies on the matching shapes and index ranges
    // that ParseMesh and ReadFaces have checked.
    bool AppendMesh(std::string_view name, const Matrix& m, const std::vector<float>& positions,
                    const std::vector<Face>& faces, const std::vector<float>& normals,
                    const std::vector<Face>& normalFaces, const std::vector<float>& uvs,
                    const std::vector<uint32_t>& faceMaterials, const std::vector<Material>& materials) {
        MeshData& out = *m_out;
        if (out.name.empty()) out.name = std::string(name);
        const bool withNormals = !normals.empty() && normalFaces.size() == faces.size();
        // The merged mesh claims normals or texture coordinates only if each mesh that went in has
        // them, because vertices made without them hold zeros there. As long as there are no
        // vertices, nothing needs combining and the flags are simply set.
        if (out.vertices.empty()) {
            out.hasNormals = withNormals;
            out.hasTextureCoords = !uvs.empty();
        } else {
            out.hasNormals = out.hasNormals && withNormals;
            out.hasTextureCoords = out.hasTextureCoords && !uvs.empty();
        }
        // The indexes in the file count from 0 within their own mesh. If earlier meshes brought 2
        // materials, this mesh's material 1 becomes 3.
        const uint32_t materialBase = uint32_t(out.materials.size());
        out.materials.insert(out.materials.end(), materials.begin(), materials.end());

        // One output vertex per distinct (position, normal) pair.
        std::unordered_map<uint64_t, uint32_t> split;
        // Texture coordinates follow from the position, so the key does not need them. Without
        // normals `n` is 0 throughout, and each used position gives one vertex. The map lasts for
        // one mesh, so equal corners of different meshes stay separate.
        auto vertexFor = [&](uint32_t p, uint32_t n) -> uint32_t {
            // The position takes the upper 32 bits and the normal the lower, so the pairs 1/0 and
            // 0/1 get different keys.
            const uint64_t key = (uint64_t(p) << 32) | n;
            const auto found = split.find(key);
            if (found != split.end()) return found->second;
            Vertex v{};
            const float x = positions[p * 3], y = positions[p * 3 + 1], z = positions[p * 3 + 2];
            v.position[0] = x * m[0] + y * m[4] + z * m[8] + m[12];
            v.position[1] = x * m[1] + y * m[5] + z * m[9] + m[13];
            v.position[2] = x * m[2] + y * m[6] + z * m[10] + m[14];
            if (withNormals) {
                const float nx = normals[n * 3], ny = normals[n * 3 + 1], nz = normals[n * 3 + 2];
                // A normal is a direction, so the translation in m[12] to m[14] is left out.
                v.normal[0] = nx * m[0] + ny * m[4] + nz * m[8];
                v.normal[1] = nx * m[1] + ny * m[5] + nz * m[9];
                v.normal[2] = nx * m[2] + ny * m[6] + nz * m[10];
            }
            if (!uvs.empty()) {
                v.uv[0] = uvs[p * 2];
                v.uv[1] = uvs[p * 2 + 1];
            }
            // Taken before the vertex is added, so it is the new vertex's own index. Vertices are
            // thus numbered by first use, and positions that no face names are dropped.
            const uint32_t index = uint32_t(out.vertices.size());
            out.vertices.push_back(v);
            split.emplace(key, index);
            return index;
        };

        for (size_t f = 0; f < faces.size(); ++f) {
            const std::vector<uint32_t>& corners = faces[f].corners;
            uint32_t material = 0;
            // A list shorter than the faces repeats its last index: with indexes 0, 1 and four
            // faces, the faces get 0, 1, 1, 1.
            if (!faceMaterials.empty()) material = faceMaterials[std::min(f, faceMaterials.size() - 1)];
            if (!materials.empty()) material += materialBase;
            const uint32_t first = vertexFor(corners[0], withNormals ? normalFaces[f].corners[0] : 0);
            // Corners 0 1 2 3 give 0 1 2 and 0 2 3; n corners give n - 2 triangles, wound as in
            // the file.
            for (size_t c = 1; c + 1 < corners.size(); ++c) {  // polygons become triangle fans
                const uint32_t b = vertexFor(corners[c], withNormals ? normalFaces[f].corners[c] : 0);
                const uint32_t d = vertexFor(corners[c + 1], withNormals ? normalFaces[f].corners[c + 1] : 0);
                out.indices.insert(out.indices.end(), {first, b, d});
                out.triangleMaterials.push_back(material);
            }
            // Splitting, fanning and merging can exceed what the single counts allow, so the
            // totals need a check of their own. A face adds at most 64 vertices and 62 triangles,
            // so testing after each face keeps the excess small.
            if (out.vertices.size() > kMaxElements || out.indices.size() > 3 * kMaxElements) {
                return Fail("mesh too large");
            }
        }
        return true;
    }

    std::string* m_error;
    std::vector<Token> m_tokens;
    // The next token to consume; it only moves forward.
    size_t m_pos = 0;
    MeshData* m_out = nullptr;
    std::unordered_map<std::string, Material> m_namedMaterials;
};

}  // namespace

Bounds ComputeBounds(const MeshData& mesh) {
    Bounds b{{0, 0, 0}, {0, 0, 0}};
    for (size_t i = 0; i < mesh.vertices.size(); ++i) {
        for (int k = 0; k < 3; ++k) {
            const float v = mesh.vertices[i].position[k];
            // The first vertex sets the box outright. Comparing it with the zeros instead would
            // pull the origin in: x values from 4 to 6 would give a minimum of 0.
            if (i == 0 || v < b.min[k]) b.min[k] = v;
            if (i == 0 || v > b.max[k]) b.max[k] = v;
        }
    }
    return b;
}

std::optional<MeshData> ReadXText(std::string_view text, std::string* error) {
    // Fail writes only into an empty string, so an old reason would otherwise survive.
    if (error) error->clear();
    // "xof 0303txt 0032": magic, version, format, float size.
    if (text.size() < 16 || text.substr(0, 4) != "xof " || text.substr(8, 4) != "txt ") {
        if (error) *error = "not a text-format .x file";
        return std::nullopt;
    }
    Parser parser(error);
    MeshData mesh;
    // Starts behind the 16 header characters, of which the version and the float size are not
    // looked at. ParseFile works on the table Tokenize fills, so the order matters.
    if (!parser.Tokenize(text.substr(16)) || !parser.ParseFile(mesh)) return std::nullopt;
    return mesh;
}

std::optional<MeshData> ReadXFile(const std::string& path, std::string* error) {
    std::vector<uint8_t> bytes;
    if (!sys::ReadWholeFile(path.c_str(), kMaxFileBytes, bytes)) {
        if (error) *error = "cannot read " + path;
        return std::nullopt;
    }
    // `bytes` has to stay alive during this call because the tokens point into it. The returned
    // mesh holds its own copies of names and texture files.
    return ReadXText(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), error);
}

}  // namespace mesh
