#pragma once
#include <cstdarg>
#include <cstdint>

#include "data/lesson_data.h"

constexpr int kFolderWidth = 256;
constexpr int kFileNameWidth = 65;
constexpr int kFontNameWidth = 33;
constexpr int kWindowTitleWidth = 101;
constexpr int kGalleryIdCapacity = 260;  // storage; the catalogue uses the first kGalleryCapacity
constexpr int kGalleryCapacity = 250;
constexpr int kLoadingStepLimit = 85;
constexpr uint32_t kLoadingScreenMs = 6000;
constexpr int kLoadingPictureSlot = 8;
constexpr int kSortedTextLength = 76;  // characters of an English text kept in the word index
constexpr int kSampleRate = 22050;

// The one global state object: the folder table and file names from which every file of the program is
// found, the path builders, fonts and title, the flags of the input demo and the letter-mesh source, and
// the storage of the loading-screen state, the gallery catalogue and the alphabetical word index.
//
// Folders use '/' and are relative to the installation folder, which is the current directory. Path
// builders return text in shared result buffers that the next call of a builder using the same buffer
// overwrites: copy a result that must outlive the next call.
class CGlobals {
public:
    CGlobals();
    ~CGlobals();
    CGlobals(const CGlobals&) = delete;
    CGlobals& operator=(const CGlobals&) = delete;

    // Folder setters called by the language edition; each writes its fixed value whatever the argument.
    void SetTextFolder(const char* folder);
    void SetLessonFolder(const char* folder);
    void SetImportFolder(const char* folder);
    void SetOggFolder(const char* folder);
    void SetImportFontFolder(const char* folder);
    void SetFontFolders(const char* folder);

    bool InitPaths();
    bool SetGlobalVariables();  // asks the desktop for the documents folder
    bool HasSaveFolder() const;
    const char* GetBaseFolder() const { return m_szBaseFolder; }
    const char* GetDocumentsFolder() const { return m_szDocumentsFolder; }
    // Tests and tools without a desktop name the folder themselves; too long a name leaves none.
    void SetDocumentsFolder(const char* folder);
    const char* GetSpeechFolder() const { return m_szSpeechFolder; }
    const char* GetSoundsFolder() const { return m_szSoundsFolder; }
    const char* GetBackgroundFolder() const { return m_szBackgroundFolder; }
    const char* GetCommonFolder() const { return m_szCommonFolder; }
    const char* GetInterfacePictureFolder() const { return m_szInterfacePictureFolder; }
    const char* GetRecordingName() const { return m_szRecordingName; }
    const char* GetOptionsName() const { return m_szOptionsName; }

    // Path builders (buffer A unless noted).
    const char* GetLessonPath();
    const char* GetSavedLessonPath();
    const char* GetScorePath();
    const char* GetHelpPath();
    const char* GetListsFolder();
    const char* GetMeshDataFolder();
    const char* GetPicturesMask();
    const char* GetPicturesFolder();
    const char* GetPicturesPath();
    const char* GetDemoPath();
    const char* GetFontPath1();     // buffer B
    const char* GetFontPath2();     // buffer B
    const char* GetFontFileStem();  // buffer B
    const char* GetModelsMask();    // narrow scratch
    const char* GetModelsFolder();  // models folder buffer
    const char* GetMeshFolder();
    const char* GetImportLessonPath();
    const char* GetImportHelpPath();
    const char* GetScoreMask();
    const char* GetMeshDataMask();
    const char* GetMasterLessonPath();

    // Fonts, title and names.
    void SetFontFile1(const char* file);
    void SetFontFile2(const char* file);
    void SetFontFace1(const char* face);
    void SetFontFace2(const char* face);
    const char* GetFontFace1() const { return m_szFontFace1; }
    const char* GetFontFace2() const { return m_szFontFace2; }
    void SetWindowTitle(const char16_t* title);
    const char16_t* GetWindowTitle() const { return m_szWindowTitle; }
    void SetUserName(const char16_t* name);
    const char16_t* GetUserName() const { return m_szUserName; }

