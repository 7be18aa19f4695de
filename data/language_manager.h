#pragma once
#include <cstdint>
#include <memory>

#include "platform/keyboard/keyboard_layout.h"

constexpr int32_t kEditionLanguage = 2;  // Latin-American Spanish
constexpr int32_t kUkEnglishLanguage = 0;
constexpr int kLanguageFolderWidth = 256;
constexpr int kListTitleWidth = 256;

// The language edition of this build: its language id, folder and word-list title, and the keyboard
// layout of that language, which stays loaded and active for the program's own text input while the
// program runs (the desktop's layout is left alone).
class CLanguageManager {
public:
    CLanguageManager();  // no layout; nothing is loaded before start-up asks for it
    ~CLanguageManager();  // unloads the layout
    CLanguageManager(const CLanguageManager&) = delete;
    CLanguageManager& operator=(const CLanguageManager&) = delete;

    void SetLanguage(int32_t id);  // stores the id and loads its layout
    int32_t GetLanguage() const { return m_nLanguageId; }

    // Stores the folder name and passes it to the folder setters of the global state object.
    void SetLanguageFolder(const char* name);
    const char* GetLanguageFolder() const { return m_szLanguageFolder; }

    void SetListTitle(const char16_t* title);
    const char16_t* GetListTitle() const { return m_szListTitle; }

    // Unloads the layout loaded before, then loads and activates the layout of a language id; the stored
    // language id stays. A layout that cannot be loaded leaves none, and typing falls back to the
    // characters the window toolkit delivers.
    void LoadKeyboardLayoutFor(int32_t id);
    void RestoreKeyboardLayout();  // the layout of the stored language id again
    keyboard::Layout* GetKeyboardLayout() const { return m_pKeyboardLayout.get(); }

    // The xkb layout of a language id; UK English for ids outside the table.
    static const char* KeyboardLayoutName(int32_t id);

private:
    char m_szLanguageFolder[kLanguageFolderWidth];
    char16_t m_szListTitle[kListTitleWidth];
    int32_t m_nLanguageId;
    std::unique_ptr<keyboard::Layout> m_pKeyboardLayout;
};

// The UK English layout for as long as the list-selection window is open, for typing list names; the
// edition's layout comes back when the window goes. The window holds one of these.
class ListWindowKeyboardLayout {
public:
    ListWindowKeyboardLayout();
    ~ListWindowKeyboardLayout();
    ListWindowKeyboardLayout(const ListWindowKeyboardLayout&) = delete;
    ListWindowKeyboardLayout& operator=(const ListWindowKeyboardLayout&) = delete;
};

// The one language object of the program.
extern CLanguageManager g_LanguageManager;
