/*
 * Builds, keeps and evicts linked GL programs, one for a shader key. Find looks through the kept
 * entries, then through the refused keys, and only then generates both sources, compiles and links
 * them and looks up the uniform locations. A counter advanced at each Find stamps the entry it
 * touches, and the lowest stamp picks the program to evict. Building and deleting need the GL
 * context to be current.
 */
#include "platform/gfx/shader_cache.h"

#include <algorithm>

#include "platform/gfx/gl_api.h"
#include "platform/gfx/shader_source.h"

namespace gfx {

namespace {

// Returns a shader the caller must delete, or 0 with nothing left to release; error may be null.
GLuint CompileShader(GLenum kind, const std::string& text, std::string* error) {
    GLuint shader = glCreateShader(kind);
    const char* source = text.c_str();
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        // Zero filling keeps the message terminated even if GL writes no log.
        char log[2048] = {};
        glGetShaderInfoLog(shader, sizeof log - 1, nullptr, log);
        if (error) *error = std::string("shader compile failed: ") + log;
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

GLuint LinkProgram(const ShaderKey& key, std::string* error) {
    GLuint vs = CompileShader(GL_VERTEX_SHADER, VertexShaderSource(key), error);
    if (!vs) return 0;
    GLuint fs = CompileShader(GL_FRAGMENT_SHADER, FragmentShaderSource(key), error);
    if (!fs) {
        glDeleteShader(vs);
        return 0;
    }
    GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    // GL only marks attached shaders for deletion here; they go when the program is deleted, so
    // the program name is all there is to keep.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        glGetProgramInfoLog(program, sizeof log - 1, nullptr, log);
        if (error) *error = std::string("shader link failed: ") + log;
        glDeleteProgram(program);
        return 0;
    }
    return program;
}

// A uniform the linked program does not use gets location -1, which glUniform calls ignore.
ShaderProgram MakeProgram(GLuint name) {
    auto loc = [name](const char* uniform) { return glGetUniformLocation(name, uniform); };
    ShaderProgram p;
    p.name = name;
    p.viewport = loc("u_viewport");
    p.depthRange = loc("u_depthRange");
    p.pixelOffset = loc("u_pixelOffset");
    p.worldView = loc("u_worldView");
    p.projection = loc("u_projection");
    p.normalMatrix = loc("u_normalMatrix");
    p.material = loc("u_material");
    p.power = loc("u_power");
    p.globalAmbient = loc("u_globalAmbient");
    p.lights = loc("u_lights");
    p.textureFactor = loc("u_textureFactor");
    p.alphaRef = loc("u_alphaRef");
    // The samplers never change units: stage 0 on unit 0, stage 1 on unit 1.
    glUseProgram(name);
    // glUniform1i writes to the program in use, so the new program must be bound first, and it
    // stays bound when Find returns.
    glUniform1i(loc("u_texture0"), 0);
    glUniform1i(loc("u_texture1"), 1);
    return p;
}

}  // namespace

ShaderCache::~ShaderCache() = default;  // the device clears it while its context is current

ShaderProgram* ShaderCache::Find(const ShaderKey& key, std::string* error) {
    ++clock_;
    for (auto& entry : entries_)
        if (entry->key == key) {
            entry->lastUse = clock_;
            return &entry->program;
        }
    if (std::find(refused_.begin(), refused_.end(), key) != refused_.end()) {
        if (error) error->clear();
        return nullptr;
    }
    const GLuint name = LinkProgram(key, error);
    if (!name) {
        // A refusal outlasts Clear, which empties only the kept programs.
        refused_.push_back(key);
        return nullptr;
    }
    ++compiled_;
    // Evicting after a successful link means a refused key costs no kept program.
    if (entries_.size() >= kCapacity) {
        auto oldest = std::min_element(entries_.begin(), entries_.end(),
                                       [](const auto& a, const auto& b) { return a->lastUse < b->lastUse; });
        glDeleteProgram((*oldest)->program.name);
        entries_.erase(oldest);
    }
    // Entries live on the heap so that growing or erasing from the vector leaves returned pointers
    // valid.
    auto entry = std::make_unique<Entry>();
    entry->key = key;
    entry->program = MakeProgram(name);
    entry->lastUse = clock_;
    entries_.push_back(std::move(entry));
    return &entries_.back()->program;
}

void ShaderCache::Clear() {
    for (auto& entry : entries_) glDeleteProgram(entry->program.name);
    entries_.clear();
}

}  // namespace gfx