    // Flags and values.
    void SetGenerateGlyphMeshes(bool generate) { m_bGenerateGlyphMeshes = generate ? 1 : 0; }
    bool GetGenerateGlyphMeshes() const { return m_bGenerateGlyphMeshes != 0; }
    void SetDemoPlayback(bool playback) { m_bDemoPlayback = playback ? 1 : 0; }
    bool IsDemoPlayback() const { return m_bDemoPlayback != 0; }
    void SetDemoRecording(bool) { m_bDemoRecording = 0; }
    int GetSampleRate() const { return m_nSampleRate; }
    int GetBytesPerSecond() const { return m_nSampleRate * 4; }
    void SetReserved(int value) { m_nReserved = value; }
    int GetReserved() const { return m_nReserved; }
    void SetSpareValue(int value) { m_nSpare = value; }
    int GetSpareValue() const { return m_nSpare; }
    void SetSpareText(const char16_t* text);
    const char16_t* GetSpareText() const { return m_szSpareText; }
    int GetSpeechSide();  // which recording of a word to speak, 0 or 1, by the voice options
    int PeekSpeechSide() const;  // the one GetSpeechSide gives next, without taking its turn

    void SetCursorKind(int kind) { m_nCursorKind = kind; }
    int GetCursorKind() const { return m_nCursorKind; }

    // Latin-1 widening and narrowing into the object's scratch buffers.
    const char16_t* ToWide(const char* text);
    const char* ToNarrow(const char16_t* text);

    // Diagnostics of the whole program arrive here and are discarded.
    static void Log(const char* format, ...);

    // Lesson and list files.
    bool LoadLesson(const char* path);
    bool SaveLesson();
    bool LoadMasterLesson();
    void LoadLists();
    bool SaveLists();
    void LoadLessonAndLists();
    // The exit's save of the lists and then the working copy, so that its directory and the list files
    // agree whatever fails; false when anything could not be saved.
    bool SaveLessonAndLists();  // the start-up order: newer-master rule, lesson, lists
    void SortWords();
    int GetSortedWordIndex(int position) const;
    const char16_t (*GetSortedWords() const)[kEnglishTextWidth] { return m_szSortedTexts; }
    int SelectFirstList();
    bool ValidateCurrentList();
    int GetCurrentListSlot();
    int FindNewListEntry() const;  // a free directory entry for a new list, or -1 when all 100 are taken
    int GetBuiltListSlot() const { return m_nBuiltListSlot; }
    void SetBuiltListSlot(int slot) { m_nBuiltListSlot = slot; }
    void InvalidateBuiltList() { m_nBuiltListSlot = -1; }
    // The scene objects of the current list, rebuilt only when the current list is another than the one
    // built; false while the lesson has no entries. ClearScene deletes them all. Defined with the scene, in
    // mindmap/list_scene.cpp.
    bool BuildListScene();
    void ClearScene();

    // The options record (g_OptionsData) and the screen settings tables.
    bool SetDefaultOptions();
    // False for a missing file, one of another size than the record or with another tag; the record then
    // keeps what it held. Either way the session fields (hints, introduction, show scores) are forced.
    bool LoadOptions();
    bool SaveOptions();
    bool ResetScreenSettings();
    // Applying the options reaches the menus, the run-time record and the speech manager: defined with the
    // screens, in screens/apply_options.cpp.
    void ApplyOptions();     // once at start-up, after the screens exist
    void ApplyTestSpeed();   // the answer delays and the speech pause from the test speed

    // Loading screen: a bar that grows over at most kLoadingScreenMs or kLoadingStepLimit steps while
    // start-up loads; each step draws and presents one frame. Defined with the engine, in
    // rlib/loading_and_gallery.cpp.
    void StartLoadingScreen();
    bool StepLoadingScreen();  // true when a frame was drawn
    void EndLoadingScreen();
    bool IsLoadingScreenOn() const { return m_bLoadingOn != 0; }
    int GetLoadingSteps() const { return m_nLoadingSteps; }

    // The title, the background, the scroll-bar pictures, the gallery and the interface sounds, in three
    // parts: what the main menu shows (the title and the background), the list editor's gallery strip
    // (its scroll-bar pictures and the gallery) and the sounds with their volumes. Defined with the
    // screens, in screens/interface_resources.cpp.
    bool LoadInterfaceResources();
    void LoadMainMenuResources();
    void LoadGalleryStripResources();
    void LoadInterfaceSounds();
    void ShowTitleText();
    void ShowLabelText(int line, int label);

