/*
 * Shows up to ten shapes in a row and lets one be dragged out of it. The slider value fixes the
 * first index, and Render and PickShape work on the same window of ten from there. PickShape
 * records the index and starting position, DragSelected moves that position on, and Render draws
 * the picked shape both there and in the row. One object serves both drawings, so its position and
 * scale are set afresh before each.
 */
#include "screens/object_list_panel.h"

#include <algorithm>

#include "mindmap/scene_object.h"
#include "mindmap/shape_object.h"
#include "rlib/camera_manager.h"
#include "screens/screen_canvas.h"

namespace {

constexpr float kStripDepth = 30.0f;
constexpr float kStripHeight = -8.65f;
constexpr float kStripGap = 1.0f;
constexpr float kStripScale = 0.12f;
constexpr float kDraggedScale = 0.18f;
constexpr float kStripDepthScale = 0.025f;

}  // namespace

CObjectListPanel::CObjectListPanel() = default;
CObjectListPanel::~CObjectListPanel() = default;

void CObjectListPanel::Init(const SliderDesc& desc) {
    CSlider::Init(desc);
    m_nSelected = -1;
    SetTint(255, 255, 255, 255);
    m_bVisible = 0;
}

void CObjectListPanel::AddShape(std::unique_ptr<CShapeObject> shape) {
    // A null shape is dropped, so the loops can dereference each entry without a check.
    if (shape) m_Shapes.push_back(std::move(shape));
}

bool CObjectListPanel::AddShape(const char16_t* meshName, const char16_t* pictureName) {
    auto row = std::make_unique<StripRow>();
    *row = StripRow{{0, 0, 0}, {0, 0, 0}, {kStripScale, kStripScale, kStripDepthScale}, 1, {0xFFFFFFFF, 0xFFFFFFFF}};
    auto shape = std::make_unique<CShapeObject>();
    // On failure the row and the shape are both still local and are freed here, leaving the lists
    // unchanged.
    if (!shape->Create(-1, SceneObjectRow::Of(*row), meshName, pictureName)) return false;
    shape->ShowText(true, 0);
    // Moving the pointer leaves the row at its heap address, so the shape's view of it stays
    // valid, also when the vector grows later.
    m_Rows.push_back(std::move(row));
    m_Shapes.push_back(std::move(shape));
    return true;
}

void CObjectListPanel::SetVisible(bool on) {
    m_bVisible = on ? 1 : 0;
    // Showing and hiding both drop the selection, so a drag doesn't outlast a change of
    // visibility.
    m_nSelected = -1;
}

int CObjectListPanel::GetFirstVisible() const {
    // With ten shapes or fewer the strip always starts at the first one.
    const int beyond = GetShapeCount() - kStripShapes;
    // With 25 shapes and the slider at 0.5, 15 * 0.5 = 7.5 is cut to 7; at 1.0 the strip starts at
    // 15 and shows the last ten.
    return beyond > 0 ? static_cast<int>(static_cast<float>(beyond) * m_fValue) : 0;
}

void CObjectListPanel::Render() {
    if (m_bVisible == 0) return;
    CSlider::Render();
    Canvas().FillBox(0.88f, m_rcTrack.left, 0.96f, m_rcTrack.right, 0xFFFFFF, 80);
    if (!g_pCameraManager) return;
    float x = 0, y = 0;
    g_pCameraManager->CursorToWorld(0.14f, 0.92f, &x, &y);
    const int first = GetFirstVisible();
    const int last = std::min(GetShapeCount(), first + kStripShapes);
    for (int i = first; i < last; ++i) {
        CShapeObject& shape = *m_Shapes[static_cast<size_t>(i)];
        // Every shape of the strip, the dragged one too, is drawn in the strip's tint.
        shape.SetColour(m_Tint[0], m_Tint[1], m_Tint[2], m_Tint[3], 0);
        // The dragged copy goes first, so that the row placement below is the one the shape keeps
        // after the frame.
        if (i == m_nSelected) {
            shape.SetPosition(m_fLastPos[0], m_fLastPos[1], m_fLastPos[2], false);
            shape.SetScaleAlways(0, kDraggedScale, kDraggedScale, kStripDepthScale, false);
            shape.SetSelected(true);
            shape.Render();
        }
        shape.SetPosition(x, kStripHeight, kStripDepth, false);
        shape.SetScaleAlways(0, kStripScale, kStripScale, kStripDepthScale, false);
        shape.SetSelected(false);
        shape.Render();
        gfx::Vec3 low, high;
        shape.GetBounds(0, &low, &high);
        // Shapes differ in width, so each starts where the last one ends plus the gap: a width of
        // 3 moves x on by 4.
        x += (high.x - low.x) + kStripGap;
    }
}

bool CObjectListPanel::PickShape() {
    // A shape already held stays the selected one until the selection is cleared.
    if (m_nSelected >= 0) return false;
    const int last = std::min(GetShapeCount(), GetFirstVisible() + kStripShapes);
    for (int i = GetFirstVisible(); i < last; ++i) {
        CShapeObject& shape = *m_Shapes[static_cast<size_t>(i)];
        shape.HandleMouse();
        if (!shape.PickTest(false)) continue;
        m_nSelected = i;
        shape.GetPosition(&m_fLastPos[0], &m_fLastPos[1], &m_fLastPos[2]);
        shape.BeginDrag();
        return true;
    }
    return false;
}

const char16_t* CObjectListPanel::GetSelectedName() const {
    if (m_nSelected < 0 || m_nSelected >= GetShapeCount()) return nullptr;
    return m_Shapes[static_cast<size_t>(m_nSelected)]->GetName0();
}

void CObjectListPanel::DragSelected() {
    if (m_nSelected < 0 || m_nSelected >= GetShapeCount()) return;
    CShapeObject& shape = *m_Shapes[static_cast<size_t>(m_nSelected)];
    SceneObjects().dragInProgress = true;
    // Render left the shape at its place in the row, so the drag position must be put back before
    // the mouse movement is applied.
    shape.SetPosition(m_fLastPos[0], m_fLastPos[1], m_fLastPos[2], false);
    shape.DragInViewPlane();
    shape.GetPosition(&m_fLastPos[0], &m_fLastPos[1], &m_fLastPos[2]);
}
