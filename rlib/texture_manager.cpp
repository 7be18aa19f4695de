/*
 * Keeps the program's textures in a fixed table and hands out table indices as ids, counting
 * references to each. Pictures are shared by a key, the tail of their file name; a request for a
 * live key just adds a reference. Otherwise the picture is read, decoded, scaled, colour keyed and
 * uploaded, either at once or, for entries added for first use, when Made is first asked for the
 * texture. InitManager has to run before textures can be added, and each successful add, import,
 * create or find is paired with one ReleaseTexture.
 */
#include "rlib/texture_manager.h"

#include <cstring>
#include <string>
#include <strings.h>
#include <vector>

#include "data/globals.h"
#include "data/plain_name.h"
#include "platform/image/picture_decoder.h"
#include "platform/image/picture_edit.h"
#include "rlib/display_device.h"
#include "rlib/name_tail.h"

CTextureManager* g_pTextureManager = nullptr;

namespace {

// The copy an import writes must stay inside the installation folder: a relative path without ".."
// and with a plain file name at its end.
bool IsSafeCopyPath(const char* name) {
    if (!name || !*name || name[0] == '/') return false;
    std::string part;
    for (const char* p = name;; ++p) {
        // Each part is judged when its slash or the terminating zero is reached: in
        // "common/../x.bmp" the first part passes and ".." refuses the whole path. Doubled and
        // trailing slashes give an empty part and are refused too.
        if (*p == '/' || *p == 0) {
            if (part.empty() || part == "." || part == "..") return false;
            // Only the last part has to pass as a plain file name; the folders before it have
            // passed the checks above.
            if (*p == 0) return IsPlainFileName(part.c_str(), kTextureKeyWidth - 1);
            part.clear();
        } else if (*p == '\\' || static_cast<unsigned char>(*p) < 0x20) {
            return false;
        } else {
            part += *p;
        }
    }
}

// One texel of A1R5G5B5 from B, G, R, A: alpha is on from half opacity.
uint16_t To1555(const uint8_t* bgra) {
    // Colours keep their top five bits. B 255, G 0, R 128, A 128 gives 0x8000 + 0x4000 + 0x001F =
    // 0xC01F.
    return static_cast<uint16_t>((bgra[3] >= 128 ? 0x8000 : 0) | ((bgra[2] >> 3) << 10) | ((bgra[1] >> 3) << 5) |
                                 (bgra[0] >> 3));
}

// The texture must have the picture's size, as MakeTexture ensures: the copy is bounded by the
// picture alone.
bool Upload(gfx::Texture& texture, const image::Picture& picture) {
    // The picture's rows are the 32-bit texture's rows: they go to the device as they are.
    if (texture.GetFormat() == gfx::Format::A8R8G8B8) return texture.WriteLevel(0, picture.bgra.data());
    gfx::LockedRect rect;
    if (!texture.LockRect(0, &rect)) return false;
    auto* bits = static_cast<uint8_t*>(rect.bits);
    for (int y = 0; y < picture.height; ++y) {
        // Rows are found through the pitch, which may be larger than width times two bytes.
        uint8_t* row = bits + static_cast<ptrdiff_t>(y) * rect.pitch;
        const uint8_t* source = picture.Pixel(0, y);
        if (texture.GetFormat() == gfx::Format::A8R8G8B8) {
            std::memcpy(row, source, static_cast<size_t>(picture.width) * 4);
        } else {
            for (int x = 0; x < picture.width; ++x) {
                const uint16_t texel = To1555(source + x * 4);
                // Copied as bytes, so the row needs no particular alignment.
                std::memcpy(row + x * 2, &texel, 2);
            }
        }
    }
    return texture.UnlockRect(0);
}

// Picks the 32-bit format when the device offers it, else the 16-bit one with one bit of alpha.
bool ChooseFormat(TextureLoadParams& params) {
    // Either source is enough: the recorded format flags or a direct question to the device class.
    if (g_TextureFormats.a8r8g8b8 || gfx::Device::IsTextureFormatSupported(gfx::Format::A8R8G8B8)) {
        params.format = gfx::Format::A8R8G8B8;
        return true;
    }
    if (g_TextureFormats.a1r5g5b5 || gfx::Device::IsTextureFormatSupported(gfx::Format::A1R5G5B5)) {
        params.format = gfx::Format::A1R5G5B5;
        params.colourKey = false;  // the 16-bit textures keep their colours
        return true;
    }
    return false;
}

// An unreadable file has its own status, apart from the kTextureLoadFailed that stands for data
// which cannot be decoded or uploaded.
int32_t ReadPictureFile(const char* path, std::vector<uint8_t>& bytes) {
    return image::ReadPictureBytes(path, bytes) ? 0 : kTextureNotAvailable;
}

// Decodes and scales to the requested size (the file's own for kDefaultTextureSize).
bool DecodeSized(const uint8_t* data, size_t size, const TextureLoadParams& params, image::Picture& picture) {
    if (!image::DecodePicture(data, size, picture)) return false;
    // The two directions are settled separately, and zero or less means the file's own: a 300 x
    // 200 picture asked for at 128 x 0 becomes 128 x 200.
    const int width = params.width > 0 ? params.width : picture.width;
    const int height = params.height > 0 ? params.height : picture.height;
    return (width == picture.width && height == picture.height) ||
           image::ResizePicture(picture, width, height, picture);
}

}  // namespace