    // Gallery catalogue: texture ids of the pictures in the gallery folder, -1 for an empty slot. Defined
    // with the engine, in rlib/loading_and_gallery.cpp.
    void LoadGallery();
    bool AddGalleryPicture(int id);
    bool RemoveGalleryPicture(int id);  // also gives back the catalogue's reference to the texture
    bool IsGalleryFull() const { return m_nGalleryCount >= kGalleryCapacity; }
    const int32_t* GetGalleryPictures() const { return m_nGalleryIds; }
    int GetGalleryCapacity() const { return kGalleryCapacity; }
    int GetGalleryCount() const { return m_nGalleryCount; }
    void FreeGallery();  // at shutdown: gives back every texture, leaves the slots as they are

    // The eight screens: created after the managers at start-up, destroyed at shutdown (the main menu first,
    // which saves the learner's data). Defined with the screens, in screens/screen_set.cpp.
    // The eight screens with the main menu current and entered. With `sceneLater` the letter meshes and
    // the current list's scene, which only the other screens show, are left to the start-up's remainder
    // (screens/startup_remainder.h).
    void CreateScreens(bool sceneLater = false);
    void DestroyScreens();

    // Opens the help book at the page of the run-time record's help topic, or at its contents. Defined with
    // the help window, in shell/context_help.cpp.
    void ShowContextHelp();

    // Loading screen state and gallery storage, operated on by the loading screen and the gallery.
    uint8_t m_bLoadingOn;
    uint32_t m_nLoadingDeadline;
    int32_t m_nLoadingSteps;
    int32_t m_nGalleryIds[kGalleryIdCapacity];
    int32_t m_nGalleryCount;

private:
    const char* BuildPath(char* buffer, const char* folder, const char* name, const char* extension = "");
    void SanitiseLesson();
    void SanitiseList(int slot);

    char m_szBaseFolder[kFolderWidth];
    char m_szBackgroundFolder[kFolderWidth];
    char m_szMeshDataFolder[kFolderWidth];
    char m_szListsFolder[kFolderWidth];
    char m_szPicturesFolder[kFolderWidth];
    char m_szCommonFolder[kFolderWidth];
    char m_szInterfacePictureFolder[kFolderWidth];
    char m_szSoundsFolder[kFolderWidth];
    char m_szDocumentsFolder[kFolderWidth];
    char m_szFont2Folder[kFolderWidth];
    char m_szFont1Folder[kFolderWidth];
    char m_szLetterMeshFolder[kFolderWidth];
    char m_szLessonFolder[kFolderWidth];
    char m_szTextFolder[kFolderWidth];
    char m_szSpeechFolder[kFolderWidth];
    char m_szImportFolder[kFolderWidth];
    char m_szScoreExtension[kFileNameWidth];
    char m_szRecordingName[kFileNameWidth];
    char m_szLogName[kFileNameWidth];
    char m_szLessonName[kFileNameWidth];
    char m_szSavedLessonName[kFileNameWidth];
    char m_szLessonTextName[kFileNameWidth];
    char m_szOptionsName[kFileNameWidth];
    char m_szHelpName[kFileNameWidth];
    char m_szHelpTextName[kFileNameWidth];
    char m_szFileStem[24];
    char m_szFontFile1[kFontNameWidth];
    char m_szFontFile2[kFontNameWidth];
    char m_szFontFace1[kFontNameWidth];
    char m_szFontFace2[kFontNameWidth];
    char16_t m_szUserName[24];
    char16_t m_szSpareText[101];
    int32_t m_nCursorKind;
    char16_t m_szWindowTitle[kWindowTitleWidth];
    uint8_t m_bDemoRecording;
    uint8_t m_bDemoPlayback;
    uint8_t m_bVoiceToggle;
    uint8_t m_bGenerateGlyphMeshes;
    char m_szResultA[kFolderWidth];
    char m_szResultB[kFolderWidth];
    char m_szNarrowScratch[kFolderWidth];
    char m_szModelsFolder[kFolderWidth];
    char16_t m_szWideScratch[768];
    int32_t m_nReserved;
    int32_t m_nSampleRate;
    int32_t m_nSpare;
    int32_t m_nSortedOrder[kMaxPhrases];
    char16_t m_szSortedTexts[kMaxPhrases][kEnglishTextWidth];
    int32_t m_nBuiltListSlot;
};

// The one global state object.
extern CGlobals g_Globals;
