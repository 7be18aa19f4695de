/*
 * Drives the running program through its real main frame: a small lesson is written into an
 * installation folder, the program starts on it, and the tests press buttons, send menu commands
 * and feed mouse and key input. Results are read from the windows, from shared globals such as
 * g_ListRecords, g_OptionsData and g_RunState, and, after Close, from the saved files. Input
 * reaches the screens through frames, so frames are run after each change of cursor, button or
 * key. Modal dialogs would hold a test up, so ScriptedDialogs or a ScriptedChooser has to be in
 * place before the command that opens one. The fixtures build on ListWindowTest, whose lesson
 * fixes the entry, row and slot numbers used throughout.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <utility>
#include <cstring>
#include <deque>
#include <string>
#include <cmath>
#include <vector>

#include <wx/colordlg.h>
#include <wx/filefn.h>
#include <wx/statusbr.h>
#include <wx/menu.h>
#include <wx/modalhook.h>
#include <wx/msgdlg.h>
#include <wx/uiaction.h>

#include "data/globals.h"
#include "data/language_manager.h"
#include "data/lesson_data.h"
#include "data/list_record.h"
#include "data/options_data.h"
#include "data/wide_text.h"
#include "platform/gfx/device.h"
#include "platform/image/picture_decoder.h"
#include "platform/image/picture_encoder.h"
#include "platform/sys/record_file.h"
#include "mindmap/object_manager.h"
#include "mindmap/tests/scene_test_support.h"
#include "rlib/camera_manager.h"
#include "rlib/display_device.h"
#include "rlib/input_manager.h"
#include "screens/command_ids.h"
#include "screens/edit_mindmap_screen.h"
#include "screens/frame_driver.h"
#include "screens/run_state.h"
#include "shell/command_table.h"
#include "shell/desktop_chooser.h"
#include "shell/frame_loop.h"
#include "shell/list_name_dialog.h"
#include "shell/list_window.h"
#include "shell/scene_view.h"
#include "shell/tests/window/app_fixture.h"
#include "shell/word_picker.h"
#include "sound/tests/ogg_fixture.h"
#include "tests/support/file_bytes.h"

namespace {

// The learner's click on a row of the word picker: the row selected, and the list box's selection event
// that the click sends (a program's SetSelection sends none).
void ClickPickerRow(CDictDialog* picker, int row) {
    // The selection is set before the event is sent, so the box and the event's number name the
    // same row when the handler runs.
    picker->SetSelection(row);
    wxCommandEvent click(wxEVT_LISTBOX, CDictDialog::kListId);
    click.SetInt(row);
    click.SetEventObject(picker->GetList());
    picker->GetList()->GetEventHandler()->ProcessEvent(click);
}

std::string Utf8(const std::u16string& text) { return WideToUtf8(text.c_str()); }

// Answers the program's modal questions the way the learner would, and keeps what they said: each message
// box as "caption|text"; list names from a queue, where a null answer cancels the dialog.
class ScriptedDialogs : public wxModalDialogHook {
public:
    // Registered for the object's whole life: a dialog opened within its scope is answered, and
    // one opened after it is left to itself.
    ScriptedDialogs() { Register(); }
    ~ScriptedDialogs() override { Unregister(); }

    // The toolkit calls this before a dialog is shown modally. wxID_NONE lets the dialog run; any
    // other value becomes the result of ShowModal and the dialog never appears.
    int Enter(wxDialog* dialog) override {
        if (auto* box = dynamic_cast<wxMessageDialogBase*>(dialog)) {
            // A generic box passes its own modal start and the dialog's: one box, once.
            if (dialog == shownBox) return wxID_NONE;
            messages.push_back(std::string(box->GetCaption().utf8_str()) + "|" + box->GetMessage().utf8_string());
            if (showBoxes) {
                // Shown as laid out, measured, then answered: the window manager shows the caption in the
                // box's title bar, cut when the box is narrower.
                shownBox = dialog;
                // Enter runs before the box is on the screen, so its size is not final here. The
                // deferred call runs in the box's own event loop, when it has been laid out, and
                // then ends that loop.
                dialog->CallAfter([this, dialog, box] {
                    wxFont bold = dialog->GetFont();
                    bold.MakeBold();
                    int captionWidth = 0, captionHeight = 0;
                    dialog->GetTextExtent(box->GetCaption(), &captionWidth, &captionHeight, nullptr, nullptr, &bold);
                    // A caption counts as cut unless the box is at least 100 pixels wider than the
                    // bold text: a caption of 180 needs a box of 280. A width of 0 means that
                    // nothing was measured and counts as cut too; a box without a caption passes.
                    if (!box->GetCaption().empty() && (captionWidth == 0 || dialog->GetSize().x < captionWidth + 100)) {
                        cutCaptions.push_back(std::string(box->GetCaption().utf8_str()));
                    }
                    // Cleared before the box ends, because a later box may get the same address
                    // and would then be passed over without being recorded.
                    shownBox = nullptr;
                    // A shown box ends with OK whatever its buttons are; the answer in "yes"
                    // counts only for boxes that are not shown.
                    dialog->EndModal(wxID_OK);
                });
                return wxID_NONE;
            }
            // Only a box with Yes and No buttons gets one of those answers; a plain notice gets
            // OK.
            return (box->GetMessageDialogStyle() & wxYES_NO) != 0 ? (yes ? wxID_YES : wxID_NO) : wxID_OK;
        }
        if (dynamic_cast<CListNameDialog*>(dialog)) {
            // With no name left the dialog is cancelled, so an unexpected question cannot stop the
            // test. An empty string in the queue is something else: it is typed as an empty name.
            if (names.empty()) return wxID_CANCEL;
            const std::string name = names.front();
            names.pop_front();
            // The escape character stands for a cancel and is taken from the queue like a name, so
            // cancels and names can follow one another.
            if (name == "\x1b") return wxID_CANCEL;
            auto* field = dynamic_cast<wxTextCtrl*>(dialog->FindWindow(CListNameDialog::kNameFieldId));
            if (!field) return wxID_CANCEL;
            // The dialog never runs, so the name goes straight into its field for the caller to
            // read after the OK. ChangeValue sends no text event, unlike SetValue.
            field->ChangeValue(wxString::FromUTF8(name));
            return wxID_OK;
        }
        return wxID_NONE;
    }
    void Exit(wxDialog*) override {}

    std::vector<std::string> messages;
    bool showBoxes = false;  // message boxes are shown and measured before they are answered
    // The box that has been recorded and let through but not yet answered; null at other times.
    wxDialog* shownBox = nullptr;
    std::vector<std::string> cutCaptions;
    std::deque<std::string> names;
    bool yes = true;

};

// A file dialog that names the scripted path and, as a desktop dialog may, leaves another current folder.
class ScriptedChooser : public CDesktopChooser {
public:
    // The flag belongs to the test and is written through the pointer at each file question, so it
    // must still exist whenever a command asks for a file.
    explicit ScriptedChooser(std::string path, bool* asked) : m_path(std::move(path)), m_asked(asked) {}
    bool Choose(wxWindow*, const FileQuestion& question, wxString& path) override {
        *m_asked = true;
        title = question.title;
        // Done before the cancel check, so a cancelled dialog leaves the wrong folder behind as
        // well. The program reads and writes by relative paths, so it has to go back to its own
        // folder after either outcome.
        wxSetWorkingDirectory("/");
        if (m_path.empty()) return false;
        path = wxString::FromUTF8(m_path);
        return true;
    }
    bool ChooseColour(wxWindow*, wxColourData& data) override {
        ++colourDialogs;
        // The colour that the program offered is noted before the scripted one replaces it, so a
        // test can check both.
        startColour = data.GetColour();
        if (!colour.IsOk()) return false;
        data.SetColour(colour);
        return true;
    }
    wxString title;
    wxColour colour;  // the colour chosen in a colour dialog; none cancels it
    wxColour startColour;
    int colourDialogs = 0;

private:
    std::string m_path;
    bool* m_asked;
};

// The position in this array is the word's lesson entry: "dog" is 0 and "Apple" is 1. The words
// are picked to test the sorting, with "ab" and "Ab" differing only in case and an underscore and
// a space in second place.
constexpr const char* kEnglish[] = {
    "dog", "Apple", "a_b", "ab", "Ab", "zebra", "banana",
    // 81 characters: the word index keeps 76 of them.
    "a very long english phrase that goes on and on until it fills its whole field xy",
};

// A lesson of eight words and four lists: "Saludos" (entry 0, the current one, two words in its file), "casa"
// and "Casa" (entries 1 and 2, empty files) and "Comida" (entry 3, whose file is missing).
void WriteLearnersLesson() {
    static LessonData lesson;
    // The record is static and keeps what an earlier test in this process wrote, so it is cleared
    // each time.
    std::memset(&lesson, 0, sizeof(lesson));
    lesson.nPhraseCount = static_cast<int32_t>(std::size(kEnglish));
    for (int i = 0; i < lesson.nPhraseCount; ++i) {
        WideCopy(lesson.szEnglish[i], kEnglishTextWidth, Utf8ToWide(kEnglish[i]).c_str());
        // The foreign text is the English one behind "es ", so a test can tell which side it sees:
        // "es dog" against "dog".
        WideCopy(lesson.phrases[i].szText, kPhraseTextWidth, Utf8ToWide(std::string("es ") + kEnglish[i]).c_str());
        lesson.phrases[i].nSound[0] = lesson.phrases[i].nSound[1] = -1;  // no sound table
    }
    const char* names[] = {"Saludos", "casa", "Casa", "Comida"};
    for (int e = 0; e < 4; ++e) {
        // Directory entry, slot and file name share one number, so the list of entry 3, "Comida",
        // is g_ListRecords[3] and the file lists/3.
        lesson.directory.bPresent[e] = 1;
        lesson.directory.nSlot[e] = e;
        std::snprintf(lesson.directory.szFileNames[e], kListFileNameWidth, "%d", e);
        WideCopy(lesson.directory.szNames[e], kEnglishTextWidth, Utf8ToWide(names[e]).c_str());
    }
    lesson.directory.nListCount = 4;
    ASSERT_TRUE(sys::WriteRecordFile("text/lesson", &lesson, sizeof(lesson)));
    // Stops at 3 on purpose: the directory promises a fourth list whose file is never written.
    for (int e = 0; e < 3; ++e) {
        static ListRecord list;
        InitNewListRecord(list);
        // The record is initialised afresh on each pass, so the two words given to list 0, entries
        // 0 and 1, do not carry over into the files of lists 1 and 2.
        if (e == 0) {
            list.nWordCount = 2;
            for (int row : {0, 1}) {
                list.words[row].bUsed = 1;
                list.words[row].nEntry = row;
            }
        }
        char path[32];
        std::snprintf(path, sizeof(path), "lists/%d", e);
        ASSERT_TRUE(sys::WriteRecordFile(path, &list, sizeof(list)));
    }
}

class ListWindowTest : public RunningAppTest {
protected:
    void PrepareInstallation() override {
        // The records of an earlier program start in this process would stand in for missing list files.
        std::memset(g_ListRecords, 0, sizeof(g_ListRecords));
        WriteLearnersLesson();
        // The picture frame and the letters of the words, each one box.
        ASSERT_TRUE(scene_test::WriteBoxModel("pictureframe.x", -0.5f, -0.5f, -0.05f, 0.5f, 0.5f, 0.05f));
        scene_test::WriteLetterMeshes(64);
    }

    // Asked anew at each use, because the window is destroyed when a list is opened and made again
    // on the main menu; a kept pointer would go stale. Null while there is no window.
    CSelectListDialog* Window() const { return g_pMainFrame ? g_pMainFrame->GetSelectListDialog() : nullptr; }

    // Gives an empty string when no row is selected, which no list of the lesson is called.
    std::string SelectedRow() const {
        const int row = Window()->GetSelectedRow();
        return row < 0 ? std::string() : Utf8(Window()->Rows()[row]);
    }

    std::vector<std::string> Rows() const {
        std::vector<std::string> rows;
        for (const std::u16string& row : Window()->Rows()) rows.push_back(Utf8(row));
        // The box shows exactly the window's rows.
        EXPECT_EQ(Window()->GetList()->GetCount(), rows.size());
        // Bounded by both counts, so a box with too few rows fails the count check above and is
        // not read past its end.
        for (size_t i = 0; i < rows.size() && i < Window()->GetList()->GetCount(); ++i) {
            EXPECT_EQ(Window()->GetList()->GetString(static_cast<unsigned>(i)).utf8_string(), rows[i]);
        }
        return rows;
    }

    // The event is handled before ProcessEvent returns, so whatever the button does at once,
    // dialogs included, is over when Click comes back.
    void Click(int button) {
        wxCommandEvent event(wxEVT_BUTTON, button);
        event.SetEventObject(Window());
        Window()->GetEventHandler()->ProcessEvent(event);
    }

    // Opens the list of the given row with the window's Open button and waits for the list editor.
    bool OpenRow(const std::string& name) {
        const std::vector<std::string> rows = Rows();
        for (size_t i = 0; i < rows.size(); ++i) {
            // The comparison is exact, so "casa" and "Casa" are told apart. A name that is not in
            // the list leaves the selection as it was, and Open then opens that row.
            if (rows[i] == name) Window()->GetList()->SetSelection(static_cast<int>(i));
        }
        Click(CSelectListDialog::kOpenId);
        // The button only asks for the change of screen, so the program is run until the editor
        // has become the current screen.
        return Pump([] { return g_RunState.nCurrentScreen == kEditMindmapScreenId; });
    }

    // Shows the list window again, as a return to the main menu does, with another list current.
    void DestroyAndShowAgainWithCurrent(int current) {
        // The option is changed while no window exists, since a window picks the row to select
        // when it is made.
        g_pMainFrame->DestroySelectListDialog();
        g_OptionsData.nCurrentList = current;
        g_pMainFrame->CreateSelectListDialog();
    }

    // nCurrentList is an index into the lesson's directory, not a row of the sorted box: "Saludos"
    // is entry 0 but row 3.
    static std::string Current() { return Utf8(g_LessonData.directory.szNames[g_OptionsData.nCurrentList]); }
    static std::string ActiveLayout() {
        keyboard::Layout* layout = g_LanguageManager.GetKeyboardLayout();
        return layout ? layout->Name() : std::string();
    }

    // One left click in the scene view, away from the word picker.
    bool ClickIntoScene() {
        // The button stays down over two frames and is up for another, so the screen sees the
        // press and the release apart. The release is sent even if the first frames failed, so no
        // button stays pressed.
        g_pInputManager->OnMouseButton(vk::LeftButton, true);
        const bool ran = RunFrames(2);
        g_pInputManager->OnMouseButton(vk::LeftButton, false);
        return ran && RunFrames(1);
    }
};

// The rows are sorted without regard to case, and names that then compare equal keep their
// directory order: "casa" (entry 1) stands before "Casa" (entry 2).
TEST_F(ListWindowTest, TheWindowOverTheMainMenuListsTheListsSortedWithTheCurrentOneSelected) {
    ASSERT_TRUE(m_bStarted);
    ASSERT_NE(Window(), nullptr);
    EXPECT_TRUE(Window()->IsShown());
    EXPECT_FALSE(Window()->HasFlag(wxCAPTION));
    EXPECT_EQ(Rows(), (std::vector<std::string>{"casa", "Casa", "Comida", "Saludos"}));
    EXPECT_EQ(SelectedRow(), "Saludos");
    // The main menu uses the "gb" keyboard layout; opening a list switches to "es", which the
    // editor's tests check.
    EXPECT_EQ(ActiveLayout(), "gb");
    // A present list whose file is missing is an empty list of its own.
    EXPECT_EQ(g_ListRecords[3].bUsed, 1);
    EXPECT_EQ(g_ListRecords[3].nWordCount, 0);
}

TEST_F(ListWindowTest, TheSearchForTheCurrentNameIgnoresCaseSoTheOtherOfTwoSimilarNamesMayBeSelected) {
    ASSERT_TRUE(m_bStarted);
    // "casa" is current, but the box's search starts after the first row: it finds "Casa", and Open then
    // opens that row's list.
    DestroyAndShowAgainWithCurrent(1);
    EXPECT_EQ(SelectedRow(), "Casa");
    Click(CSelectListDialog::kOpenId);
    // Row 1 is "Casa", directory entry 2, so Open has changed the current list from entry 1
    // without the learner touching the selection.
    EXPECT_EQ(g_OptionsData.nCurrentList, 2);
}

// What New and Delete leave: the messages shown, the rows, the selected row and the current list.
struct WindowCase {
    const char* name;
    int button;
    std::vector<std::string> typed;  // "\x1b" cancels the name dialog
    bool yes;
    // Empty keeps the selection that the window started with; a name that is no row, such as
    // "none", clears it.
    std::string selectBefore;
    // Each message is "caption|text", as ScriptedDialogs records it.
    std::vector<std::string> messages;
    std::vector<std::string> rows;
    std::string selected;
    // Differs from the selected row as long as a row is merely selected: after a refused deletion
    // "Comida" is selected while "Saludos" is still current.
    std::string current;
};

class ListWindowCaseTest : public ListWindowTest, public ::testing::WithParamInterface<WindowCase> {
protected:
};

TEST_P(ListWindowCaseTest, NewAndDeleteShowTheirTextsAndChangeTheDirectory) {
    ASSERT_TRUE(m_bStarted);
    const WindowCase& c = GetParam();
    if (!c.selectBefore.empty()) {
        const std::vector<std::string> rows = Rows();
        int wanted = wxNOT_FOUND;
        // "wanted" changes only on a match, so an unknown name leaves it at wxNOT_FOUND, and
        // setting that clears the box's selection.
        for (size_t i = 0; i < rows.size(); ++i) wanted = rows[i] == c.selectBefore ? static_cast<int>(i) : wanted;
        Window()->GetList()->SetSelection(wanted);
    }
    ScriptedDialogs dialogs;
    dialogs.names.assign(c.typed.begin(), c.typed.end());
    dialogs.yes = c.yes;
    Click(c.button);
    EXPECT_EQ(dialogs.messages, c.messages);
    EXPECT_EQ(Rows(), c.rows);
    EXPECT_EQ(SelectedRow(), c.selected);
    EXPECT_EQ(Current(), c.current);
}

// The caption that the program's own notices carry and, in the editor, the start of the frame's
// title before the list's name.
const std::string kTitle = "Tavelion - Spanish. S. American";
const std::vector<std::string> kStartRows = {"casa", "Casa", "Comida", "Saludos"};

// Names are compared with case for duplicates but sorted without it, so "SALUDOS" is accepted and
// lands behind "Saludos". After a deletion the row above is selected and becomes current: "Comida"
// was row 2, so row 1, "Casa", follows. With row 0 deleted there is none above, and the new first
// row is taken.
INSTANTIATE_TEST_SUITE_P(
    Cases, ListWindowCaseTest,
    ::testing::Values(
        WindowCase{"NewList", CSelectListDialog::kNewId, {"Verbos"}, true, "", {"Empty list created.|Verbos"},
                   {"casa", "Casa", "Comida", "Saludos", "Verbos"}, "Verbos", "Verbos"},
        WindowCase{"NewCancelled", CSelectListDialog::kNewId, {"\x1b"}, true, "", {}, kStartRows, "Saludos",
                   "Saludos"},
        WindowCase{"NewEmptyName", CSelectListDialog::kNewId, {""}, true, "",
                   {kTitle + "|Invalid list name. List not created."}, kStartRows, "Saludos", "Saludos"},
        WindowCase{"NewDuplicate", CSelectListDialog::kNewId, {"Saludos"}, true, "",
                   {kTitle + "|Invalid list name. List not created."}, kStartRows, "Saludos", "Saludos"},
        WindowCase{"NewDiffersOnlyInCase", CSelectListDialog::kNewId, {"SALUDOS"}, true, "",
                   {"Empty list created.|SALUDOS"}, {"casa", "Casa", "Comida", "Saludos", "SALUDOS"}, "SALUDOS",
                   "SALUDOS"},
        WindowCase{"DeleteAnswerNo", CSelectListDialog::kDeleteId, {}, false, "Comida",
                   {"Are you sure you want to delete this list ?|Comida"}, kStartRows, "Comida", "Saludos"},
        WindowCase{"DeleteSelectsTheRowAbove", CSelectListDialog::kDeleteId, {}, true, "Comida",
                   {"Are you sure you want to delete this list ?|Comida"}, {"casa", "Casa", "Saludos"}, "Casa",
                   "Casa"},
        WindowCase{"DeleteTheFirstRow", CSelectListDialog::kDeleteId, {}, true, "casa",
                   {"Are you sure you want to delete this list ?|casa"}, {"Casa", "Comida", "Saludos"}, "Casa",
                   "Casa"},
        WindowCase{"DeleteWithoutASelection", CSelectListDialog::kDeleteId, {}, true, "none",
                   {kTitle + "|No list has been selected for deletion"}, kStartRows, "", "Saludos"}),
    [](const auto& test) { return std::string(test.param.name); });

TEST_F(ListWindowTest, TheBoxThatTellsOfANewListIsAsWideAsItsCaption) {
    ASSERT_TRUE(m_bStarted);
    ASSERT_NE(Window(), nullptr);
    ScriptedDialogs dialogs;
    dialogs.names = {"Verbos"};
    // The box has to be really shown here, since its width is known only once it is laid out.
    dialogs.showBoxes = true;
    Click(CSelectListDialog::kNewId);
    EXPECT_EQ(dialogs.messages, std::vector<std::string>{"Empty list created.|Verbos"});
    EXPECT_TRUE(dialogs.cutCaptions.empty()) << "the caption does not fit the box";
}

TEST_F(ListWindowTest, TheLastListCannotBeDeletedAndDeletingTheCurrentListThenNewGivesAnEmptyList) {
    ASSERT_TRUE(m_bStarted);
    ScriptedDialogs dialogs;
    // Deletes three of the four lists, each after the default answer Yes, so "Saludos" is the only
    // one left.
    for (const char* name : {"casa", "Casa", "Comida"}) {
        const std::vector<std::string> rows = Rows();
        for (size_t i = 0; i < rows.size(); ++i) {
            if (rows[i] == name) Window()->GetList()->SetSelection(static_cast<int>(i));
        }
        Click(CSelectListDialog::kDeleteId);
    }
    ASSERT_EQ(Rows(), std::vector<std::string>{"Saludos"});
    // Drops the three questions asked so far; what follows must be the refusal alone, without a
    // question before it.
    dialogs.messages.clear();
    Click(CSelectListDialog::kDeleteId);
    EXPECT_EQ(dialogs.messages, std::vector<std::string>{kTitle + "|There needs to be at least one list"});
    EXPECT_EQ(Rows(), std::vector<std::string>{"Saludos"});

    // The current list (two words) deleted after a new one: the next new list takes none of its words.
    dialogs.names = {"Nueva"};
    Click(CSelectListDialog::kNewId);
    ASSERT_EQ(Current(), "Nueva");
    // The rows are now "Nueva" and "Saludos", so row 1 is the list with the two words.
    Window()->GetList()->SetSelection(1);  // "Saludos"
    Click(CSelectListDialog::kDeleteId);
    ASSERT_EQ(Rows(), std::vector<std::string>{"Nueva"});
    dialogs.names = {"Otra"};
    Click(CSelectListDialog::kNewId);
    ASSERT_EQ(Current(), "Otra");
    // The slot is looked up through the current list, since a new list may take over one that a
    // deletion freed. A count of 2 here would mean that the words of "Saludos" had come along with
    // it.
    EXPECT_EQ(g_ListRecords[g_Globals.GetCurrentListSlot()].nWordCount, 0);
    ASSERT_TRUE(OpenRow("Otra"));
    // The picker opens by itself only for a list without words, so this also shows that the editor
    // finds the list empty.
    EXPECT_TRUE(g_pMainFrame->IsWordPickerVisible());
}

TEST_F(ListWindowTest, TheWordPickerListsEveryWordAlphabeticallyCutToTheIndexWidth) {
    ASSERT_TRUE(m_bStarted);
    CDictDialog* picker = g_pMainFrame->GetWordPicker();
    ASSERT_NE(picker, nullptr);
    EXPECT_FALSE(picker->IsShown());
    std::vector<std::string> rows;
    for (unsigned i = 0; i < picker->GetList()->GetCount(); ++i) rows.push_back(picker->GetList()->GetString(i).utf8_string());
    // The order shows that capitals are compared as small letters: the underscore (0x5F) lies
    // between "B" (0x42) and "b" (0x62), so "a_b" stands before "ab" here but would follow it if
    // small letters were compared as capitals.
    const std::string longText = std::string(kEnglish[7]).substr(0, 76);
    // A space sorts before the underscore, and the underscore before the letters; "ab" and "Ab" keep their
    // lesson order.
    EXPECT_EQ(rows, (std::vector<std::string>{longText, "a_b", "ab", "Ab", "Apple", "banana", "dog", "zebra"}));
    EXPECT_EQ(rows[0].size(), 76u);
}

TEST_F(ListWindowTest, TheFrameRefillsTheWordPickerAndDestroysIt) {
    ASSERT_TRUE(m_bStarted);
    CDictDialog* picker = g_pMainFrame->GetWordPicker();
    ASSERT_NE(picker, nullptr);
    const unsigned before = picker->GetList()->GetCount();
    ASSERT_GT(before, 3u);
    const int phrases = g_LessonData.nPhraseCount;
    // Shortens the lesson for the picker alone; the real count is put back before the second
    // refill and before the program ends and saves.
    g_LessonData.nPhraseCount = 3;  // the picker shows as many index rows as the lesson has phrases
    g_pMainFrame->RefillWordPicker();
    EXPECT_EQ(picker->GetList()->GetCount(), 3u);
    g_LessonData.nPhraseCount = phrases;
    g_pMainFrame->RefillWordPicker();
    EXPECT_EQ(picker->GetList()->GetCount(), before);
    // Destroying clears the frame's pointer, so the refill after it must cope with there being no
    // picker, and a new one can then be made.
    g_pMainFrame->DestroyWordPicker();
    EXPECT_EQ(g_pMainFrame->GetWordPicker(), nullptr);
    g_pMainFrame->RefillWordPicker();  // nothing to refill
    g_pMainFrame->CreateWordPicker();
    EXPECT_NE(g_pMainFrame->GetWordPicker(), nullptr);
}

TEST_F(ListWindowTest, OpeningAnEmptyListShowsThePickerAndADroppedWordBecomesARowOfTheListFile) {
    ASSERT_TRUE(m_bStarted);
    ASSERT_TRUE(OpenRow("Comida"));
    EXPECT_EQ(g_pMainFrame->GetTitle(), " " + kTitle + " - Comida");
    EXPECT_EQ(Window(), nullptr);
    EXPECT_EQ(ActiveLayout(), "es");
    CDictDialog* picker = g_pMainFrame->GetWordPicker();
    ASSERT_TRUE(picker->IsShown());
    // An empty list opens with the picker shown, and the menu's check mark has to agree with it.
    EXPECT_TRUE(g_pMainFrame->GetMenuBar()->IsChecked(ToolkitId(cmd::kEditAddWords)));
    // The picker away from the pointer, so that the click lands in the scene.
    picker->Move(0, 0);
    // Moves the real pointer, not the one fed to the input manager: the click is kept from the
    // scene while the pointer is over the picker.
    wxUIActionSimulator().MouseMove(1200, 1000);
    ASSERT_TRUE(RunFrames(6));  // the list editor's first frames only settle

    ClickPickerRow(picker, 6);  // "dog", lesson entry 0
    ASSERT_TRUE(RunFrames(1));
    // Set from the pick until the next click, which either drops the word into the scene or, on
    // the picker, gives it up.
    EXPECT_EQ(g_RunState.bWordPicked, 1);
    ASSERT_TRUE(ClickIntoScene());
    EXPECT_EQ(g_RunState.bWordPicked, 0);
    EXPECT_EQ(picker->GetSelection(), -1);
    // "Comida" is entry 3 and its slot is 3; its file was missing, so the first word goes into row
    // 0.
    const ListRecord& list = g_ListRecords[3];
    EXPECT_EQ(list.nWordCount, 1);
    EXPECT_EQ(list.words[0].bUsed, 1);
    EXPECT_EQ(list.words[0].nEntry, 0);
    EXPECT_EQ(list.words[0].position.z, CEditMindmapScreen::kDropDistance);
    EXPECT_EQ(list.words[0].colour[1], kNewListColour1);

    // A second pick cancelled by a click on the picker adds nothing.
    ClickPickerRow(picker, 1);
    ASSERT_TRUE(RunFrames(1));
    // Now the pointer is 20 pixels inside the picker, so the same click that dropped a word before
    // must leave the count at 1.
    wxUIActionSimulator().MouseMove(picker->GetScreenRect().GetLeft() + 20, picker->GetScreenRect().GetTop() + 20);
    ASSERT_TRUE(ClickIntoScene());
    EXPECT_EQ(g_ListRecords[3].nWordCount, 1);

    // Close returns to the main menu, where the list window is shown again with the list selected.
    Command(cmd::kListClose);
    ASSERT_TRUE(Pump([] { return g_RunState.nCurrentScreen == kMainMenuScreenId; }));
    ASSERT_NE(Window(), nullptr);
    EXPECT_EQ(SelectedRow(), "Comida");
    EXPECT_FALSE(picker->IsShown());
    // The list is checked in its file, and that is complete only after the program has ended.
    Close();
    std::vector<uint8_t> bytes = testing_support::ReadBytes(m_dir.Path() + "/lists/3");
    ASSERT_EQ(bytes.size(), sizeof(ListRecord));
    ListRecord saved;
    std::memcpy(&saved, bytes.data(), sizeof(saved));
    EXPECT_EQ(saved.nWordCount, 1);
    int used = 0;
    // Counts the rows marked as used as well as reading nWordCount, since the two are stored apart
    // and could disagree.
    for (const ListWordRow& row : saved.words) used += row.bUsed;
    EXPECT_EQ(used, 1);
    EXPECT_EQ(saved.words[0].nEntry, 0);
}

TEST_F(ListWindowTest, EscapeOnTheWordPickerHidesItAndGivesTheComboBack) {
    ASSERT_TRUE(m_bStarted);
    ASSERT_TRUE(OpenRow("Comida"));
    CDictDialog* picker = g_pMainFrame->GetWordPicker();
    ASSERT_TRUE(picker->IsShown());
    // The screen combo is disabled while the picker is open, so a picker that closes without
    // giving it back would leave the learner without it.
    EXPECT_FALSE(g_pMainFrame->GetScreenCombo()->IsEnabled());
    wxKeyEvent escape(wxEVT_CHAR_HOOK);
    escape.m_keyCode = WXK_ESCAPE;
    escape.SetEventObject(picker);
    picker->GetEventHandler()->ProcessEvent(escape);
    // The picker need not be hidden by the time the event returns, so the program is run until it
    // is.
    ASSERT_TRUE(Pump([&] { return !picker->IsShown(); }));
    EXPECT_TRUE(g_pMainFrame->GetScreenCombo()->IsEnabled());
    EXPECT_EQ(g_RunState.bWordPicked, 0);
}

TEST_F(ListWindowTest, AFullListTakesNoFurtherWord) {
    ASSERT_TRUE(m_bStarted);
    ASSERT_TRUE(OpenRow("Comida"));
    ASSERT_TRUE(RunFrames(6));
    ListRecord& list = g_ListRecords[3];
    // Rows and count are both set to full, so the list is full whichever of the two the editor
    // looks at.
    for (ListWordRow& row : list.words) row.bUsed = 1;
    list.nWordCount = kMaxListWords;
    const ListRecord before = list;
    CDictDialog* picker = g_pMainFrame->GetWordPicker();
    picker->Move(0, 0);
    wxUIActionSimulator().MouseMove(1200, 1000);
    ClickPickerRow(picker, 2);
    ASSERT_TRUE(RunFrames(1));
    ASSERT_TRUE(ClickIntoScene());
    // Compares the whole record, so a word that overwrote a row would be found even if the count
    // stayed the same. The copy was taken after the list was filled.
    EXPECT_EQ(std::memcmp(&before, &list, sizeof(list)), 0);
}

// The enabled and checked items of the real menu bar on each screen.
struct MenuCase {
    const char* name;
    const char* open;  // the list opened first, none for the main menu
    // These are the program's own command numbers; ToolkitId turns each into the id that the menu
    // bar knows.
    std::vector<int> enabled;
    std::vector<int> grayed;
    std::vector<int> checked;
    std::vector<int> unchecked;
    // Whether the Edit menu as a whole can be opened, which is separate from the state of its
    // items.
    bool editMenu;
};

class MenuMatrixTest : public ListWindowTest, public ::testing::WithParamInterface<MenuCase> {};

TEST_P(MenuMatrixTest, ItemsAreEnabledAndCheckedAsTheScreenWants) {
    ASSERT_TRUE(m_bStarted);
    const MenuCase& c = GetParam();
    if (c.open) {
        ASSERT_TRUE(OpenRow(c.open));
    }
    // The menu is looked at after two frames, so that a state set by the new screen's frames is in
    // place.
    ASSERT_TRUE(RunFrames(2));
    wxMenuBar* bar = g_pMainFrame->GetMenuBar();
    EXPECT_EQ(bar->IsEnabledTop(kEditMenuPosition), c.editMenu);
    for (int id : c.enabled) EXPECT_TRUE(bar->IsEnabled(ToolkitId(id))) << id;
    for (int id : c.grayed) EXPECT_FALSE(bar->IsEnabled(ToolkitId(id))) << id;
    for (int id : c.checked) EXPECT_TRUE(bar->IsChecked(ToolkitId(id))) << id;
    for (int id : c.unchecked) EXPECT_FALSE(bar->IsChecked(ToolkitId(id))) << id;
}

// Expected to be enabled in all three cases, unlike the export items below, which are gray on the
// main menu because no list is open there.
const std::vector<int> kHelpItems = {cmd::kHelpGettingStarted, cmd::kHelpIndex, cmd::kHelpWebSite, cmd::kHelpAbout};
const std::vector<int> kExports = {cmd::kListPrint, cmd::kListSaveBitmap, cmd::kListSaveWave};

// Takes the first list by value and returns it lengthened, so the shared constants stay as they
// are and calls can be nested.
std::vector<int> Join(std::vector<int> a, const std::vector<int>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// The two editor cases differ in "Add words": an empty list opens with the picker and so with the
// item checked, while "Saludos" has two words and opens without either.
INSTANTIATE_TEST_SUITE_P(
    Screens, MenuMatrixTest,
    ::testing::Values(
        MenuCase{"MainMenu", nullptr,
                 Join({cmd::kListOpen, cmd::kAppExit, cmd::kViewStatusBar, cmd::kBackgroundSky}, kHelpItems),
                 Join({cmd::kListClose}, kExports), {cmd::kBackgroundSky}, {cmd::kEditAddWords}, false},
        MenuCase{"EmptyListInTheEditor", "Comida",
                 Join({cmd::kListClose, cmd::kEditAddWords, cmd::kEditAddPictures, cmd::kIncreaseTextSize,
                       cmd::kDecreaseTextSize},
                      Join(kExports, kHelpItems)),
                 {cmd::kListOpen}, {cmd::kEditAddWords}, {cmd::kEditAddPictures}, true},
        MenuCase{"ListWithWordsInTheEditor", "Saludos",
                 Join(Join({cmd::kListClose, cmd::kIncreaseTextSize}, kExports), kHelpItems), {cmd::kListOpen}, {},
                 {cmd::kEditAddWords, cmd::kEditAddPictures}, true}),
    [](const auto& test) { return std::string(test.param.name); });

TEST_F(ListWindowTest, TextSizeCommandsStepTheOptionAndTheRowsOfTheCurrentList) {
    ASSERT_TRUE(m_bStarted);
    ASSERT_TRUE(OpenRow("Saludos"));
    // The steps are measured from whatever size the options start with, so the test does not
    // depend on the default.
    const float start = g_OptionsData.fTextSize;
    Command(cmd::kIncreaseTextSize);
    EXPECT_FLOAT_EQ(g_OptionsData.fTextSize, start + 0.1f);
    EXPECT_EQ(g_ListRecords[0].words[0].scale.y, g_OptionsData.fTextSize);
    // Twenty steps of 0.1 would take off 2.0 in all. The size must end above 0.05 and at no more
    // than 0.2, so the steps have to stop at a floor and not run on to zero or below.
    for (int i = 0; i < 20; ++i) Command(cmd::kDecreaseTextSize);
    EXPECT_LE(g_OptionsData.fTextSize, 0.2f);
    EXPECT_GT(g_OptionsData.fTextSize, 0.05f);
    // "Saludos" uses only rows 0 and 1; row 49 shows that unused rows take the new size as well.
    EXPECT_EQ(g_ListRecords[0].words[49].scale.x, g_OptionsData.fTextSize);
}

class BitmapExportTest : public ListWindowTest {
protected:
    // A known frame: the top half red, the bottom half blue, a green square at the top-left corner.
    void DrawKnownFrame() {
        // The drawing goes to the scene view's context, which has to be current before the device
        // is used outside a frame of the program.
        ASSERT_TRUE(g_pMainFrame->GetSceneView()->MakeContextCurrent());
        const int w = g_pDevice->BackBufferWidth();
        const int h = g_pDevice->BackBufferHeight();
        ASSERT_GT(w, 20);
        ASSERT_GT(h, 20);
        // Kept so that the narrowed viewports used below do not stay behind for the program's next
        // frame.
        const gfx::Viewport whole = g_pDevice->GetViewport();
        g_pDevice->BeginScene();
        // Draws a plain rectangle without any geometry: clearing affects only the viewport, so the
        // viewport is set to the rectangle first.
        const auto fill = [&](int x, int y, int width, int height, gfx::Color colour) {
            gfx::Viewport v;
            v.x = static_cast<uint32_t>(x);
            v.y = static_cast<uint32_t>(y);
            v.width = static_cast<uint32_t>(width);
            v.height = static_cast<uint32_t>(height);
            ASSERT_TRUE(g_pDevice->SetViewport(v));
            ASSERT_TRUE(g_pDevice->Clear(gfx::clear::Target, colour, 1.0f, 0));
        };
        fill(0, 0, w, h / 2, 0xFFFF0000);
        // The lower part takes what the halving left over, so an odd height leaves no line
        // unpainted: 601 rows are split into 300 and 301.
        fill(0, h / 2, w, h - h / 2, 0xFF0000FF);
        // Comes last, because the red half covers the same corner.
        fill(0, 0, 8, 8, 0xFF00FF00);
        g_pDevice->EndScene();
        g_pDevice->SetViewport(whole);
    }
};

TEST_F(BitmapExportTest, SaveListAsBitmapWritesTheKeptFrameAndKeepsTheFolder) {
    ASSERT_TRUE(m_bStarted);
    ASSERT_TRUE(RunFrames(2));
    DrawKnownFrame();
    // The scripted chooser leaves "/" as the current folder, so the comparison after the command
    // shows that the program has gone back.
    const std::string folder = wxGetCwd().utf8_string();
    bool asked = false;
    auto chooser = std::make_unique<ScriptedChooser>(m_dir.Path() + "/import/mapa.BMP", &asked);
    // The frame owns the chooser after the move; this pointer is good for as long as the frame
    // keeps that chooser.
    ScriptedChooser* script = chooser.get();
    g_pMainFrame->SetDesktopChooser(std::move(chooser));
    ScriptedDialogs dialogs;
    Command(cmd::kListSaveBitmap);
    ASSERT_TRUE(asked);
    EXPECT_EQ(script->title, "Select listname to save");
    EXPECT_EQ(wxGetCwd().utf8_string(), folder);
    EXPECT_TRUE(dialogs.messages.empty());
    // The chosen name ends in .BMP, so no second extension may be added, although the case
    // differs.
    EXPECT_FALSE(testing_support::Exists(m_dir.Path() + "/import/mapa.BMP.bmp"));
    image::Picture picture;
    ASSERT_TRUE(image::LoadPictureFile(m_dir.Path() + "/import/mapa.BMP", picture));
    ASSERT_EQ(picture.width, g_pDevice->BackBufferWidth());
    ASSERT_EQ(picture.height, g_pDevice->BackBufferHeight());
    // A pixel is stored as blue, green, red; this puts it together as 0xRRGGBB.
    const auto rgb = [&](int x, int y) {
        const uint8_t* p = picture.Pixel(x, y);
        return (uint32_t(p[2]) << 16) | (uint32_t(p[1]) << 8) | p[0];
    };
    // Three points are enough to find a picture that is turned: upside down, the bottom row would
    // be red; mirrored, the green square would be at the right; with red and blue exchanged, the
    // other two would swap colours.
    EXPECT_EQ(rgb(2, 2), 0x00FF00u);
    EXPECT_EQ(rgb(picture.width - 1, 10), 0xFF0000u);
    EXPECT_EQ(rgb(picture.width / 2, picture.height - 1), 0x0000FFu);
    const std::vector<uint8_t> bytes = testing_support::ReadBytes(m_dir.Path() + "/import/mapa.BMP");
    // The two headers of a BMP file take 14 and 40 bytes, so anything beyond 54 is picture data.
    ASSERT_GT(bytes.size(), 54u);
    EXPECT_EQ(bytes[0], 'B');
    EXPECT_EQ(bytes[28], 24);  // bits a pixel
}

TEST_F(BitmapExportTest, ACancelledDialogWritesNothingAndAPlainNameGetsTheExtension) {
    ASSERT_TRUE(m_bStarted);
    ASSERT_TRUE(RunFrames(2));
    bool asked = false;
    // An empty path makes the chooser report a cancel; the flag proves that the question was asked
    // at all.
    g_pMainFrame->SetDesktopChooser(std::make_unique<ScriptedChooser>("", &asked));
    Command(cmd::kListSaveBitmap);
    EXPECT_TRUE(asked);
    g_pMainFrame->SetDesktopChooser(std::make_unique<ScriptedChooser>(m_dir.Path() + "/import/plano", &asked));
    Command(cmd::kListSaveBitmap);
    EXPECT_TRUE(testing_support::Exists(m_dir.Path() + "/import/plano.bmp"));
    EXPECT_FALSE(testing_support::Exists(m_dir.Path() + "/import/plano"));
}

TEST_F(BitmapExportTest, ABitmapThatCannotBeWrittenIsReported) {
    ASSERT_TRUE(m_bStarted);
    ASSERT_TRUE(RunFrames(2));
    bool asked = false;
    g_pMainFrame->SetDesktopChooser(std::make_unique<ScriptedChooser>(m_dir.Path() + "/no/such/folder/mapa", &asked));
    ScriptedDialogs dialogs;
    Command(cmd::kListSaveBitmap);
    // Nothing stands before the bar because this box has no caption.
    EXPECT_EQ(dialogs.messages, std::vector<std::string>{"|The bitmap file didn't save correctly."});
}

TEST_F(BitmapExportTest, SaveListToWaveReportsAFailureForAListWhoseSpeechIsMissing) {
    ASSERT_TRUE(m_bStarted);
    bool asked = false;
    g_pMainFrame->SetDesktopChooser(std::make_unique<ScriptedChooser>(m_dir.Path() + "/import/palabras", &asked));
    ScriptedDialogs dialogs;
    Command(cmd::kListSaveWave);
    EXPECT_EQ(dialogs.messages, std::vector<std::string>{"|Wave file didn't save correctly."});
    // No file may stay behind under the name that the learner chose, not even an empty one.
    EXPECT_FALSE(testing_support::Exists(m_dir.Path() + "/import/palabras.wav"));
}

// A lesson whose first two words speak two tones of one speech file, so the list "Saludos" can be saved.
class WaveExportTest : public BitmapExportTest {
protected:
    // The base has to come first: it writes the lesson file that is read back here, given its
    // sounds and written again.
    void PrepareInstallation() override {
        BitmapExportTest::PrepareInstallation();
        ASSERT_TRUE(sound_fixture::WriteOgg("ogg/words.ogg", sound_fixture::Tone(8000, 440.0)));
        static LessonData lesson;
        std::vector<uint8_t> bytes = testing_support::ReadBytes("text/lesson");
        ASSERT_EQ(bytes.size(), sizeof lesson);
        std::memcpy(&lesson, bytes.data(), sizeof lesson);
        lesson.nSoundCount = 2;
        for (int row : {0, 1}) {
            std::snprintf(lesson.sounds[row].szFileStem, sizeof lesson.sounds[row].szFileStem, "words");
            // The two sounds lie one after the other in the same file: samples 0 to 4000 for sound
            // 0 and 4000 to 8000 for sound 1.
            lesson.sounds[row].nStartSample = row * 4000;
            lesson.sounds[row].nEndSample = row * 4000 + 4000;
        }
        // Even entries speak sound 0 and odd ones sound 1, so the two words of "Saludos", entries
        // 0 and 1, have one each. This replaces the -1 that stands for no sound.
        for (int entry = 0; entry < lesson.nPhraseCount; ++entry) lesson.phrases[entry].nSound[0] = lesson.phrases[entry].nSound[1] = entry % 2;
        ASSERT_TRUE(sys::WriteRecordFile("text/lesson", &lesson, sizeof lesson));
    }
};

TEST_F(WaveExportTest, SaveListToWaveKeepsAChosenNameThatEndsInWaveAsSaveListAsBitmapDoes) {
    ASSERT_TRUE(m_bStarted);
    struct NameCase {
        const char* chosen;
        const char* written;
    };
    // Only the end of the name counts, and case does not: "TRES.WAV" stays as it is, while
    // "cinco.wav.txt" has .wav in the middle and still gets the extension.
    const NameCase cases[] = {{"dos.wav", "dos.wav"}, {"TRES.WAV", "TRES.WAV"}, {"cuatro", "cuatro.wav"}, {"cinco.wav.txt", "cinco.wav.txt.wav"}};
    for (const NameCase& c : cases) {
        SCOPED_TRACE(c.chosen);
        bool asked = false;
        g_pMainFrame->SetDesktopChooser(std::make_unique<ScriptedChooser>(m_dir.Path() + "/import/" + c.chosen, &asked));
        ScriptedDialogs dialogs;
        Command(cmd::kListSaveWave);
        ASSERT_TRUE(asked);
        EXPECT_EQ(dialogs.messages, std::vector<std::string>{"File saved|Wave file saved."});
        const std::vector<uint8_t> wave = testing_support::ReadBytes(m_dir.Path() + "/import/" + c.written);
        // The usual header of a wave file takes 44 bytes, so a longer file holds samples too.
        ASSERT_GT(wave.size(), 44u);
        EXPECT_EQ(std::string(wave.begin(), wave.begin() + 4), "RIFF");
        EXPECT_FALSE(testing_support::Exists(m_dir.Path() + "/import/" + c.written + ".wav"));
    }
}

// What stands in for the desktop's opener: a script that notes what it was handed and opens it, one that
// notes it and fails as xdg-open does on a desktop without a viewer, or none at all.
enum class Opener { kOpens, kFails, kNone };

// Print List with the desktop's opener replaced.
class PrintListTest : public ListWindowTest, public ::testing::WithParamInterface<Opener> {
protected:
    void PrepareInstallation() override {
        // Must run while the environment is still the real one in name only for the lesson: it
        // fills the folder before HOME and PATH are changed for the program.
        ListWindowTest::PrepareInstallation();
        // The documents folder is the test's own home, never the real one.
        Keep("HOME", m_dir.Path());
        Keep("XDG_CONFIG_HOME", m_dir.Path() + "/.config");
        const std::string bin = m_dir.Path() + "/fakebin";
        ASSERT_TRUE(wxMkdir(wxString::FromUTF8(bin)));
        if (GetParam() != Opener::kNone) {
            const std::string failure =
                GetParam() == Opener::kFails ? "echo 'xdg-open: no method available for opening it' >&2\nexit 3\n" : "";
            // The script sets a PATH of its own, because the program's holds only this folder and
            // mv would not be found. The path it was handed is written to another name and then
            // renamed, so the test never reads a half-written note.
            const std::string script = "#!/bin/sh\nPATH=/usr/bin:/bin\nprintf '%s' \"$1\" > \"" + m_dir.Path() + "/opened.tmp\"\nmv \"" +
                                       m_dir.Path() + "/opened.tmp\" \"" + m_dir.Path() + "/opened\"\n" + failure;
            testing_support::WriteBytes(bin + "/xdg-open", std::vector<uint8_t>(script.begin(), script.end()));
            ASSERT_EQ(chmod((bin + "/xdg-open").c_str(), 0755), 0);
        }
        // PATH is replaced, not extended, so an xdg-open installed on the machine cannot be found
        // in the case without an opener.
        Keep("PATH", bin);
    }
    void TearDown() override {
        // The program is taken down first, while the environment it was started with is still in
        // place.
        ListWindowTest::TearDown();
        for (const auto& [name, value] : m_kept) {
            if (value.has_value()) {
                setenv(name.c_str(), value->c_str(), 1);
            } else {
                // A variable that was not set before is removed again, because one set to an empty
                // string is not the same to a program.
                unsetenv(name.c_str());
            }
        }
    }
    void Keep(const std::string& name, const std::string& value) {
        const char* old = std::getenv(name.c_str());
        // The old value is copied before setenv is called, since that may make the pointer from
        // getenv invalid. Null from getenv, for a variable that is not set, is kept as an empty
        // optional.
        m_kept.emplace_back(name, old ? std::optional<std::string>(old) : std::nullopt);
        setenv(name.c_str(), value.c_str(), 1);
    }
    std::vector<std::pair<std::string, std::optional<std::string>>> m_kept;
};

TEST_P(PrintListTest, ThePrintCopyGoesToTheViewerOrTheStatusBarSaysItCouldNotBeOpened) {
    ASSERT_TRUE(m_bStarted);
    ASSERT_TRUE(OpenRow("Saludos"));
    ASSERT_TRUE(RunFrames(2));
    ScriptedDialogs dialogs;
    Command(cmd::kListPrint);
    EXPECT_TRUE(dialogs.messages.empty());
    // HOME is the test's folder, so this is where the documents folder ends up.
    const std::string copy = m_dir.Path() + "/taveliontmp.bmp";
    image::Picture picture;
    ASSERT_TRUE(image::LoadPictureFile(copy, picture));
    EXPECT_EQ(picture.width, g_pDevice->BackBufferWidth());
    const auto status = [] { return g_pMainFrame->GetStatusBar()->GetStatusText(0); };
    const wxString notOpened = "The printable list could not be opened: no picture viewer could be started for it.";
    // With nothing to start, the failure is known at once: the message stands in the status bar
    // when the command returns, without running the event loop.
    if (GetParam() == Opener::kNone) {
        EXPECT_EQ(status(), notOpened);
        return;
    }
    ASSERT_TRUE(Pump([&] { return testing_support::Exists(m_dir.Path() + "/opened"); }));
    const std::vector<uint8_t> handed = testing_support::ReadBytes(m_dir.Path() + "/opened");
    // The opener must get the full path of the copy and nothing more; the script notes it without
    // a line end, so the two can be compared as they are.
    EXPECT_EQ(std::string(handed.begin(), handed.end()), copy);
    // The opener's end reaches the program through its event loop, without the program waiting for it.
    const bool told = Pump([&] { return status() == notOpened; }, GetParam() == Opener::kFails ? 10.0 : 1.0);
    // The failing opener has up to 10 seconds for its message to appear. For the working one the
    // same wait runs for a single second, to see that no message comes.
    EXPECT_EQ(told, GetParam() == Opener::kFails) << status();
}

INSTANTIATE_TEST_SUITE_P(Viewer, PrintListTest, ::testing::Values(Opener::kOpens, Opener::kFails, Opener::kNone),
                         [](const auto& opener) {
                             return opener.param == Opener::kOpens   ? "WithAViewer"
                                    : opener.param == Opener::kFails ? "WithAnOpenerThatFails"
                                                                     : "WithoutAViewer";
                         });

class ListEditorTest : public ListWindowTest {
protected:
    void CursorAt(float x, float y) {
        // Positions are fractions of the view, so the tests do not depend on its size: 0.8 across
        // a view of 800 pixels is 640. Only the input manager is told; the real pointer stays
        // where it is, and the next frame takes the position up.
        const wxSize size = g_pMainFrame->GetSceneView()->GetClientSize();
        g_pInputManager->OnCursorMoved(static_cast<int>(x * static_cast<float>(size.x)),
                                       static_cast<int>(y * static_cast<float>(size.y)));
    }
    // The key is held for two frames and is up for one, so the editor sees it go down and come up
    // again before the test looks at the result.
    void Press(uint32_t keycode) {
        g_pInputManager->OnKeyDown(keycode);
        ASSERT_TRUE(RunFrames(2));
        g_pInputManager->OnKeyUp(keycode);
        ASSERT_TRUE(RunFrames(1));
    }
    CEditMindmapScreen* Editor() { return dynamic_cast<CEditMindmapScreen*>(g_pEditMindmapScreen); }
    // The centre of the thumbnail that shows a texture, or nothing when none does.
    bool ThumbnailCentre(int id, float* x, float* y) {
        const CPictureGallery& gallery = Editor()->Gallery();
        // Looks only at the cells now visible, so a picture that is scrolled out of the strip is
        // reported as not found.
        for (int cell = 0; cell < gallery.GetVisibleCount(); ++cell) {
            const CPictureGallery::Thumbnail& thumb = gallery.GetThumbnail(cell);
            if (thumb.textureId != id) continue;
            *x = (thumb.rect.left + thumb.rect.right) / 2;
            *y = (thumb.rect.top + thumb.rect.bottom) / 2;
            return true;
        }
        return false;
    }
    // Moves the cursor around a point until the object is under it; false when no probe finds it.
    bool HoverObject(int id, float x, float y, float* hx, float* hy) {
        // Probes in steps of 0.02 of the view, to the right up to about 0.24 and above and below
        // up to about 0.08. The object under the cursor is worked out by a frame, so each probe
        // runs one. On success the cursor is left on the object, and callers press a button or key
        // right there.
        for (float dy = 0.0f; dy <= 0.08f; dy += 0.02f) {
            for (float dx = 0.0f; dx <= 0.24f; dx += 0.02f) {
                for (float sy : {1.0f, -1.0f}) {
                    CursorAt(x + dx, y + sy * dy);
                    if (!RunFrames(1)) return false;
                    int hovered = -1;
                    if (g_pObjectManager->GetHoveredObject(&hovered) && hovered == id) {
                        *hx = x + dx;
                        *hy = y + sy * dy;
                        return true;
                    }
                }
            }
        }
        return false;
    }
    int DropWord(int pickerRow, float x, float y) {
        CDictDialog* picker = g_pMainFrame->GetWordPicker();
        // The cursor goes to the drop point first, because the click that follows lands wherever
        // it is.
        CursorAt(x, y);
        // The toolkit may still deliver the picker's show, which clears its selection: select until the
        // list editor takes the word as waiting.
        const bool waiting = Pump([&] {
            // Selects again only when the selection has been lost, so a pick that is already
            // waiting is not sent twice.
            if (picker->GetSelection() != pickerRow) ClickPickerRow(picker, pickerRow);
            return g_RunState.bWordPicked == 1;
        });
        if (!waiting || !ClickIntoScene()) return -1;
        // The object made from the row the drop filled (the drop's own click may have moved the selection).
        const int row = Editor()->GetLastDroppedRow();
        if (row < 0) return -1;
        // The scene object refers to the position inside the list's record, so the object is found
        // by comparing addresses, not values: two words at the same place are still told apart.
        const Float3* position = &g_ListRecords[g_Globals.GetCurrentListSlot()].words[row].position;
        for (int id = 0; id < kMaxSceneObjects; ++id) {
            const CSceneObject* object = g_pObjectManager->GetObject(id);
            if (object && object->GetRow().position == position) return id;
        }
        return -1;
    }
    static void WritePicture(const std::string& path, int width, int height) {
        image::Picture picture;
        picture.width = width;
        picture.height = height;
        // Four bytes a pixel, all of the same value; the tests look only at the size of such a
        // picture, not at its colours.
        picture.bgra.assign(static_cast<size_t>(width) * static_cast<size_t>(height) * 4, 0x80);
        testing_support::WriteBytes(path, image::EncodePng(picture));
    }
};

TEST_F(ListEditorTest, AddPictureImportsACopyDragPlacesAFrameAndDeleteRemovesPictureAndFile) {
    ASSERT_TRUE(m_bStarted);
    ASSERT_TRUE(OpenRow("Saludos"));
    wxUIActionSimulator().MouseMove(1270, 1010);
    ASSERT_TRUE(RunFrames(6));
    const std::string import = m_dir.Path() + "/import/";
    // Twice as wide as high, so that the import's change to 128 by 128 can be seen.
    WritePicture(import + "perro.png", 256, 128);
    // Starts as a JPEG file does but breaks off after a few bytes, so it passes a look at the
    // first bytes and fails when decoded.
    testing_support::WriteBytes(import + "roto.jpg", std::vector<uint8_t>{0xFF, 0xD8, 0xFF, 0xE0, 1, 2, 3});
    const int before = g_Globals.GetGalleryCount();

    Command(cmd::kEditAddPictures);
    ASSERT_TRUE(RunFrames(2));
    ASSERT_TRUE(Editor()->IsStripShown());
    EXPECT_TRUE(g_pMainFrame->GetMenuBar()->IsChecked(ToolkitId(cmd::kEditAddPictures)));

    // A damaged file is refused with a message and adds nothing.
    bool asked = false;
    g_pMainFrame->SetDesktopChooser(std::make_unique<ScriptedChooser>(import + "roto.jpg", &asked));
    ScriptedDialogs dialogs;
    // A point inside the "Add picture" box at the right of the strip; the cursor stays there for
    // the second import as well.
    CursorAt(0.8f, 0.92f);
    ASSERT_TRUE(ClickIntoScene());
    ASSERT_TRUE(asked);
    EXPECT_EQ(dialogs.messages, std::vector<std::string>{kTitle + "|This picture could not be added to the gallery."});
    EXPECT_EQ(g_Globals.GetGalleryCount(), before);
    EXPECT_FALSE(testing_support::Exists("common/pictures/roto.bmp"));

    // The same click now gets a sound file. The message box of the first attempt was answered by
    // ScriptedDialogs, which is still in scope.
    g_pMainFrame->SetDesktopChooser(std::make_unique<ScriptedChooser>(import + "perro.png", &asked));
    ASSERT_TRUE(ClickIntoScene());
    ASSERT_EQ(g_Globals.GetGalleryCount(), before + 1);
    image::Picture copy;
    // The gallery holds a converted copy under the picture's own name, so the learner's file can
    // be moved or deleted later.
    ASSERT_TRUE(image::LoadPictureFile("common/pictures/perro.bmp", copy));
    EXPECT_EQ(copy.width, 128);
    EXPECT_EQ(copy.height, 128);
    int id = -1;
    // A slot with -1 is free; the loop ends with the texture of the last occupied slot.
    for (int slot = 0; slot < kGalleryCapacity; ++slot) {
        if (g_Globals.GetGalleryPictures()[slot] != -1) id = g_Globals.GetGalleryPictures()[slot];
    }
    ASSERT_TRUE(RunFrames(1));
    float x = 0, y = 0;
    ASSERT_TRUE(ThumbnailCentre(id, &x, &y));

    // A word of the list put on the pick ray above the view's centre, for the picture to pass over.
    int word = -1;
    ASSERT_TRUE(g_pObjectManager->FirstWord(&word));
    CursorAt(0.5f, 0.35f);
    // The pick ray follows the cursor only when a frame has run, so its origin and angles are read
    // after one.
    ASSERT_TRUE(RunFrames(1));
    gfx::Vec3 origin{};
    g_pCameraManager->GetPickOrigin(&origin);
    const float distance = CEditMindmapScreen::kDropDistance;
    g_pObjectManager->SetObjectPosition(word, origin.x + distance * std::sin(g_pCameraManager->GetPickYaw() * 4),
                                        origin.y + distance * std::tan(g_pCameraManager->GetPickPitch()), distance,
                                        false);
    float wordX = 0, wordY = 0;
    ASSERT_TRUE(HoverObject(word, 0.5f, 0.35f, &wordX, &wordY)) << "the word is under the cursor";
    const ListRecord& list = g_ListRecords[0];
    // The positions are copied, because "list" refers to the live record that a wrongly moved word
    // would change.
    std::vector<Float3> wordsBefore;
    for (const ListWordRow& w : list.words) wordsBefore.push_back(w.position);

    // Dragged into the scene, the picture becomes a picture frame of the list. On its way it lingers over
    // a word, which stays where it is.
    CursorAt(x, y);
    g_pInputManager->OnMouseButton(vk::LeftButton, true);
    ASSERT_TRUE(RunFrames(2));
    ASSERT_TRUE(Editor()->IsDraggingPicture());
    // Four equal steps lead from the thumbnail to the word, each with a frame, so the editor sees
    // a drag and not a jump.
    for (int step = 1; step <= 4; ++step) {
        CursorAt(x + (wordX - x) * float(step) / 4, y + (wordY - y) * float(step) / 4);
        ASSERT_TRUE(RunFrames(1));
    }
    ASSERT_TRUE(RunFrames(4));
    // A small move while still near the word: had the drag taken hold of the word, it would follow
    // the cursor now and fail the comparison below.
    CursorAt(wordX + 0.03f, wordY + 0.02f);
    ASSERT_TRUE(RunFrames(2));
    CursorAt(0.5f, 0.5f);
    ASSERT_TRUE(RunFrames(1));
    g_pInputManager->OnMouseButton(vk::LeftButton, false);
    ASSERT_TRUE(RunFrames(2));
    EXPECT_FALSE(Editor()->IsDraggingPicture());
    // All rows are compared, not only the one passed over, so a move of the wrong word is found
    // too.
    for (size_t i = 0; i < wordsBefore.size(); ++i) {
        EXPECT_EQ(list.words[i].position.x, wordsBefore[i].x) << i;
        EXPECT_EQ(list.words[i].position.y, wordsBefore[i].y) << i;
    }
    ASSERT_EQ(list.nModelCount, 1);
    // The row is asked for, not assumed, and a negative number would mean that no frame was
    // placed.
    const int row = Editor()->GetLastDroppedShape();
    ASSERT_GE(row, 0);
    EXPECT_EQ(Utf8(list.models[row].szMeshName), "pictureframe");
    EXPECT_EQ(Utf8(list.models[row].szPictureName), "perro.bmp");
    EXPECT_FLOAT_EQ(list.models[row].scale.x, 0.4f);
    EXPECT_FLOAT_EQ(list.models[row].scale.z, 0.1f);
    EXPECT_EQ(list.models[row].position.z, CEditMindmapScreen::kDropDistance);
    // Dropped at the view's centre: on the pick ray straight ahead, 30 units out, so at the camera's x and
    // height.
    EXPECT_NEAR(list.models[row].position.x, g_pCameraManager->GetPanX(), 0.2f);
    EXPECT_NEAR(list.models[row].position.y, g_pCameraManager->GetEye()->y, 0.2f);

    // A picture dropped over the strip is not added.
    CursorAt(x, y);
    g_pInputManager->OnMouseButton(vk::LeftButton, true);
    ASSERT_TRUE(RunFrames(2));
    // Still within the strip, so letting go here counts as putting the picture back.
    CursorAt(0.5f, 0.9f);
    ASSERT_TRUE(RunFrames(1));
    g_pInputManager->OnMouseButton(vk::LeftButton, false);
    ASSERT_TRUE(RunFrames(2));
    EXPECT_EQ(g_ListRecords[0].nModelCount, 1);

    // Delete over the thumbnail: the picture, its frames in the list and its file go.
    ASSERT_TRUE(Editor()->IsStripShown());
    CursorAt(x, y);
    ASSERT_TRUE(RunFrames(1));
    Press(119);  // Delete
    EXPECT_EQ(g_Globals.GetGalleryCount(), before);
    EXPECT_FALSE(testing_support::Exists("common/pictures/perro.bmp"));
    EXPECT_EQ(g_ListRecords[0].nModelCount, 0);
    // Only the gallery's copy is deleted; the file that the learner imported stays.
    EXPECT_TRUE(testing_support::Exists(import + "perro.png"));
}

TEST_F(ListEditorTest, WordsDroppedDraggedAndDeletedLeaveTheListFileWithTheRowsLeft) {
    ASSERT_TRUE(m_bStarted);
    ASSERT_TRUE(OpenRow("Comida"));
    CDictDialog* picker = g_pMainFrame->GetWordPicker();
    ASSERT_TRUE(picker->IsShown());
    picker->Move(0, 0);
    wxUIActionSimulator().MouseMove(1270, 1010);
    ASSERT_TRUE(RunFrames(6));

    // Picker row 6 is "dog" in the sorted index: before it come the long phrase, "a_b", "ab",
    // "Ab", "Apple" and "banana".
    const int dog = DropWord(6, 0.5f, 0.5f);
    ASSERT_GE(dog, 0);
    EXPECT_TRUE(g_pObjectManager->IsWord(dog));
    // Side 1 is the English text and side 0 the foreign one, the same order as in a row's colours.
    EXPECT_EQ(Utf8(g_pObjectManager->GetObjectText(dog, 1)), "dog");
    EXPECT_EQ(Utf8(g_pObjectManager->GetObjectText(dog, 0)), "es dog");
    const int zebra = DropWord(7, 0.3f, 0.25f);
    ASSERT_GE(zebra, 0);
    ASSERT_NE(zebra, dog);
    ListRecord& list = g_ListRecords[3];
    ASSERT_EQ(list.nWordCount, 2);
    // A copy, since the row itself changes with the drag.
    const Float3 before = list.words[0].position;

    // Dragged with the left button, the word's row follows it.
    float x = 0, y = 0;
    ASSERT_TRUE(HoverObject(dog, 0.5f, 0.5f, &x, &y));
    g_pInputManager->OnMouseButton(vk::LeftButton, true);
    ASSERT_TRUE(RunFrames(2));
    // Five steps move the cursor by 0.10 across and 0.05 down in all, with a frame after each, as
    // a hand would.
    for (int step = 1; step <= 5; ++step) {
        CursorAt(x + 0.02f * static_cast<float>(step), y + 0.01f * static_cast<float>(step));
        ASSERT_TRUE(RunFrames(1));
    }
    g_pInputManager->OnMouseButton(vk::LeftButton, false);
    ASSERT_TRUE(RunFrames(2));
    EXPECT_NE(list.words[0].position.x, before.x);
    EXPECT_EQ(Editor()->GetSelectedObject(), dog);
    EXPECT_EQ(g_pMainFrame->GetInfoField()->GetLabel(), "es dog");

    // Delete over the other word removes it and its row; the toolbar's buttons follow the selection.
    ASSERT_TRUE(HoverObject(zebra, 0.3f, 0.25f, &x, &y));
    Press(119);
    EXPECT_EQ(g_pObjectManager->GetObject(zebra), nullptr);
    EXPECT_EQ(list.nWordCount, 1);
    // Row 1 is freed where it is and row 0 stays in its place; rows are not moved up after a
    // deletion.
    EXPECT_EQ(list.words[1].bUsed, 0);
    // Near the top-left corner, away from the word that is left, so the key finds nothing to
    // delete.
    CursorAt(0.02f, 0.02f);
    ASSERT_TRUE(RunFrames(1));
    Press(119);  // nothing under the mouse: nothing happens
    EXPECT_EQ(list.nWordCount, 1);

    Command(cmd::kListClose);
    ASSERT_TRUE(Pump([] { return g_RunState.nCurrentScreen == kMainMenuScreenId; }));
    Close();
    const std::vector<uint8_t> bytes = testing_support::ReadBytes(m_dir.Path() + "/lists/3");
    ASSERT_EQ(bytes.size(), sizeof(ListRecord));
    ListRecord saved;
    std::memcpy(&saved, bytes.data(), sizeof(saved));
    EXPECT_EQ(saved.nWordCount, 1);
    EXPECT_EQ(saved.words[0].bUsed, 1);
    EXPECT_EQ(saved.words[0].nEntry, 0);
    EXPECT_EQ(saved.words[1].bUsed, 0);
    // The dragged position has reached the file and not just the scene.
    EXPECT_NE(saved.words[0].position.x, before.x);
}

TEST_F(ListEditorTest, TheToolbarScalesColoursAndDeletesTheSelection) {
    ASSERT_TRUE(m_bStarted);
    ASSERT_TRUE(OpenRow("Comida"));
    g_pMainFrame->GetWordPicker()->Move(0, 0);
    wxUIActionSimulator().MouseMove(1270, 1010);
    ASSERT_TRUE(RunFrames(6));
    const int dog = DropWord(6, 0.5f, 0.5f);
    ASSERT_GE(dog, 0);
    float x = 0, y = 0;
    ASSERT_TRUE(HoverObject(dog, 0.5f, 0.5f, &x, &y));
    // HoverObject has left the cursor on the word, so this click selects it; the toolbar's
    // commands work on the selection.
    ASSERT_TRUE(ClickIntoScene());
    ASSERT_EQ(Editor()->GetSelectedObject(), dog);
    EXPECT_TRUE(g_pMainFrame->GetButtonFlag(kButtonEnlarge));
    EXPECT_TRUE(g_pMainFrame->GetButtonFlag(kButtonDelete));
    // A reference to the live row, so each command's effect can be read without fetching it again.
    const ListWordRow& row = g_ListRecords[3].words[0];
    const float start = row.scale.x;
    Command(cmd::kEnlargeSelected);
    EXPECT_FLOAT_EQ(row.scale.x, start + 0.1f);
    // Together with the first step, sixteen steps of 0.1 would add 1.6, so the limit is reached
    // whatever size the word starts with.
    for (int i = 0; i < 15; ++i) Command(cmd::kEnlargeSelected);
    EXPECT_FLOAT_EQ(row.scale.x, 1.0f);  // words are held to 0.1 .. 1.0
    for (int i = 0; i < 15; ++i) Command(cmd::kShrinkSelected);
    // Compared with a tolerance, because the repeated subtraction of 0.1 gathers rounding errors.
    // Unchecked, fifteen steps down from 1.0 would end at -0.5.
    EXPECT_NEAR(row.scale.x, 0.1f, 1e-5f);

    bool asked = false;
    auto owned = std::make_unique<ScriptedChooser>("", &asked);
    ScriptedChooser* chooser = owned.get();
    g_pMainFrame->SetDesktopChooser(std::move(owned));
    // Three different parts, so an exchange of red and blue would show: the row must hold
    // 0xFF804020, with full opacity in front.
    chooser->colour = wxColour(0x80, 0x40, 0x20);
    Command(cmd::kColourSelected);
    EXPECT_EQ(chooser->colourDialogs, 1);
    EXPECT_EQ(row.colour[0], 0xFF804020u);

    Command(cmd::kDeleteSelected);
    EXPECT_EQ(g_pObjectManager->GetObject(dog), nullptr);
    EXPECT_EQ(g_ListRecords[3].nWordCount, 0);
    // The buttons follow the selection in the frames after the deletion, not within the command.
    ASSERT_TRUE(RunFrames(2));
    EXPECT_FALSE(g_pMainFrame->GetButtonFlag(kButtonDelete));
}

TEST_F(ListEditorTest, TheAddPictureLabelCanBeReadOnItsBox) {
    ASSERT_TRUE(m_bStarted);
    ASSERT_TRUE(OpenRow("Saludos"));
    ASSERT_TRUE(RunFrames(6));
    Command(cmd::kEditAddPictures);
    ASSERT_TRUE(RunFrames(3));
    ASSERT_TRUE(g_pMainFrame->GetSceneView()->MakeContextCurrent());
    // Has to be set before the redraw, so that the frame drawn next is there to be read.
    g_pDevice->KeepFrames(true);
    RedrawSceneFrame();
    std::vector<gfx::Color> frame;
    ASSERT_TRUE(g_pDevice->ReadFrame(&frame));
    const int w = g_pDevice->BackBufferWidth(), h = g_pDevice->BackBufferHeight();
    ASSERT_EQ(frame.size(), static_cast<size_t>(w) * static_cast<size_t>(h));
    // Inside the dark inset of the box (0.77 to 0.84 across, 0.885 to 0.955 down) the two words stand out:
    // pixels far brighter than the box.
    int bright = 0, dark = 0;
    // The limits lie slightly inside the box's inset, so its edges are not counted.
    for (int y = static_cast<int>(0.887f * h); y < static_cast<int>(0.953f * h); ++y) {
        for (int x = static_cast<int>(0.772f * w); x < static_cast<int>(0.838f * w); ++x) {
            const gfx::Color c = frame[static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)];
            // The three parts are added up and compared with 480, an average of 160: white gives
            // 765 and is bright, a middle gray of 128 gives 384 and is dark.
            const int sum = static_cast<int>(((c >> 16) & 0xFF) + ((c >> 8) & 0xFF) + (c & 0xFF));
            (sum > 3 * 160 ? bright : dark) += 1;
        }
    }
    // Both checks are needed: without the first, a box that is bright all over would pass as a
    // readable label.
    EXPECT_GT(dark, bright) << "the dark box is drawn";
    EXPECT_GT(bright, 40) << "the label is dark on the dark box";
}

TEST_F(ListEditorTest, AFullGalleryTakesNoClickOnTheAddPictureBox) {
    ASSERT_TRUE(m_bStarted);
    ASSERT_TRUE(OpenRow("Saludos"));
    ASSERT_TRUE(RunFrames(6));
    Command(cmd::kEditAddPictures);
    ASSERT_TRUE(RunFrames(2));
    const int count = g_Globals.m_nGalleryCount;
    // Only the count is changed and no pictures are added, so it has to be put back before the
    // program goes on to its exit.
    g_Globals.m_nGalleryCount = kGalleryCapacity;  // full as far as the gallery can tell
    bool asked = false;
    g_pMainFrame->SetDesktopChooser(std::make_unique<ScriptedChooser>("/nonexistent.png", &asked));
    CursorAt(0.8f, 0.92f);
    ASSERT_TRUE(ClickIntoScene());
    g_Globals.m_nGalleryCount = count;
    // The chooser must not even be opened: refusing the picture after the learner has chosen one
    // would be too late.
    EXPECT_FALSE(asked);
}

TEST_F(ListEditorTest, ChangeTextColourRecoloursOneSideOfEveryWordAndTheListsNewWords) {
    ASSERT_TRUE(m_bStarted);
    bool asked = false;
    auto owned = std::make_unique<ScriptedChooser>("", &asked);
    ScriptedChooser* chooser = owned.get();
    g_pMainFrame->SetDesktopChooser(std::move(owned));
    chooser->colour = wxColour(0x11, 0x22, 0x33);
    Command(cmd::kEnglishTextColour);  // on the main menu: nothing
    EXPECT_EQ(chooser->colourDialogs, 0);
    ASSERT_TRUE(OpenRow("Saludos"));
    ASSERT_TRUE(RunFrames(2));
    const ListRecord& list = g_ListRecords[0];
    // A copy of the foreign side's colour, to show that the English command leaves it alone.
    const ArgbColour foreign = list.words[0].colour[0];
    Command(cmd::kEnglishTextColour);
    EXPECT_EQ(chooser->colourDialogs, 1);
    EXPECT_EQ(chooser->startColour, wxColour(0, 255, 0));  // the list's English colour so far
    EXPECT_EQ(list.words[0].colour[1], 0xFF112233u);
    EXPECT_EQ(list.words[1].colour[1], 0xFF112233u);
    // Words added to the list later take their colour from here, so it has to change along with
    // the words already there.
    EXPECT_EQ(list.newWordColour[1], 0xFF112233u);
    EXPECT_EQ(list.words[0].colour[0], foreign);
    EXPECT_EQ(list.words[5].colour[1], kNewListColour1);  // an unused row keeps its colour

    chooser->colour = wxColour(0x44, 0x55, 0x66);
    Command(cmd::kForeignTextColour);
    // Index 0 is the foreign side; the English colour set before must outlast this command, as the
    // last check of this step shows.
    EXPECT_EQ(list.words[1].colour[0], 0xFF445566u);
    EXPECT_EQ(list.newWordColour[0], 0xFF445566u);
    EXPECT_EQ(list.words[1].colour[1], 0xFF112233u);

    chooser->colour = wxColour();  // cancelled
    Command(cmd::kForeignTextColour);
    EXPECT_EQ(list.words[1].colour[0], 0xFF445566u);
}

}  // namespace
