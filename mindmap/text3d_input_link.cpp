/*
 * Adapts the 3D text manager to the plain function pointers of InputTextServices. The forwarders
 * read g_pText3DManager at the moment of the call, without a null test, so the manager must
 * outlive the table's use.
 */
#include "mindmap/text3d_input_link.h"

#include "mindmap/text3d_manager.h"

namespace {

bool HasGlyph(char16_t character) { return g_pText3DManager->HasGlyph(character); }
bool OnKeyboardClick(char16_t* character) { return g_pText3DManager->OnKeyboardClick(character); }
void OnKeyTyped(char16_t character) { g_pText3DManager->OnKeyTyped(character); }
void ClearKeyHighlight() { g_pText3DManager->ClearKeyHighlight(); }

}  // namespace

InputTextServices Text3DInputServices() {
    InputTextServices services{};
    services.HasGlyph = &HasGlyph;
    services.OnKeyboardClick = &OnKeyboardClick;
    services.OnKeyTyped = &OnKeyTyped;
    services.ClearKeyHighlight = &ClearKeyHighlight;
    return services;
}
