/*
 * Builds the main menu bar from one flat table and looks up the prompt and tool tip of a command
 * in a second table, both fixed at compile time. The menu rows are read once, in order, by a
 * recursive fill in which a Popup row goes one level down and an End row comes back up, so row
 * order alone decides the nesting. The two tables are joined by the command id: each item takes
 * its status-bar text from the prompt table while it is appended. Menu items carry the id that
 * ToolkitId returns, whereas prompts are found by the plain command id.
 */
#include "shell/menu_bar.h"

#include <vector>

#include "screens/command_ids.h"
#include "shell/command_table.h"

namespace {

// Normal and Check rows become items and Separator a dividing line. Popup and End work as a pair
// of brackets, at the top level as well as in submenus, so each Popup row needs its own End row.
enum class Kind { Normal, Check, Separator, Popup, End };

// One row of kMenus. A row holds no depth or parent; its place between a Popup and the matching
// End says which menu it belongs to.
struct MenuEntry {
    Kind kind;
    // The plain command id for Normal and Check rows; 0 in the other rows, where it is not read.
    int id;
    // UTF-8 label of an item or title of a menu; null in Separator and End rows.
    const char* text;
};

// Pairs a command with its help text. Menu items and other callers share these rows, so an edit
// here changes both.
struct Prompt {
    int id;
    const char* text;
};

// Prompts of the menu items and buttons: the status-bar text, then after "\n" the tool tip.
const Prompt kPrompts[] = {
    {cmd::kListOpen, "Open the selected list for editing and testing"},
    {cmd::kListClose, "Close list and return to the main menu"},
    {cmd::kListPrint, "Print the selected list"},
    {cmd::kListSaveBitmap, "Save the selected list as a bitmap file"},
    {cmd::kListSaveWave,
     "Save the words and phrases in the list to a wave file. This can be converted to MP3 format."},
    {cmd::kAppExit, "Quit the application; prompts to save documents\nExit"},
    {cmd::kIncreaseTextSize, "Increase the size of all words and phrases in the selected list"},
    {cmd::kDecreaseTextSize, "Decrease the size of all words and phrases in the list"},
    {cmd::kEnglishTextColour, "Change the colour of all the english words and phrases in the selected list"},
    {cmd::kForeignTextColour, "Change the colour of all the foreign words and phrases in the selected list"},
    {cmd::kBackgroundBlue, "Set the background to blue"},
    {cmd::kBackgroundSky, "Set the background to sky"},
    {cmd::kBackgroundBlack, "Set the background to black"},
    {cmd::kBackgroundWhite, "Set the background to white"},
    {cmd::kViewEditorToolBar, "Show or hide the toolbar used for editing the lists\nToggle ToolBar"},
    {cmd::kViewScoreBar, "Show the toolbar showing your score \n Show score toolbar"},
    {cmd::kSpeechVolumeLow, "Set speech volume to low"},
    {cmd::kSpeechVolumeMedium, "Set speech volume to medium"},
    {cmd::kSpeechVolumeHigh, "Set speech volume to high"},
    {cmd::kInterfaceVolumeLow, "Set interface volume to low. (Sounds for correct and incorrect answers)"},
    {cmd::kInterfaceVolumeMedium, "Set interface volume to medium. (Sounds for correct and incorrect answers)"},
    {cmd::kInterfaceVolumeHigh, "Set interface volume to high. (Sounds for correct and incorrect answers)"},
    {cmd::kTestSpeedSlow, "Slow test speed"},
    {cmd::kTestSpeedMedium, "Medium test speed"},
    {cmd::kTestSpeedFast, "Fast test speed"},
    {cmd::kCheckAccents, "When this is checked, accents are tested within the writing test"},
    {cmd::kHelpGettingStarted, "Display intoductory help on Tavelion \n Getting Started"},
    {cmd::kHelpIndex, "Help index \n Help index"},
    {cmd::kHelpAbout, "Display program information and version number\nAbout"},
    {cmd::kToolAddWords, "Add words and phrases to the list\n Add words & phrases"},
    {cmd::kToolAddPictures, "Add pictures to the list \n Add pictures to the list"},
    {cmd::kDeleteSelected,
     "Delete the selected word or picture. Alternatively, delete using the right mouse key \n Delete the  "
     "selected word or picture"},
    {cmd::kEnlargeSelected, "Enlarge the selected word or picture \n Enlarge a word or picture"},
    {cmd::kShrinkSelected, "Decrease the size of the selected word or picture \n Decrease word or picture size"},
    {cmd::kColourSelected, "Change the colour of the selected word or phrase \n Change word colour"},
    {cmd::kScreenHelp, "About \n About"},
    {cmd::kStartTest, "Start the test \n Start the test"},
    {cmd::kStopTest, "Stop the test \n Stop the test"},
    {cmd::kPlayRecording, "Play back your recording\n Play recording"},
    {cmd::kRecord, "Record your voice \nStart Recording"},
    {cmd::kStopRecording, "Stop recording \n Stop recording"},
    {cmd::kNextWord, "Listen to the next word \n Listen to the next word"},
    {cmd::kPreviousWord, "Listen to the previous word \n Listen to the previous word"},
    {cmd::kListenWord, "Listen to the word \n Listen to the word"},
    {cmd::kToggleHints, "Switch hints off and on"},
    {cmd::kOpenAList, "Open a  list"},
    {cmd::kPlaySelectedWord, "Play the current selected word \n Play the current selected word"},
    {cmd::kAppAbout, "About this app\n tooltip or wot"},
};

// The menus, each a run of entries up to End; a Popup opens a submenu that its own End closes.
const MenuEntry kMenus[] = {
    {Kind::Popup, 0, "List"},
    {Kind::Normal, cmd::kListOpen, "Open"},
    {Kind::Normal, cmd::kListClose, "Close"},
    {Kind::Separator, 0, nullptr},
    {Kind::Normal, cmd::kListPrint, "Print List"},
    {Kind::Normal, cmd::kListSaveBitmap, "Save List as BMP"},
    {Kind::Normal, cmd::kListSaveWave, "Save List to Wave"},
    {Kind::Separator, 0, nullptr},
    {Kind::Normal, cmd::kAppExit, "Exit"},
    {Kind::End, 0, nullptr},

    {Kind::Popup, 0, "Edit"},
    {Kind::Check, cmd::kEditAddWords, "Add Words and Phrases"},
    {Kind::Check, cmd::kEditAddPictures, "Add Pictures"},
    {Kind::Popup, 0, "ChangeText Size"},
    {Kind::Normal, cmd::kIncreaseTextSize, "Increase Text Size"},
    {Kind::Normal, cmd::kDecreaseTextSize, "Decrease Text Size"},
    {Kind::End, 0, nullptr},
    {Kind::Popup, 0, "Change Text Colour"},
    {Kind::Normal, cmd::kEnglishTextColour, "English Text"},
    {Kind::Normal, cmd::kForeignTextColour, "Foreign Text"},
    {Kind::End, 0, nullptr},
    {Kind::End, 0, nullptr},

    {Kind::Popup, 0, "View"},
    {Kind::Check, cmd::kViewStatusBar, "Status Bar"},
    {Kind::Popup, 0, "Change Background"},
    {Kind::Check, cmd::kBackgroundBlue, "Blue"},
    {Kind::Check, cmd::kBackgroundSky, "Sky"},
    {Kind::Check, cmd::kBackgroundBlack, "Black"},
    {Kind::Check, cmd::kBackgroundWhite, "White"},
    {Kind::End, 0, nullptr},
    {Kind::Popup, 0, "Toolbars"},
    {Kind::Check, cmd::kViewEditorToolBar, "List Editor"},
    {Kind::Check, cmd::kViewScoreBar, "Scorebar"},
    {Kind::End, 0, nullptr},
    {Kind::End, 0, nullptr},

    {Kind::Popup, 0, "Options"},
    {Kind::Popup, 0, "Speech Volume"},
    {Kind::Check, cmd::kSpeechVolumeLow, "Low"},
    {Kind::Check, cmd::kSpeechVolumeMedium, "Medium"},
    {Kind::Check, cmd::kSpeechVolumeHigh, "High"},
    {Kind::End, 0, nullptr},
    {Kind::Popup, 0, "Interface Volume"},
    {Kind::Check, cmd::kInterfaceVolumeLow, "Low"},
    {Kind::Check, cmd::kInterfaceVolumeMedium, "Medium"},
    {Kind::Check, cmd::kInterfaceVolumeHigh, "High"},
    {Kind::End, 0, nullptr},
    {Kind::Popup, 0, "Test Speed"},
    {Kind::Check, cmd::kTestSpeedSlow, "Slow"},
    {Kind::Check, cmd::kTestSpeedMedium, "Medium"},
    {Kind::Check, cmd::kTestSpeedFast, "Fast"},
    {Kind::End, 0, nullptr},
    {Kind::Popup, 0, "Keyboard"},
    {Kind::Check, cmd::kCheckAccents, "Check Accents"},
    {Kind::End, 0, nullptr},
    {Kind::End, 0, nullptr},

    {Kind::Popup, 0, "Help"},
    {Kind::Normal, cmd::kHelpGettingStarted, "Getting Started"},
    {Kind::Normal, cmd::kHelpIndex, "Help"},
    {Kind::Normal, cmd::kHelpWebSite, "Tavelion Web Site"},
    {Kind::Separator, 0, nullptr},
    {Kind::Normal, cmd::kHelpAbout, "About Tavelion"},
    {Kind::End, 0, nullptr},
};

// Linear search in which the first matching row wins, so a second row with the same id would have
// no effect. The result still holds both parts of the text.
wxString PromptText(int id) {
    for (const Prompt& prompt : kPrompts) {
        if (prompt.id == id) return wxString::FromUTF8(prompt.text);
    }
    // A command without a row gets an empty string, which leaves its menu item without a prompt.
    return wxString();
}

// Fills `menu` from kMenus[index] up to its End; returns the index after that End.
size_t FillMenu(wxMenu* menu, size_t index) {
    // End is the only thing that stops this loop, so a new Popup row must come with its End row.
    while (kMenus[index].kind != Kind::End) {
        const MenuEntry& entry = kMenus[index];
        // Texts are shown literally: a mnemonic marker in a label would be taken for an underline.
        const wxString label = wxString::FromUTF8(entry.text ? entry.text : "");
        // Each branch moves index on by itself, because a submenu takes up more than one row.
        switch (entry.kind) {
            case Kind::Normal:
                // A handler must be bound to the ToolkitId value as well, while CommandPrompt
                // needs the plain id.
                menu->Append(ToolkitId(entry.id), label, CommandPrompt(entry.id));
                ++index;
                break;
            case Kind::Check:
                // Check items start unticked; their state has to be set after the bar is built.
                menu->AppendCheckItem(ToolkitId(entry.id), label, CommandPrompt(entry.id));
                ++index;
                break;
            case Kind::Separator:
                menu->AppendSeparator();
                ++index;
                break;
            case Kind::Popup: {
                auto* sub = new wxMenu();
                // The call starts behind the Popup row and returns the row after the submenu's
                // End. For "ChangeText Size" at row 13 it starts at 14, stops at the End in row 16
                // and returns 17, the "Change Text Colour" row.
                index = FillMenu(sub, index + 1);
                // The parent menu takes ownership of sub here.
                menu->AppendSubMenu(sub, label);
                break;
            }
            // Not reached, since the loop condition has already ruled End out; it completes the
            // switch over Kind.
            case Kind::End: break;
        }
    }
    // Steps over the End row, so that the caller goes on with the next sibling row.
    return index + 1;
}

}  // namespace

