#pragma once
// The device's compiled programs, one per shader key, built on first use and kept while they are among
// the most recently used. Each program remembers which version of every uniform group it was last given,
// so switching between programs uploads only what changed since each last drew.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/gfx/shader_key.h"

namespace gfx {

enum UniformGroup : int { kTransformUniforms, kLightUniforms, kMaterialUniforms, kStageUniforms, kUniformGroups };

struct ShaderProgram {
    uint32_t name = 0;
    int viewport = -1, depthRange = -1, pixelOffset = -1, worldView = -1, projection = -1, normalMatrix = -1;
    int material = -1, power = -1, globalAmbient = -1, lights = -1, textureFactor = -1, alphaRef = -1;
    std::array<uint64_t, kUniformGroups> versions{};  // 0: never given
};

class ShaderCache {
public:
    static constexpr size_t kCapacity = 48;

    ShaderCache() = default;
    ~ShaderCache();
    ShaderCache(const ShaderCache&) = delete;
    ShaderCache& operator=(const ShaderCache&) = delete;

    // The program of the key, compiled now when it is not kept; null with the reason when GL refuses it
    // (a refused key is remembered and not compiled again: the reason is then empty). The least recently used program goes when
    // the cache is full; the pointer stays valid until then.
    ShaderProgram* Find(const ShaderKey& key, std::string* error);
    // Deletes every program (the context must be current).
    void Clear();
    size_t Size() const { return entries_.size(); }
    // Programs compiled since the cache was made, for tests and benchmarks.
    uint64_t Compiled() const { return compiled_; }

private:
    struct Entry {
        ShaderKey key;
        ShaderProgram program;
        uint64_t lastUse = 0;
    };
    std::vector<std::unique_ptr<Entry>> entries_;
    std::vector<ShaderKey> refused_;
    uint64_t clock_ = 0, compiled_ = 0;
};

}  // namespace gfx
