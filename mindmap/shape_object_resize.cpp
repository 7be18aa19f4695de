// A shape resized by a handle: its scale follows a quarter of the pointer's movement; a picture keeps its
// proportions and is resized across only.
#include <cmath>

#include "mindmap/shape_object.h"

namespace {
constexpr float kShapeResizeShare = 0.25f;  // of the movement, in scale units
}  // namespace

void CShapeObject::ApplyResize() {
    if (!m_Row.IsSet()) return;
    float current[2];
    TakeResizeMovement(current);
    if (m_fResizeDelta[0] == 0 && m_fResizeDelta[1] == 0) return;
    const bool corner = m_nResizeHandle >= 5 && m_nResizeHandle <= 8;
    const bool across = corner || m_nResizeHandle == 2 || m_nResizeHandle == 4;
    const bool upDown = (corner || m_nResizeHandle == 1 || m_nResizeHandle == 3) && m_nType != kSceneObjectPicture;
    const bool movedRight = current[0] > m_fResizeRef[0];
    const bool movedUp = current[1] > m_fResizeRef[1];
    Float3 scale = *m_Row.scale;
    if (across) {
        // The left edge (4) grows leftwards; the right edge and the corners grow rightwards.
        const bool grow = m_nResizeHandle == 4 ? !movedRight : movedRight;
        const float step = kShapeResizeShare * std::fabs(m_fResizeDelta[0]);
        const float x = scale.x + (grow ? step : -step);
        if (m_nType == kSceneObjectPicture && scale.x != 0) scale.y *= x / scale.x;
        scale.x = x;
    }
    if (upDown) {
        // The bottom edge (3) grows downwards; the top edge and the corners grow upwards.
        const bool grow = m_nResizeHandle == 3 ? !movedUp : movedUp;
        const float step = kShapeResizeShare * std::fabs(m_fResizeDelta[1]);
        scale.y += grow ? step : -step;
    }
    ResizeStepApplied(current);
    SetScale(0, scale.x, scale.y, scale.z, true);
}
