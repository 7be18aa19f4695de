#pragma once
// The texture cache: every texture loaded from a picture file or created empty, shared by reference
// count and found again by the base name of its file. Holders keep the id (the entry index), never a
// pointer; -1 means no texture.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/gfx/device.h"
#include "platform/image/picture.h"

constexpr int kTextureEntries = 1024;
constexpr int kUsableTextureIds = kTextureEntries - 1;  // the last entry always stays empty
constexpr int kTextureKeyWidth = 64;
constexpr int kDefaultTextureSize = -1;  // the picture file's own size
constexpr int32_t kTextureNotAvailable = int32_t(0x8876086Au);
constexpr int32_t kTextureLoadFailed = int32_t(0x80004005u);

// How a picture becomes a texture.
struct TextureLoadParams {
    int width = kDefaultTextureSize;   // kDefaultTextureSize keeps the file's size
    int height = kDefaultTextureSize;
    gfx::Format format = gfx::Format::A8R8G8B8;
    bool colourKey = false;             // light cyan texels become transparent (32-bit textures only)
};

struct TextureEntry {
    std::unique_ptr<gfx::Texture> texture;  // null for an empty entry
    char szCreator[kTextureKeyWidth];       // the caller's source-file tag, diagnostic only
    char szKey[kTextureKeyWidth];           // the base file name the entry is found by
    unsigned width;
    unsigned height;
    int refCount;
    int creatorLine;
    // A picture whose texture is made when it is first used: the file it was checked and sized from when
    // it was added, read again then, and how it is loaded. Empty once the texture is made.
    std::string pendingPath;
    TextureLoadParams pendingParams;
};


class CTextureManager {
public:
    CTextureManager();
    ~CTextureManager();
    CTextureManager(const CTextureManager&) = delete;
    CTextureManager& operator=(const CTextureManager&) = delete;

    int InitManager(gfx::Device* device);

    // A picture file (relative to the installation folder) at the given size, with the colour key.
    int AddTexture(const char* path, const char* creator, int creatorLine, int width, int height);
    // The same for a picture that may never be shown (the gallery's): the file is read and checked now;
    // it is read again, decoded and given to the device when the texture is first used (bound, fetched
    // or drawn), so a picture never shown costs only its path. A file gone by then leaves the entry
    // without a texture, as a picture that cannot be made does.
    int AddTextureOnFirstUse(const char* path, const char* creator, int creatorLine, int width, int height);
    // Whether the entry's texture has been made (false for an empty entry and for one not used yet).
    bool IsTextureMade(int id) const { return ValidId(id) && m_Entries[id].texture != nullptr; }
    // A picture from anywhere, scaled, kept under `name` (a path in the installation folder whose base
    // name becomes the key) and copied there as a 24-bit BMP. -1 when the copy cannot be written.
    int ImportTexture(const char* sourcePath, const char* name, int width, int height);
    // An empty texture of one level (mip levels are never sampled).
    int CreateTexture(gfx::Format format, const char* creator, int creatorLine, int width, int height);

    bool FindTexture(const char* key, int* id);  // adds a reference when found
    int ReleaseTexture(int id);
    int SetTexture(int id, int stage);  // -1 unbinds the stage
    gfx::Texture* GetTexture(int id);
    bool GetTextureSize(int id, unsigned* width, unsigned* height) const;
    const char* GetFileName(int id) const;
    int GetReferenceCount(int id) const;

    int32_t LoadFromFile(const char* path, const TextureLoadParams& params, std::unique_ptr<gfx::Texture>* out);
    int32_t CreateFromMemory(const uint8_t* data, size_t size, const TextureLoadParams& params,
                             std::unique_ptr<gfx::Texture>* out);

    void ReleaseAll();
    static int EstimateSurfaceBytes(gfx::Texture* texture, int levels);
    void Unused() {}

private:
    std::unique_ptr<gfx::Texture> MakeTexture(const image::Picture& picture, gfx::Format format);
    int AddPicture(const char* path, const char* creator, int creatorLine, int width, int height, bool onFirstUse);
    // The entry holds a texture or a picture waiting for its first use.
    bool Holds(int id) const { return m_Entries[id].texture || !m_Entries[id].pendingPath.empty(); }
    // Makes a waiting picture's texture; an entry whose picture cannot be made then is left without one.
    gfx::Texture* Made(int id);
    int TakeFreeEntry();
    int FindLiveKey(const char* key) const;
    void ClearEntry(int id);
    bool ValidId(int id) const { return id >= 0 && id < kTextureEntries; }

    std::unique_ptr<TextureEntry[]> m_Entries;  // kTextureEntries + 1, the last never used
    gfx::Device* m_pDevice = nullptr;
    bool m_bInitialised = false;
};

// The key of a path: its base name, or its last 63 characters when longer.
void TextureKeyOf(const char* path, char (&key)[kTextureKeyWidth]);

extern CTextureManager* g_pTextureManager;
