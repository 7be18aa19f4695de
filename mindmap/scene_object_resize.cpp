// Resizing an object by a handle at the edge of its box's front face, with the left button held.
#include "data/globals.h"
#include "mindmap/scene_object.h"
#include "rlib/camera_manager.h"

namespace {

constexpr int kHorizontalResizeCursor = 1;
constexpr int kVerticalResizeCursor = 2;
// How far in from an edge a handle reaches, as a fraction of the face: words and pictures are resized
// across only and take a wider band.
constexpr float kWideHandleBand = 0.2f;
constexpr float kHandleBand = 0.1f;

}  // namespace

bool CSceneObject::HitResizeHandle() {
    if (!g_pCameraManager) return false;
    const int side = m_bPickSideHit[0] ? 0 : 1;
    const gfx::Vec3* box = m_WorldBox[side];
    // Corner 0 is the face's top left, 1 top right, 2 bottom right, 3 bottom left. The fractions across
    // (u, from the left) and down (v, from the top) follow from where the ray meets either triangle.
    float distance = 0, a = 0, b = 0, u = 0, v = 0;
    if (g_pCameraManager->IntersectTriangle(box[0], box[1], box[2], &distance, &a, &b)) {
        u = a + b;
        v = b;
    } else if (g_pCameraManager->IntersectTriangle(box[0], box[2], box[3], &distance, &a, &b)) {
        u = a;
        v = a + b;
    } else {
        return false;
    }
    const bool acrossOnly = m_nType == kSceneObjectWord || m_nType == kSceneObjectPicture;
    const float band = acrossOnly ? kWideHandleBand : kHandleBand;
    const bool nearSide = u < band || u > 1 - band;
    const bool nearTopOrBottom = v < band || v > 1 - band;
    if (nearSide && (acrossOnly || !nearTopOrBottom)) {
        m_nResizeMode = 1;
        m_nResizeHandle = u < band ? 4 : 2;
        g_Globals.SetCursorKind(kHorizontalResizeCursor);
        return true;
    }
    if (!acrossOnly && nearTopOrBottom && !nearSide) {
        m_nResizeMode = 2;
        m_nResizeHandle = v < band ? 1 : 3;
        g_Globals.SetCursorKind(kVerticalResizeCursor);
        return true;
    }
    return false;
}

bool CSceneObject::StartResize() {
    if (!m_Row.IsSet() || !HitResizeHandle()) return false;
    SceneObjectShared& shared = SceneObjects();
    shared.resizeLock = true;
    shared.selectedId = m_nId;
    DragTerms(Position().z, &m_fResizeRef[0], &m_fResizeRef[1]);
    m_fResizeDelta[0] = m_fResizeDelta[1] = 0;
    return true;
}

void CSceneObject::TakeResizeMovement(float current[2]) {
    current[0] = current[1] = 0;
    if (!g_pCameraManager || !m_Row.IsSet()) return;
    DragTerms(Position().z, &current[0], &current[1]);
    m_fResizeDelta[0] = current[0] - m_fResizeRef[0];
    m_fResizeDelta[1] = current[1] - m_fResizeRef[1];
}

void CSceneObject::ResizeStepApplied(const float current[2]) {
    m_fResizeDelta[0] = m_fResizeDelta[1] = 0;
    m_fResizeRef[0] = current[0];
    m_fResizeRef[1] = current[1];
}