// Both kinds of slash end a folder, so "common/pictures/A.JPG" gives "A.JPG". The path must not be
// null. Letter case is kept here and ignored when keys are compared.
void TextureKeyOf(const char* path, char (&key)[kTextureKeyWidth]) {
    const char* base = path;
    for (const char* p = path; *p; ++p) {
        if (*p == '/' || *p == '\\') base = p + 1;
    }
    // Names too long for the key keep their end, so two long names that differ only near the start
    // share one key.
    CopyNameTail(key, kTextureKeyWidth, base);
}

// The table has one entry more than kTextureEntries, which is why InitManager's loop includes that
// index. The trailing parentheses start the entries zeroed.
CTextureManager::CTextureManager() : m_Entries(new TextureEntry[kTextureEntries + 1]()) {}
CTextureManager::~CTextureManager() = default;

int CTextureManager::InitManager(gfx::Device* device) {
    // A second call does nothing, not even take over another device.
    if (m_bInitialised) return 0;
    m_pDevice = device;
    for (int id = 0; id <= kTextureEntries; ++id) ClearEntry(id);
    m_bInitialised = true;
    return 0;
}

// Returns an entry to the free state that TakeFreeEntry looks for. Each failure after an entry was
// filled in has to come through here, or its reference would block the id.
void CTextureManager::ClearEntry(int id) {
    TextureEntry& entry = m_Entries[id];
    entry.texture.reset();
    entry.szCreator[0] = 0;
    entry.szKey[0] = 0;
    entry.width = entry.height = 0;
    entry.refCount = 0;
    entry.creatorLine = 0;
    // Swapping with an empty string also gives up the path's memory, which clear() need not do.
    std::string().swap(entry.pendingPath);
}

// Released entries are handed out again, lowest first, so a long session never runs out of ids; the
// last entry is never used.
int CTextureManager::TakeFreeEntry() {
    // The entry found is not reserved: the caller has to set its reference count before another
    // one is taken.
    for (int id = 0; id < kUsableTextureIds; ++id) {
        // The count matters even without a texture: when a load on first use fails, the callers
        // still hold the id, and it must not pass to another picture before they release it.
        if (!Holds(id) && m_Entries[id].refCount <= 0) return id;
    }
    return -1;
}

int CTextureManager::FindLiveKey(const char* key) const {
    for (int id = 0; id < kUsableTextureIds; ++id) {
        const TextureEntry& entry = m_Entries[id];
        // Released entries have an empty key and no references, so a name is free again after its
        // last release.
        if (entry.refCount > 0 && Holds(id) && strcasecmp(entry.szKey, key) == 0) return id;
    }
    return -1;
}

