#pragma once

// Frames are not drawn while a menu is open or a modal dialog or message box runs its own loop: the toolkit
// keeps sending idle events there, and the scene must stand still as it does under a modal loop.
class CFrameGuard {
public:
    // Starts watching every modal dialog of the toolkit (message boxes and file dialogs included).
    static void Install();
    static void Uninstall();

    static bool FramesAllowed();
    static int ModalDepth();
    // Ends every running modal dialog and message box, innermost first, as the learner's Cancel would.
    static void EndModalDialogs();

    static void MenuOpened(const void* menu);
    static void MenuClosed(const void* menu);  // null: every menu closed
    static bool IsMenuOpen();
};
