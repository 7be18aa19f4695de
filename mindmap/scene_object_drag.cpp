// Selecting an object with a click and dragging it through the scene with the left button held.
#include <cmath>

#include "data/globals.h"
#include "mindmap/scene_object.h"
#include "rlib/camera_manager.h"
#include "rlib/input_manager.h"
#include "rlib/timer.h"

namespace {

constexpr float kHoldBeforeDrag = 0.25f;  // seconds a still press waits before it becomes a drag
constexpr float kViewEdgeBand = 0.03f;    // fraction of the view height at the top and bottom
constexpr int kSizeAllCursor = 5;

bool InsideEdgeBand(float y) { return y > kViewEdgeBand && y < 1 - kViewEdgeBand; }

}  // namespace

void CSceneObject::DragTerms(float z, float* h, float* v) const {
    // The camera keeps a quarter of the ray's heading.
    *h = std::sin(4 * g_pCameraManager->GetPickYaw()) * z;
    *v = std::tan(g_pCameraManager->GetPickPitch()) * z;
}

void CSceneObject::BeginDrag() {
    if (!g_pCameraManager || !m_Row.IsSet()) return;
    DragTerms(Position().z, &m_fDragRef[0], &m_fDragRef[1]);
    g_pCameraManager->GetPickOrigin(&m_vRayOriginRef);
}

void CSceneObject::DragInViewPlane() {
    if (!g_pCameraManager || !m_Row.IsSet()) return;
    g_Globals.SetCursorKind(kSizeAllCursor);
    Float3& p = *m_Row.position;
    float h = 0, v = 0;
    DragTerms(p.z, &h, &v);
    const float dx = h - m_fDragRef[0], dy = v - m_fDragRef[1];
    m_fDragRef[0] = h;
    m_fDragRef[1] = v;
    gfx::Vec3 origin;
    g_pCameraManager->GetPickOrigin(&origin);
    const float cx = origin.x - m_vRayOriginRef.x, cy = origin.y - m_vRayOriginRef.y;
    m_vRayOriginRef = origin;
    p.x += dx + cx;
    p.y += dy + cy;
}

void CSceneObject::HandleMouse() {
    CInputManager* input = g_pInputManager;
    if (!input) return;
    SceneObjectShared& shared = SceneObjects();
    m_bUnderMouse = PickTest(true);
    if (shared.resizeLock) return;
    float mouseX = 0, mouseY = 0;
    input->GetMousePos(&mouseX, &mouseY);

    // A release elsewhere deselects this object; the release is taken whatever follows.
    if (!m_bUnderMouse) {
        const bool released = input->TakeLeftButtonUp();
        if (released && !input->IsShiftHeld() && InsideEdgeBand(mouseY)) SetSelected(false);
    }

    if (m_bUnderMouse && input->TakeLeftButtonUp()) {
        m_bClickPending = 1;
        if (shared.dragInProgress) {
            m_bClickPending = 0;
            return;
        }
    } else if (!shared.dragInProgress && input->IsLeftButtonHeld()) {
        if (!m_bUnderMouse && !m_bClickPending) return;
        if (input->WasLeftButtonPressed()) m_bClickPending = 1;
        m_fHoldTime += FrameDeltaSeconds();
        if (m_fHoldTime <= kHoldBeforeDrag && !input->HasMouseMoved()) return;
        m_bClickPending = 0;
        shared.dragInProgress = true;
        shared.selectedId = m_nId;
        m_bSelected[0] = 1;
        BeginDrag();
        m_fHoldTime = 0;
        shared.draggedId = m_nId;
    }
    m_fHoldTime = 0;

    // A click selects the side that was hit.
    if (m_bClickPending == 1) {
        m_bClickPending = 0;
        shared.dragInProgress = false;
        const int hit = m_bPickSideHit[0] ? 0 : 1;
        m_bSelected[0] = m_bSelected[1] = 0;
        m_bSelected[hit] = 1;
        shared.selectedId = m_nId;
        return;
    }

    if (shared.draggedId != m_nId || !shared.dragInProgress || !g_pCameraManager || !m_Row.IsSet()) return;
    if (!InsideEdgeBand(mouseY) || !input->IsLeftButtonHeld()) {
        shared.dragInProgress = false;
        return;
    }
    g_Globals.SetCursorKind(kSizeAllCursor);
    shared.movedThisFrame = true;
    Float3& p = Position();
    float h = 0, v = 0;
    DragTerms(p.z, &h, &v);
    const float dx = h - m_fDragRef[0], dy = v - m_fDragRef[1];
    m_fDragRef[0] = h;
    m_fDragRef[1] = v;
    gfx::Vec3 origin;
    g_pCameraManager->GetPickOrigin(&origin);
    const float cx = origin.x - m_vRayOriginRef.x, cy = origin.y - m_vRayOriginRef.y;
    m_vRayOriginRef = origin;

    // The view edge stops a move toward it once the box's corner on that side has left the view.
    const bool leftRefused = p.x + dx < p.x && m_nCornerInView[0][0] == 0;
    const bool rightRefused = p.x + dx > p.x && m_nCornerInView[0][1] == 0;
    if (leftRefused || rightRefused) return;
    if (!IsWithinDragBounds(p.x + dx, p.y + dy, p.z, 0) || !IsWithinDragBounds(p.x + dx, p.y + dy, p.z, 1)) return;
    p.x = p.x + dx + cx;
    p.y = p.y + dy + cy;
}
