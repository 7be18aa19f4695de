#include "screens/engine_services.h"
#include "screens/frame_services.h"

namespace {

CFrameServices g_NoFrame;
CFrameServices* g_pFrameServices = &g_NoFrame;

CEngineServices g_NoEngine;
CEngineServices* g_pEngineServices = &g_NoEngine;

}  // namespace

CFrameServices& MainFrame() { return *g_pFrameServices; }
void SetMainFrameServices(CFrameServices* frame) { g_pFrameServices = frame ? frame : &g_NoFrame; }

CEngineServices& Engine() { return *g_pEngineServices; }
void SetEngineServices(CEngineServices* engine) { g_pEngineServices = engine ? engine : &g_NoEngine; }

void EnableMenuCommand(int id, int flag) { MainFrame().EnableMenuCommand(id, flag); }
void EnableMenuPopup(int position, int flag) { MainFrame().EnableMenuPopup(position, flag); }
void CheckMenuCommand(int id, int flag) { MainFrame().CheckMenuCommand(id, flag); }
