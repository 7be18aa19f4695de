/*
 * Fills the fixed text buffers of the global state object and joins them into the relative paths
 * of the program's files. InitPaths and the folder setters write different fields, so they may run
 * in either order, but both must come before a builder that uses their folders and names. The
 * builders, the score stem and the text conversions write into shared members, so a call can
 * change text that an earlier call returned. The voice side is chosen here too, from the options
 * and a toggle.
 */
#include "data/globals.h"

#include <cstring>
#include <initializer_list>

#include "data/options_data.h"
#include "data/wide_text.h"
#include "platform/sys/documents_folder.h"

namespace {

// Joins texts into a fixed buffer, cutting what does not fit; the buffer is always terminated.
void JoinInto(char* dest, size_t capacity, std::initializer_list<const char*> parts) {
    // One place is kept for the terminator, so capacity must be at least 1: "ab" and "cd" joined
    // into 4 bytes give "abc". A null part adds nothing.
    size_t n = 0;
    for (const char* part : parts) {
        for (; part && *part && n + 1 < capacity; ++part) dest[n++] = *part;
    }
    dest[n] = 0;
}

// Taking the array by reference lets the compiler supply its size; a bare pointer does not compile
// here.
template <size_t N>
void CopyText(char (&dest)[N], const char* source) {
    JoinInto(dest, N, {source});
}

}  // namespace

// Clearing the whole object by bytes works only while its members are plain numbers and arrays. A
// std::string member or a virtual function would be overwritten after its construction.
CGlobals::CGlobals() {
    // Everything starts zero (empty texts) except what is set here. The system cursors belong to the window
    // toolkit and are taken from it by the view once it exists.
    std::memset(static_cast<void*>(this), 0, sizeof(*this));
    m_bVoiceToggle = 1;
    m_nSampleRate = kSampleRate;
    m_nCursorKind = 0;
    // Slot 0 is a real list, so the zero left by the clearing would claim that its scene is
    // already built.
    m_nBuiltListSlot = -1;
    for (int32_t& id : m_nGalleryIds) id = -1;
}

CGlobals::~CGlobals() {
    m_szFileStem[0] = 0;
}

void CGlobals::SetTextFolder(const char*) { CopyText(m_szTextFolder, "text/"); }
void CGlobals::SetLessonFolder(const char*) { CopyText(m_szLessonFolder, "text/"); }
void CGlobals::SetImportFolder(const char*) { CopyText(m_szImportFolder, "import/"); }
void CGlobals::SetOggFolder(const char*) { CopyText(m_szSpeechFolder, "ogg/"); }
void CGlobals::SetImportFontFolder(const char*) { CopyText(m_szFont2Folder, "import/"); }
void CGlobals::SetFontFolders(const char*) {
    CopyText(m_szFont1Folder, "text/");
    CopyText(m_szLetterMeshFolder, "text/");
}

// The text, lesson, speech, import and font folders are not set here; they stay empty until their
// setters run. The empty base folder keeps the built paths relative to the current directory.
bool CGlobals::InitPaths() {
    m_szBaseFolder[0] = 0;
    CopyText(m_szBackgroundFolder, "common/");
    CopyText(m_szCommonFolder, "common/");
    CopyText(m_szInterfacePictureFolder, "common/");
    CopyText(m_szMeshDataFolder, "common/meshdata/");
    CopyText(m_szListsFolder, "lists/");
    CopyText(m_szPicturesFolder, "common/pictures/");
    CopyText(m_szSoundsFolder, "common/waves/");
    CopyText(m_szScoreExtension, "twb");
    CopyText(m_szRecordingName, "tmp.wav");
    CopyText(m_szLogName, "log.txt");
    CopyText(m_szLessonName, "lesson");
    CopyText(m_szSavedLessonName, "savedlsn");
    CopyText(m_szLessonTextName, "lesson.txt");
    CopyText(m_szOptionsName, "options.txt");
    CopyText(m_szHelpName, "help");
    CopyText(m_szHelpTextName, "help.txt");
    m_szSpareText[0] = 0;
    return true;
}

