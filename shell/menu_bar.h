#pragma once
#include <wx/menu.h>

// Menu 128: List, Edit, View, Options, Help, with every item's text, check kind and status-bar prompt.
wxMenuBar* CreateMainMenuBar();

// The status-bar prompt and the tool tip of a command (the parts before and after "\n" of its prompt).
wxString CommandPrompt(int id);
wxString CommandToolTip(int id);