int CTextureManager::AddTexture(const char* path, const char* creator, int creatorLine, int width, int height) {
    return AddPicture(path, creator, creatorLine, width, height, false);
}

int CTextureManager::AddTextureOnFirstUse(const char* path, const char* creator, int creatorLine, int width,
                                          int height) {
    return AddPicture(path, creator, creatorLine, width, height, true);
}

// Serves both ways of adding. With onFirstUse the picture is decoded once here and thrown away,
// and decoded again by Made; the texture's memory is spent only if the picture is used.
int CTextureManager::AddPicture(const char* path, const char* creator, int creatorLine, int width, int height,
                                bool onFirstUse) {
    if (!m_bInitialised || !path) return -1;
    char key[kTextureKeyWidth];
    TextureKeyOf(path, key);
    // A hit returns before path and size are looked at: a key loaded at 64 x 64 and asked for
    // again at 128 x 128 stays 64 x 64.
    const int found = FindLiveKey(key);
    if (found >= 0) {
        ++m_Entries[found].refCount;
        return found;
    }
    const int id = TakeFreeEntry();
    if (id < 0) return -1;
    TextureEntry& entry = m_Entries[id];
    // The entry is filled in before loading, so each failure below clears it again.
    std::memcpy(entry.szKey, key, sizeof(key));
    CopyNameTail(entry.szCreator, kTextureKeyWidth, creator ? creator : "");
    entry.creatorLine = creatorLine;
    entry.refCount = 1;

    TextureLoadParams params;
    params.width = width;
    params.height = height;
    params.colourKey = true;
    // The two are joined as they are, so any separator has to come from the base folder's own end.
    const std::string file = std::string(g_Globals.GetBaseFolder()) + path;
    std::unique_ptr<gfx::Texture> texture;
    if (onFirstUse) {
        // Decoded now only to refuse what would not load, as a load would, and to know its size.
        std::vector<uint8_t> bytes;
        image::Picture picture;
        // ChooseFormat comes early because it also completes params, which are kept below for the
        // later load.
        if (!m_pDevice || !ChooseFormat(params) || ReadPictureFile(file.c_str(), bytes) != 0 ||
            !DecodeSized(bytes.data(), bytes.size(), params, picture)) {
            CGlobals::Log("CTextureManager::AddTexture() Couldn't load %s \n", path);
            ClearEntry(id);
            return -1;
        }
        // The size after scaling is known already, so it can be recorded before a texture exists.
        entry.width = static_cast<unsigned>(picture.width);
        entry.height = static_cast<unsigned>(picture.height);
        // A path that is not empty marks the entry as waiting for Made.
        entry.pendingPath = file;
        entry.pendingParams = params;
        return id;
    }
    if (!ChooseFormat(params) || LoadFromFile(file.c_str(), params, &texture) != 0) {
        CGlobals::Log("CTextureManager::AddTexture() Couldn't load %s \n", path);
        ClearEntry(id);
        return -1;
    }
    entry.width = texture->Width(0);
    entry.height = texture->Height(0);
    entry.texture = std::move(texture);
    return id;
}