bool CGlobals::SetGlobalVariables() {
    const std::string folder = sys::DocumentsFolder();
    // At most 255 characters fit beside the terminator. A longer name is refused whole, because
    // CopyText would cut it and so name a different folder.
    if (folder.empty() || folder.size() >= sizeof(m_szDocumentsFolder)) {
        Log("SetGlobalVariables() - SHGetSpecialFolderPath() returned false");
        m_szDocumentsFolder[0] = 0;
        return false;
    }
    CopyText(m_szDocumentsFolder, folder.c_str());
    return true;
}

void CGlobals::SetDocumentsFolder(const char* folder) {
    if (!folder || std::strlen(folder) >= sizeof(m_szDocumentsFolder)) {
        m_szDocumentsFolder[0] = 0;
        return;
    }
    CopyText(m_szDocumentsFolder, folder);
}

bool CGlobals::HasSaveFolder() const {
    return m_szDocumentsFolder[0] != 0;
}

// The size is assumed, not passed: buffer must hold kFolderWidth bytes, and a longer path is cut
// without notice. For the saved lesson the parts "", "text/", "savedlsn" and "" give
// "text/savedlsn".
const char* CGlobals::BuildPath(char* buffer, const char* folder, const char* name, const char* extension) {
    JoinInto(buffer, kFolderWidth, {m_szBaseFolder, folder, name, extension});
    return buffer;
}

const char* CGlobals::GetLessonPath() { return BuildPath(m_szResultA, m_szLessonFolder, m_szLessonName); }
const char* CGlobals::GetMasterLessonPath() { return GetLessonPath(); }
const char* CGlobals::GetSavedLessonPath() {
    return BuildPath(m_szResultA, m_szLessonFolder, m_szSavedLessonName);
}
// Gives "text/score.twb". The stem buffer is the one SetUserName fills, so the narrow user name in
// it is replaced.
const char* CGlobals::GetScorePath() {
    CopyText(m_szFileStem, "score");
    JoinInto(m_szResultA, kFolderWidth,
             {m_szBaseFolder, m_szLessonFolder, m_szFileStem, ".", m_szScoreExtension});
    return m_szResultA;
}
const char* CGlobals::GetHelpPath() { return BuildPath(m_szResultA, m_szCommonFolder, m_szHelpName); }
const char* CGlobals::GetListsFolder() { return BuildPath(m_szResultA, m_szListsFolder, ""); }
const char* CGlobals::GetMeshDataFolder() { return BuildPath(m_szResultA, m_szMeshDataFolder, ""); }
const char* CGlobals::GetPicturesMask() { return BuildPath(m_szResultA, m_szPicturesFolder, "*.*"); }
// Leaves out the base folder, which GetPicturesPath puts in front; the two agree while the base is
// empty.
const char* CGlobals::GetPicturesFolder() {
    CopyText(m_szResultA, m_szPicturesFolder);
    return m_szResultA;
}
const char* CGlobals::GetPicturesPath() { return BuildPath(m_szResultA, m_szPicturesFolder, ""); }
// The drive root of the original program is the installation folder here.
const char* CGlobals::GetDemoPath() { return BuildPath(m_szResultA, m_szCommonFolder, "demo"); }
const char* CGlobals::GetFontPath1() { return BuildPath(m_szResultB, m_szFont1Folder, m_szFontFile1); }
const char* CGlobals::GetFontPath2() { return BuildPath(m_szResultB, m_szFont2Folder, m_szFontFile2); }
const char* CGlobals::GetFontFileStem() { return BuildPath(m_szResultB, m_szLetterMeshFolder, "font"); }
// The result lies in ToNarrow's scratch buffer, so a later ToNarrow or SetUserName overwrites it.
const char* CGlobals::GetModelsMask() {
    CopyText(m_szNarrowScratch, "tavelion/models/*.x");
    return m_szNarrowScratch;
}
const char* CGlobals::GetModelsFolder() {
    CopyText(m_szModelsFolder, "tavelion/models/");
    return m_szModelsFolder;
}
const char* CGlobals::GetMeshFolder() { return BuildPath(m_szResultA, m_szLessonFolder, "mesh/"); }
const char* CGlobals::GetImportLessonPath() {
    return BuildPath(m_szResultA, m_szImportFolder, m_szLessonTextName);
}
const char* CGlobals::GetImportHelpPath() { return BuildPath(m_szResultA, m_szImportFolder, m_szHelpTextName); }
const char* CGlobals::GetScoreMask() {
    JoinInto(m_szResultA, kFolderWidth, {m_szDocumentsFolder, "/*.", m_szScoreExtension});
    return m_szResultA;
}
const char* CGlobals::GetMeshDataMask() { return BuildPath(m_szResultA, m_szMeshDataFolder, "*.x"); }

