#include "shell/frame_guard.h"

#include <algorithm>
#include <dlfcn.h>
#include <set>
#include <vector>

#include <wx/dialog.h>
#include <wx/modalhook.h>

#include "screens/frame_driver.h"

namespace {

int g_nModalDepth = 0;
std::set<const void*> g_OpenMenus;
std::vector<wxDialog*> g_ModalDialogs;  // outermost first

class CModalDepthHook : public wxModalDialogHook {
protected:
    int Enter(wxDialog* dialog) override {
        ++g_nModalDepth;
        g_ModalDialogs.push_back(dialog);
        return wxID_NONE;
    }
    void Exit(wxDialog* dialog) override {
        if (g_nModalDepth > 0) --g_nModalDepth;
        RequestSceneRedraw();  // the dialog may have changed what the scene shows
        g_ModalDialogs.erase(std::remove(g_ModalDialogs.begin(), g_ModalDialogs.end(), dialog), g_ModalDialogs.end());
    }
};

// Message boxes and the colour dialog are the toolkit's own dialogs, run by GTK's loop rather than by a
// modal loop of wx: only GTK's response ends them. It is looked up at run time, as the program has no GTK
// headers of its own.
void RespondCancel(wxDialog* dialog) {
    using Respond = void (*)(void*, int);
    constexpr int kGtkResponseCancel = -6;
    static const auto respond = reinterpret_cast<Respond>(dlsym(RTLD_DEFAULT, "gtk_dialog_response"));
    if (respond && dialog->GetHandle()) respond(dialog->GetHandle(), kGtkResponseCancel);
}

CModalDepthHook* g_pHook = nullptr;

}  // namespace

void CFrameGuard::Install() {
    if (g_pHook) return;
    g_pHook = new CModalDepthHook();
    g_pHook->Register();
}

void CFrameGuard::Uninstall() {
    delete g_pHook;
    g_pHook = nullptr;
    g_nModalDepth = 0;
    g_ModalDialogs.clear();
    g_OpenMenus.clear();
}

void CFrameGuard::EndModalDialogs() {
    const std::vector<wxDialog*> dialogs = g_ModalDialogs;
    for (auto it = dialogs.rbegin(); it != dialogs.rend(); ++it) {
        if ((*it)->IsModal()) {
            (*it)->EndModal(wxID_CANCEL);
        } else {
            RespondCancel(*it);
        }
    }
}

bool CFrameGuard::FramesAllowed() { return g_nModalDepth == 0 && g_OpenMenus.empty(); }
int CFrameGuard::ModalDepth() { return g_nModalDepth; }

void CFrameGuard::MenuOpened(const void* menu) { g_OpenMenus.insert(menu); }

void CFrameGuard::MenuClosed(const void* menu) {
    if (menu) {
        g_OpenMenus.erase(menu);
    } else {
        g_OpenMenus.clear();
    }
    if (g_OpenMenus.empty()) RequestSceneRedraw();  // a command of the menu may have changed the scene
}

bool CFrameGuard::IsMenuOpen() { return !g_OpenMenus.empty(); }
