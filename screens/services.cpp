/*
 * Holds the one table of main-frame callbacks through which the screens reach the window.
 * ConnectFrameServices accepts a table only when each entry is filled, and has to succeed before
 * MainFrame or the menu helpers are called, since MainFrame aborts the program otherwise.
 * Connecting also routes the info field texts through the same table, and disconnecting undoes
 * both.
 */
#include <cstdio>
#include <cstdlib>

#include "mindmap/info_field.h"
#include "screens/frame_services.h"

namespace {

struct Entry {
    const char* name;
    bool filled;
};

// Returns the first unfilled name in table order, or null when none is missing. The names are
// string literals, so the pointer outlives the local array it was read from.
template <size_t N>
const char* FirstEmpty(const Entry (&entries)[N]) {
    for (const Entry& entry : entries) {
        if (!entry.filled) return entry.name;
    }
    return nullptr;
}

// Makes the reported name and the tested pointer from one token, so the two cannot drift apart.
#define TAVELION_ENTRY(table, name) Entry{#name, (table).name != nullptr}

const char* FirstEmptyEntry(const FrameServices& s) {
    const Entry entries[] = {
        TAVELION_ENTRY(s, SetInfoField),           TAVELION_ENTRY(s, SetStatusText),
        TAVELION_ENTRY(s, SetScoreField1),         TAVELION_ENTRY(s, SetScoreField2),
        TAVELION_ENTRY(s, SetWindowTitle),         TAVELION_ENTRY(s, ShowSelectScreenBar),
        TAVELION_ENTRY(s, HideSelectScreenBar),    TAVELION_ENTRY(s, ShowEditorToolBar),
        TAVELION_ENTRY(s, HideEditorToolBar),      TAVELION_ENTRY(s, ShowScoreBar),
        TAVELION_ENTRY(s, HideScoreBar),           TAVELION_ENTRY(s, ShowRecordingBar),
        TAVELION_ENTRY(s, HideRecordingBar),       TAVELION_ENTRY(s, UpdateStatusBarVisibility),
        TAVELION_ENTRY(s, SetButtonFlag),          TAVELION_ENTRY(s, GetButtonFlag),
        TAVELION_ENTRY(s, EnableMenuCommand),      TAVELION_ENTRY(s, EnableMenuPopup),
        TAVELION_ENTRY(s, CheckMenuCommand),       TAVELION_ENTRY(s, ApplyCursor),
        TAVELION_ENTRY(s, CreateSelectListDialog), TAVELION_ENTRY(s, DestroySelectListDialog),
        TAVELION_ENTRY(s, ShowWordPicker),         TAVELION_ENTRY(s, EnableScreenCombo),
        TAVELION_ENTRY(s, IsWordPickerVisible),    TAVELION_ENTRY(s, IsCursorOverWordPicker),
        TAVELION_ENTRY(s, GetWordPickerSelection), TAVELION_ENTRY(s, SetWordPickerSelection),
        TAVELION_ENTRY(s, ShowMessage),            TAVELION_ENTRY(s, ChoosePictureFile),
        TAVELION_ENTRY(s, ChooseColour),
    };
    // Compares sizes to catch a member added to FrameServices without a line above: 31 entries
    // with 8-byte pointers need a struct of 248 bytes. Only the number is compared, so a name
    // listed twice in place of another would still compile.
    static_assert(sizeof(entries) / sizeof(entries[0]) * sizeof(void (*)()) == sizeof(FrameServices),
                  "every entry of the table is checked");
    return FirstEmpty(entries);
}

#undef TAVELION_ENTRY

FrameServices g_Frame{};
bool g_bFrameConnected = false;

[[noreturn]] void NotConnected(const char* table) {
    std::fprintf(stderr, "tavelion: the %s services were called before start-up connected them\n", table);
    std::abort();
}

// Reads g_Frame directly, without the connected check in MainFrame, so it may be registered only
// while the table is filled.
void ShowInMainFrameInfoField(const char16_t* text, uint32_t colour) { g_Frame.SetInfoField(text, colour); }

}  // namespace

const char* ConnectFrameServices(const FrameServices& services) {
    // Checked before anything is stored, so a refused table leaves an earlier connection working.
    // The result is the name of the missing entry, and null means success.
    if (const char* missing = FirstEmptyEntry(services)) return missing;
    g_Frame = services;
    g_bFrameConnected = true;
    // The list scene's texts for the info field reach the main frame through the same table.
    ConnectInfoFieldServices({&ShowInMainFrameInfoField});
    return nullptr;
}

void DisconnectFrameServices() {
    // Goes first, because the registered function calls through g_Frame, whose pointers are null
    // after the next line.
    DisconnectInfoFieldServices();
    g_Frame = FrameServices{};
    g_bFrameConnected = false;
}

bool IsFrameConnected() { return g_bFrameConnected; }

// Hands out a reference to the shared table, not a copy, so a caller that keeps it sees the
// entries become null on disconnect.
const FrameServices& MainFrame() {
    if (!g_bFrameConnected) NotConnected("main frame");
    return g_Frame;
}

void EnableMenuCommand(int id, int flag) { MainFrame().EnableMenuCommand(id, flag); }
void EnableMenuPopup(int position, int flag) { MainFrame().EnableMenuPopup(position, flag); }
void CheckMenuCommand(int id, int flag) { MainFrame().CheckMenuCommand(id, flag); }