void CGlobals::SetFontFile1(const char* file) { CopyText(m_szFontFile1, file); }
void CGlobals::SetFontFile2(const char* file) { CopyText(m_szFontFile2, file); }
void CGlobals::SetFontFace1(const char* face) { CopyText(m_szFontFace1, face); }
void CGlobals::SetFontFace2(const char* face) { CopyText(m_szFontFace2, face); }

void CGlobals::SetWindowTitle(const char16_t* title) {
    WideCopy(m_szWindowTitle, kWindowTitleWidth, title);
}

void CGlobals::SetUserName(const char16_t* name) {
    WideCopy(m_szUserName, 24, name);
    CopyText(m_szFileStem, ToNarrow(m_szUserName));
}

void CGlobals::SetSpareText(const char16_t* text) {
    WideCopy(m_szSpareText, 101, text);
}

// The side is read before the toggle flips. The toggle starts at 1, so with alternating voices
// successive calls give 1, 0, 1; with a fixed voice it stays where it was.
int CGlobals::GetSpeechSide() {
    const int side = PeekSpeechSide();
    if (g_OptionsData.bAlternateVoices != 0) m_bVoiceToggle = m_bVoiceToggle == 1 ? 0 : 1;
    return side;
}

int CGlobals::PeekSpeechSide() const {
    if (g_OptionsData.bAlternateVoices == 0) return g_OptionsData.bVoice == 1 ? 0 : 1;
    // The turn flips the toggle first and answers by its new value.
    return m_bVoiceToggle == 1 ? 1 : 0;
}

// Text must not be null; what goes beyond 767 characters is cut.
const char16_t* CGlobals::ToWide(const char* text) {
    size_t i = 0;
    for (; i + 1 < std::size(m_szWideScratch) && text[i] != 0; ++i) {
        // Without the step through unsigned char, a signed char would be sign-extended: byte 0xE9
        // would become 0xFFE9 instead of 0x00E9.
        m_szWideScratch[i] = static_cast<char16_t>(static_cast<unsigned char>(text[i]));
    }
    m_szWideScratch[i] = 0;
    return m_szWideScratch;
}

// Keeps at most 255 characters.
const char* CGlobals::ToNarrow(const char16_t* text) {
    size_t i = 0;
    for (; i + 1 < std::size(m_szNarrowScratch) && text[i] != 0; ++i) {
        // Only the low byte survives, so characters above 0xFF turn into others: 0x0141 becomes
        // 0x41, the letter A. One with a zero low byte, such as 0x0100, ends the narrow text
        // early.
        m_szNarrowScratch[i] = static_cast<char>(text[i] & 0xFF);
    }
    m_szNarrowScratch[i] = 0;
    return m_szNarrowScratch;
}

// The format is never read, but callers still evaluate their arguments.
void CGlobals::Log(const char*, ...) {}
