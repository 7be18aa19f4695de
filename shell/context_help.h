#pragma once
#include <memory>

namespace help {
class Viewer;
}

// What a request for help came to. NoSuchPage: the book has no page of the topic and shows its contents.
// NoBook: nothing could be shown.
enum class HelpOutcome { Page, Contents, NoSuchPage, NoBook };

// Opens the page of a help topic kind, or the contents for a kind without its own page or whose page the
// book lacks.
HelpOutcome ShowHelpTopic(help::Viewer* viewer, int topic);

// The help topic of the current screen, as the screens' help buttons and F1 ask for it.
int ScreenHelpTopic(int screen, int variant);

// The running program's help book is opened on the first request. Tests hand in a viewer of their own;
// shutdown closes the book and its window before the frame goes.
void UseHelpViewer(std::unique_ptr<help::Viewer> viewer);
void CloseHelpBook();