// BeforeFirst returns the whole text when it has no line break. Spaces before the break are kept.
wxString CommandPrompt(int id) { return PromptText(id).BeforeFirst('\n'); }
wxString CommandToolTip(int id) {
    const wxString text = PromptText(id);
    // Trims both ends, as many rows have a space after the break: "Start the test \n Start the
    // test" gives "Start the test". A prompt without a break gives no tool tip.
    return text.Contains("\n") ? text.AfterFirst('\n').Trim(false).Trim(true) : wxString();
}

// The caller receives a bar that no window owns yet; attaching it to a frame hands it over.
wxMenuBar* CreateMainMenuBar() {
    auto* bar = new wxMenuBar();
    size_t index = 0;
    // Each pass uses up one top-level menu: "List" fills rows 0 to 9, so the second pass starts at
    // row 10 with "Edit". The row met here has to be a Popup, as its kind is not checked.
    while (index < std::size(kMenus)) {
        // Bound before FillMenu moves index on, because the title is still needed afterwards.
        const MenuEntry& top = kMenus[index];
        auto* menu = new wxMenu();
        index = FillMenu(menu, index + 1);
        // The bar takes ownership of the filled menu; the order of Append calls is the order on
        // screen.
        bar->Append(menu, wxString::FromUTF8(top.text));
    }
    return bar;
}
