#include "shell/frame_guard.h"

#include <set>

#include <wx/modalhook.h>

#include "screens/frame_driver.h"

namespace {

int g_nModalDepth = 0;
std::set<const void*> g_OpenMenus;

class CModalDepthHook : public wxModalDialogHook {
protected:
    int Enter(wxDialog*) override {
        ++g_nModalDepth;
        return wxID_NONE;
    }
    void Exit(wxDialog*) override {
        if (g_nModalDepth > 0) --g_nModalDepth;
        RequestSceneRedraw();  // the dialog may have changed what the scene shows
    }
};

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
    g_OpenMenus.clear();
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
