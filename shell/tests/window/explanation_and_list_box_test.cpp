// The shell's two windows that the program does not open: the "Using Tavelion" dialog and the owner-drawn
// list of texts, shown on a plain toolkit application.
#include <gtest/gtest.h>

#include <filesystem>

#include <wx/app.h>
#include <wx/dcmemory.h>
#include <wx/frame.h>
#include <wx/image.h>
#include <wx/init.h>
#include <wx/log.h>
#include <wx/settings.h>
#include <wx/statbox.h>
#include <wx/stattext.h>

#include "shell/explanation_dialog.h"
#include "shell/my_dict_list_box.h"
#include "tests/support/temp_install_dir.h"

namespace {

class ShellWindowsTest : public ::testing::Test {
protected:
    void SetUp() override {
        static char name[] = "tavelion";
        static char* argv[] = {name, nullptr};
        int argc = 1;
        wxApp::SetInstance(new wxApp());
        ASSERT_TRUE(wxEntryStart(argc, argv));
        ASSERT_TRUE(wxTheApp->CallOnInit());
        wxInitAllImageHandlers();
        frame = new wxFrame(nullptr, wxID_ANY, "test", wxDefaultPosition, wxSize(400, 300));
    }
    void TearDown() override {
        frame->Destroy();
        wxTheApp->ProcessIdle();
        wxEntryCleanup();
    }

    static void CollectTexts(wxWindow* window, std::vector<wxString>* texts) {
        for (wxWindow* child : window->GetChildren()) {
            if (auto* label = dynamic_cast<wxStaticText*>(child)) texts->push_back(label->GetLabel());
            CollectTexts(child, texts);
        }
    }

    testing_support::TempInstallDir dir;
    wxFrame* frame = nullptr;
};

TEST_F(ShellWindowsTest, TheExplanationDialogShowsItsTitleAndTheFourSteps) {
    CExplanationDialog dialog(frame);
    EXPECT_EQ(dialog.GetTitle(), "Using Tavelion");
    std::vector<wxString> texts;
    CollectTexts(&dialog, &texts);
    wxString all;
    for (const wxString& text : texts) all += text + "\n";
    // Wrapping breaks lines at spaces; compare without them.
    all.Replace("\n", " ");
    all.Replace(" ", "");
    for (const char* expected :
         {"Tavelion is list building software designed to teach foreign words and phrases.",
          "Follow 4 steps to fun and efficient language learning :", "1. Build Lists.", "2. Own the Lists.",
          "3. Play the Lists. Listen to the native speakers", "4. Learn the  Lists.  Play the learning games."}) {
        wxString compact(expected);
        compact.Replace(" ", "");
        EXPECT_NE(all.Find(compact), wxNOT_FOUND) << expected;
    }
    EXPECT_NE(dialog.FindWindow(wxID_OK), nullptr);
    EXPECT_EQ(CExplanationDialog::kTemplateId, 138);
}

TEST_F(ShellWindowsTest, TheListBoxDrawsItemsInTheHighlightColoursWithTheIconAtTheRight) {
    // A plain red program icon, so that its pixels are known.
    wxLogNull quiet;  // a failure must not raise a message box that nobody closes
    std::filesystem::create_directories("common/icons");
    wxImage red(32, 32);
    red.SetRGB(wxRect(0, 0, 32, 32), 255, 0, 0);
    ASSERT_TRUE(red.SaveFile("common/icons/icon133.png", wxBITMAP_TYPE_PNG));

    auto* list = new CMyDictListBox(frame, wxID_ANY);
    list->SetItems({u"casa", u"", u"perro"});
    list->SetSelection(0);
    EXPECT_EQ(list->MeasureItem(2), 32);

    const int width = 200;
    wxBitmap picture(width, 3 * 32);
    {
        wxMemoryDC dc(picture);
        dc.SetBackground(wxBrush(wxColour(1, 2, 3)));
        dc.Clear();
        for (size_t i = 0; i < 3; ++i) list->DrawItem(dc, wxRect(0, static_cast<int>(32 * i), width, 32), i);
    }
    const wxImage shown = picture.ConvertToImage();
    auto colour = [&](int x, int y) { return wxColour(shown.GetRed(x, y), shown.GetGreen(x, y), shown.GetBlue(x, y)); };
    const wxColour highlight = wxSystemSettings::GetColour(wxSYS_COLOUR_HIGHLIGHT);
    // Row 0 is selected: filled with the highlight colour where neither text nor icon lies.
    EXPECT_EQ(colour(width / 2, 2), wxColour(highlight.Red(), highlight.Green(), highlight.Blue()));
    // The empty item draws nothing.
    EXPECT_EQ(colour(width / 2, 32 + 16), wxColour(1, 2, 3));
    // Row 2 is filled with the list's own background.
    const wxColour background = list->GetBackgroundColour();
    EXPECT_EQ(colour(width / 2, 64 + 2), wxColour(background.Red(), background.Green(), background.Blue()));
    // The icon sits one pixel in from the right edge, and text was drawn at the left.
    EXPECT_EQ(colour(width - 1 - 16 + 8, 64 + 16), wxColour(255, 0, 0));
    bool ink = false;
    for (int x = 2; x < 60 && !ink; ++x) {
        for (int y = 64 + 4; y < 64 + 28 && !ink; ++y) ink = colour(x, y) != colour(width / 2, 64 + 2);
    }
    EXPECT_TRUE(ink) << "no text drawn in the third item";
}

}  // namespace