// Unlike AddTexture, this refuses a name already in use instead of sharing it, and takes the
// source path as given, without the base folder. The entry gets its texture last, once the copy is
// on disk.
int CTextureManager::ImportTexture(const char* sourcePath, const char* name, int width, int height) {
    if (!m_bInitialised || !sourcePath || !IsSafeCopyPath(name)) return -1;
    char key[kTextureKeyWidth];
    TextureKeyOf(name, key);
    if (FindLiveKey(key) >= 0) return -1;  // the name is taken
    const int id = TakeFreeEntry();
    if (id < 0) return -1;
    TextureEntry& entry = m_Entries[id];
    std::memcpy(entry.szKey, key, sizeof(key));
    entry.refCount = 1;

    TextureLoadParams params;
    params.width = width;
    params.height = height;
    std::vector<uint8_t> bytes;
    image::Picture picture;
    std::unique_ptr<gfx::Texture> texture;
    // The texture is made before the copy is written, so a picture that cannot be loaded leaves no
    // file behind. Calling MakeTexture directly goes round CreateFromMemory, and with it the
    // colour key.
    if (!ChooseFormat(params) || ReadPictureFile(sourcePath, bytes) != 0 ||
        !DecodeSized(bytes.data(), bytes.size(), params, picture) ||
        !(texture = MakeTexture(picture, params.format))) {
        CGlobals::Log("CTextureManager::AddTexture() Couldn't load %s \n", sourcePath);
        ClearEntry(id);
        return -1;
    }
    // The copy is what the next start loads: without it the import has not happened.
    if (!image::WriteBmp24(std::string(g_Globals.GetBaseFolder()) + name, picture)) {
        CGlobals::Log("CTextureManager::ImportTexture() Couldn't write %s \n", name);
        ClearEntry(id);
        return -1;
    }
    entry.width = texture->Width(0);
    entry.height = texture->Height(0);
    entry.texture = std::move(texture);
    return id;
}

int CTextureManager::CreateTexture(gfx::Format format, const char* creator, int creatorLine, int width, int height) {
    if (!m_bInitialised || !m_pDevice) return -1;
    const int id = TakeFreeEntry();
    if (id < 0) return -1;
    // One level: no drawing routine sets a mip filter, so levels below the first are never sampled, and
    // nothing writes them either; a full chain would only hold a third more zeros.
    std::unique_ptr<gfx::Texture> texture =
        width > 0 && height > 0 ? m_pDevice->CreateTexture(width, height, 1, format, gfx::Pool::Managed) : nullptr;
    // A width or height of zero or less ends here too. The entry has not been touched yet, so
    // there is nothing to clear.
    if (!texture) {
        CGlobals::Log("CTextureManager::CreateTexture() Couldn't create texture \n");
        return -1;
    }
    // Key and size stay empty: the texture is known by its id alone, and GetTextureSize reports 0
    // x 0 for it.
    TextureEntry& entry = m_Entries[id];
    entry.texture = std::move(texture);
    entry.refCount = 1;
    (void)creator;
    (void)creatorLine;
    return id;
}

// Finding counts as holding: on success the caller owes a ReleaseTexture. A null id pointer is
// refused before the search, so no reference is taken that nobody could give back.
bool CTextureManager::FindTexture(const char* key, int* id) {
    if (id) *id = -1;
    if (!key || !id) return false;
    const int found = FindLiveKey(key);
    if (found < 0) return false;
    ++m_Entries[found].refCount;
    *id = found;
    return true;
}

int CTextureManager::ReleaseTexture(int id) {
    if (!ValidId(id)) return 0;
    TextureEntry& entry = m_Entries[id];
    // A release of an entry nobody holds changes nothing: the entry may already serve a new texture.
    if (entry.refCount <= 0) return 0;
    // The last release destroys the texture at once; pointers from GetTexture end with it.
    if (--entry.refCount == 0) ClearEntry(id);
    return 0;
}

int CTextureManager::SetTexture(int id, int stage) {
    if (!m_pDevice) return -1;
    // -1 unbinds the stage. Other ids without a texture return -1 and leave the stage as it was.
    if (id == -1) {
        m_pDevice->SetTexture(stage, nullptr);
        return 0;
    }
    // Binding a waiting entry for the first time reads and decodes its file here.
    gfx::Texture* texture = ValidId(id) ? Made(id) : nullptr;
    if (!texture) return -1;
    m_pDevice->SetTexture(stage, texture);
    return 0;
}

// The table keeps ownership. Null means a bad id, an empty entry or a picture whose delayed load
// failed.
gfx::Texture* CTextureManager::GetTexture(int id) { return ValidId(id) ? Made(id) : nullptr; }

