/*
 * Stacks two introductory texts and a box of four steps in one column, which the shared dialog
 * layout then completes with the icon and OK button.
 */
#include "shell/explanation_dialog.h"

#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>

#include "shell/dialog_layout.h"

namespace {
constexpr int kTextWidth = 400;
}  // namespace

// The default style gives this dialog a title bar, unlike those using FramelessStyle.
CExplanationDialog::CExplanationDialog(wxWindow* parent)
    : wxDialog(parent, wxID_ANY, "Using Tavelion", wxDefaultPosition, wxDefaultSize, wxDEFAULT_DIALOG_STYLE) {
    auto* column = new wxBoxSizer(wxVERTICAL);
    column->Add(dialog_layout::WrappedText(
                    this, "Tavelion is list building software designed to teach foreign words and phrases.", kTextWidth),
                0, wxBOTTOM, 8);
    column->Add(dialog_layout::WrappedText(this, "Follow 4 steps to fun and efficient language learning :", kTextWidth),
                0, wxBOTTOM, 8);
    auto* steps = new wxStaticBoxSizer(wxVERTICAL, this);
    const char* const texts[] = {
        "1. Build Lists. Select  words and phrases you want to learn and list them.  Pick as many or as few as "
        "you want.",
        "2. Own the Lists.  Own the lists by illustrating them using picture and colours. If you have a digital "
        "camera or pictures on your PC you can use these as well as the built in pictures. ",
        "3. Play the Lists. Listen to the native speakers to become familiar with the sounds in the lists. ",
        "4. Learn the  Lists.  Play the learning games. ",
    };
    for (const char* text : texts) {
        // The texts are children of the static box, not of the dialog, as they lie inside it.
        // Wrapped at 380 with 4 pixels on each side they take up to 388, leaving 12 of the 400 for
        // the box's own border.
        steps->Add(dialog_layout::WrappedText(steps->GetStaticBox(), text, kTextWidth - 20), 0, wxALL, 4);
    }
    column->Add(steps, 0, wxEXPAND | wxBOTTOM, 10);
    dialog_layout::FinishWithOkButton(this, column);
}
