// A word resized across by a handle: its scale steps by a tenth each time the pointer has moved a twelfth
// of the box's width.
#include <cmath>

#include "mindmap/word_object.h"

namespace {
constexpr float kWordResizeStep = 0.1f;
constexpr float kWordResizeTravel = 1.0f / 12;  // of the side's box width
}  // namespace

void CWordObject::ApplyResize() {
    if (!m_Row.IsSet()) return;
    const int side = m_bSelected[0] ? 0 : 1;
    float current[2];
    TakeResizeMovement(current);
    gfx::Vec3 min, max;
    GetBounds(side, &min, &max);
    if (!(std::fabs(m_fResizeDelta[0]) > (max.x - min.x) * kWordResizeTravel)) return;
    const bool movedRight = current[0] > m_fResizeRef[0];
    // Pulling the right edge right or the left edge left makes the word larger.
    const bool grow = (m_nResizeHandle == 2 && movedRight) || (m_nResizeHandle == 4 && !movedRight);
    ResizeStepApplied(current);
    const Float3 scale = *m_Row.scale;
    const float x = scale.x + (grow ? kWordResizeStep : -kWordResizeStep);
    SetScale(0, x, scale.y, scale.z, true);
    if (m_pMesh[1]) SetScale(1, x, scale.y, scale.z, true);
}
