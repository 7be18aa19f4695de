/*
 * Holds the language id, folder and list title, and owns the one keyboard layout loaded at a time.
 * SetLanguage stores an id and loads its layout; the list window's guard object swaps in UK
 * English and, when destroyed, reloads the layout of the stored id.
 */
#include "data/language_manager.h"

#include <cstring>

#include "data/globals.h"
#include "data/wide_text.h"

namespace {

// The keyboard of each language the program knows, as xkb layout names.
const char* const kLayoutOfLanguage[] = {
    "gb",  // 0 English (United Kingdom)
    "us",  // 1 Chinese (Simplified): typed on the US keyboard
    "es",  // 2 Spanish
    "es",  // 3
    "es",  // 4
    "ca",  // 5 French (Canada)
    "it",  // 6 Italian
    "pt",  // 7 Portuguese (Portugal)
    "de",  // 8 German
    "ru",  // 9 Russian
    "cz",  // 10 Czech
};

}  // namespace

CLanguageManager::CLanguageManager() : m_szLanguageFolder{}, m_szListTitle{}, m_nLanguageId(0) {}

CLanguageManager::~CLanguageManager() = default;

const char* CLanguageManager::KeyboardLayoutName(int32_t id) {
    constexpr int32_t count = sizeof(kLayoutOfLanguage) / sizeof(kLayoutOfLanguage[0]);
    return id >= 0 && id < count ? kLayoutOfLanguage[id] : kLayoutOfLanguage[kUkEnglishLanguage];
}

// An id outside the table is stored as given, though its layout is the UK one: 11 stays 11 and
// loads "gb".
void CLanguageManager::SetLanguage(int32_t id) {
    m_nLanguageId = id;
    LoadKeyboardLayoutFor(id);
}

void CLanguageManager::SetLanguageFolder(const char* name) {
    std::strncpy(m_szLanguageFolder, name ? name : "", kLanguageFolderWidth - 1);
    // strncpy writes no terminator when the name has 255 characters or more.
    m_szLanguageFolder[kLanguageFolderWidth - 1] = 0;
    g_Globals.SetTextFolder(m_szLanguageFolder);
    g_Globals.SetLessonFolder(m_szLanguageFolder);
    g_Globals.SetImportFolder(m_szLanguageFolder);
    g_Globals.SetOggFolder(m_szLanguageFolder);
    g_Globals.SetImportFontFolder(m_szLanguageFolder);
    g_Globals.SetFontFolders(m_szLanguageFolder);
}

void CLanguageManager::SetListTitle(const char16_t* title) {
    WideCopy(m_szListTitle, kListTitleWidth, title ? title : u"");
}

void CLanguageManager::LoadKeyboardLayoutFor(int32_t id) {
    // Frees the old layout before the new one is loaded; the assignment alone would load first and
    // hold both for a moment.
    m_pKeyboardLayout.reset();
    m_pKeyboardLayout = keyboard::Layout::Load(KeyboardLayoutName(id));
    keyboard::Activate(m_pKeyboardLayout.get());
}

// Works because LoadKeyboardLayoutFor leaves m_nLanguageId alone. A SetLanguage call while the
// list window is open therefore decides what comes back.
void CLanguageManager::RestoreKeyboardLayout() {
    LoadKeyboardLayoutFor(m_nLanguageId);
}

ListWindowKeyboardLayout::ListWindowKeyboardLayout() {
    g_LanguageManager.LoadKeyboardLayoutFor(kUkEnglishLanguage);
}

ListWindowKeyboardLayout::~ListWindowKeyboardLayout() {
    g_LanguageManager.RestoreKeyboardLayout();
}