gfx::Texture* CTextureManager::Made(int id) {
    TextureEntry& entry = m_Entries[id];
    // Two cases end here: the texture exists, or nothing is waiting and the result is null.
    if (entry.texture || entry.pendingPath.empty()) return entry.texture.get();
    std::unique_ptr<gfx::Texture> texture;
    if (LoadFromFile(entry.pendingPath.c_str(), entry.pendingParams, &texture) != 0) {
        CGlobals::Log("CTextureManager::AddTexture() Couldn't load %s \n", entry.szKey);
    }
    // Dropped after a failure as well, so a file that has gone bad is tried and logged once, not
    // at each use.
    std::string().swap(entry.pendingPath);
    entry.texture = std::move(texture);
    return entry.texture.get();
}

bool CTextureManager::GetTextureSize(int id, unsigned* width, unsigned* height) const {
    // Does not load a waiting texture; its size was recorded when it was added.
    if (!ValidId(id) || !Holds(id)) return false;
    if (width) *width = m_Entries[id].width;
    if (height) *height = m_Entries[id].height;
    return true;
}

// Points into the entry itself, so the text changes when the entry is released or reused.
const char* CTextureManager::GetFileName(int id) const { return ValidId(id) ? m_Entries[id].szKey : ""; }

int CTextureManager::GetReferenceCount(int id) const { return ValidId(id) ? m_Entries[id].refCount : 0; }

int32_t CTextureManager::LoadFromFile(const char* path, const TextureLoadParams& params,
                                      std::unique_ptr<gfx::Texture>* out) {
    std::vector<uint8_t> bytes;
    const int32_t status = ReadPictureFile(path, bytes);
    return status != 0 ? status : CreateFromMemory(bytes.data(), bytes.size(), params, out);
}

int32_t CTextureManager::CreateFromMemory(const uint8_t* data, size_t size, const TextureLoadParams& params,
                                          std::unique_ptr<gfx::Texture>* out) {
    image::Picture picture;
    if (!out || !DecodeSized(data, size, params, picture)) return kTextureLoadFailed;
    // Keying follows scaling and therefore sees the blended colours. It works through alpha, which
    // the format test reserves for 32-bit textures.
    if (params.colourKey && params.format == gfx::Format::A8R8G8B8) image::ApplyColourKey(picture);
    std::unique_ptr<gfx::Texture> texture = MakeTexture(picture, params.format);
    if (!texture) return kTextureLoadFailed;
    *out = std::move(texture);
    return 0;
}

std::unique_ptr<gfx::Texture> CTextureManager::MakeTexture(const image::Picture& picture, gfx::Format format) {
    if (!m_pDevice) return nullptr;
    std::unique_ptr<gfx::Texture> texture =
        m_pDevice->CreateTexture(picture.width, picture.height, 1, format, gfx::Pool::Managed);
    // If the upload fails, the new texture is destroyed on return, and callers see one failure for
    // both steps.
    if (!texture || !Upload(*texture, picture)) return nullptr;
    return texture;
}

void CTextureManager::ReleaseAll() {
    for (int id = 0; id < kTextureEntries; ++id) ReleaseTexture(id);
}

int CTextureManager::EstimateSurfaceBytes(gfx::Texture* texture, int levels) {
    if (!texture) return 0;
    // A float because Dxt1 takes half a byte a texel: 64 x 64 gives 2048 bytes.
    float perTexel = 1;
    switch (texture->GetFormat()) {
        case gfx::Format::R8G8B8: perTexel = 3; break;
        case gfx::Format::A8R8G8B8:
        case gfx::Format::X8R8G8B8: perTexel = 4; break;
        case gfx::Format::R5G6B5:
        case gfx::Format::X1R5G5B5:
        case gfx::Format::A1R5G5B5:
        case gfx::Format::A4R4G4B4:
        case gfx::Format::A8R3G3B2: perTexel = 2; break;
        case gfx::Format::Dxt1: perTexel = 0.5f; break;
        default: perTexel = 1; break;
    }
    int level = static_cast<int>(texture->Width(0) * texture->Height(0) * perTexel);
    int total = 0;
    // Shifting by two quarters the size, as halving both sides does. The caller chooses the number
    // of levels; the texture's own count is not consulted.
    for (int i = 0; i < levels; ++i, level >>= 2) total += level;
    return total;
}
