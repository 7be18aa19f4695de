/*
 * Turns a help topic into a page of the help book and reports what came of it. ShowContextHelp
 * reads the topic from g_RunState.nHelpTopic, so a caller sets that first; it gets the viewer from
 * HelpBook and lets ShowHelpTopic choose the page. The viewer and the tried flag work as a pair:
 * the flag tells a book not yet read from one that failed to load.
 */
#include "shell/context_help.h"

#include <string>

#include <wx/msgdlg.h>

#include "data/globals.h"
#include "data/help_contexts.h"
#include "platform/help/help_viewer.h"
#include "screens/run_state.h"
#include "screens/screen_types.h"
#include "shell/main_frame.h"
#include "shell/message_box.h"

namespace {

// The leading slash joins the name to the help path, both for loading and in the warning.
constexpr const char* kBookName = "/tavelion.hhp";

std::unique_ptr<help::Viewer> g_pViewer;
bool g_bBookTried = false;

// The book is read on first use, so a learner who never asks for help pays nothing at start-up.
help::Viewer* HelpBook() {
    if (!g_pViewer && !g_bBookTried) {
        g_bBookTried = true;
        auto book = std::make_unique<help::HtmlBookViewer>(g_pMainFrame);
        if (book->Load(std::string(g_Globals.GetHelpPath()) + kBookName)) g_pViewer = std::move(book);
    }
    return g_pViewer.get();
}

}  // namespace

HelpOutcome ShowHelpTopic(help::Viewer* viewer, int topic) {
    if (!viewer) return HelpOutcome::NoBook;
    const int context = HelpContextForTopic(topic);
    // Context 0 means the topic has no page of its own, so landing on the contents is the expected
    // result here.
    if (context == 0) return viewer->ShowContents() ? HelpOutcome::Contents : HelpOutcome::NoBook;
    if (viewer->ShowContext(context)) return HelpOutcome::Page;
    return viewer->ShowContents() ? HelpOutcome::NoSuchPage : HelpOutcome::NoBook;
}

int ScreenHelpTopic(int screen, int variant) {
    switch (screen) {
        case kEditMindmapScreenId: return kHelpListEditor;
        case kPronunciationScreenId: return kHelpPronunciation;
        case kSentenceBuildingScreenId: return kHelpSentenceBuilding;
        case kSpellWordsScreenId: return kHelpSpellWords;
        case kListenScreenId: return kHelpListen;
        // Only this screen looks at the variant; an unknown one gets the contents.
        case kRecognizeListScreenId:
            switch (variant) {
                case kVariantRecognizeList: return kHelpRecognizeListButton;
                case kVariantLearnListPart1: return kHelpLearnListPart1;
                case kVariantLearnListPart2: return kHelpLearnListPart2;
                case kVariantReadList: return kHelpReadListButton;
                default: return kHelpContents;
            }
        default: return kHelpContents;
    }
}

void UseHelpViewer(std::unique_ptr<help::Viewer> viewer) {
    g_pViewer = std::move(viewer);
    // Even a null viewer counts as tried, so HelpBook does not load the real book in its place.
    g_bBookTried = true;
}

void CloseHelpBook() {
    g_pViewer.reset();
    g_bBookTried = false;
}

void CGlobals::ShowContextHelp() {
    help::Viewer* viewer = HelpBook();
    const HelpOutcome outcome = ShowHelpTopic(viewer, g_RunState.nHelpTopic);
    // NoSuchPage gives no warning, as the contents are already showing. The reset below leaves
    // `viewer` dangling.
    if (outcome == HelpOutcome::NoBook) {
        // Read again next time: the book may have been put back meanwhile.
        g_pViewer.reset();
        g_bBookTried = false;
        ShowMessageBox("The help book could not be opened. It belongs in " + wxString::FromUTF8(GetHelpPath()) +
                         kBookName + ".",
                     "Tavelion", wxOK | wxICON_WARNING, g_pMainFrame);
    }
}
