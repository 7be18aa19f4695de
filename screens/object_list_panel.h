#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "data/record_types.h"
#include "screens/slider.h"

class CShapeObject;

// A scrolling strip of up to ten 3D shapes along the bottom of the view with its own slider; a shape is
// picked with the mouse and dragged out of the strip.
class CObjectListPanel : public CSlider {
public:
    static constexpr int kStripShapes = 10;

    CObjectListPanel();
    ~CObjectListPanel();
    CObjectListPanel(const CObjectListPanel&) = delete;
    CObjectListPanel& operator=(const CObjectListPanel&) = delete;

    void Init(const SliderDesc& desc);
    // The panel owns the shapes it is given.
    void AddShape(std::unique_ptr<CShapeObject> shape);
    // A shape of a model (and a gallery picture, or none) made for the strip, placed and coloured in a row
    // the panel keeps; false when the model cannot be loaded.
    bool AddShape(const char16_t* meshName, const char16_t* pictureName);
    int GetShapeCount() const { return static_cast<int>(m_Shapes.size()); }
    void SetSecondRect(const ScreenRect& rect) { m_rcSecond = rect; }
    void SetVisible(bool on);
    bool IsVisible() const { return m_bVisible != 0; }
    void Render();
    // The first shape the strip shows: the slider's share of the shapes beyond ten, never before the first.
    int GetFirstVisible() const;
    void SetTint(uint8_t r, uint8_t g, uint8_t b, uint8_t a) { m_Tint[0] = r; m_Tint[1] = g; m_Tint[2] = b; m_Tint[3] = a; }
    const uint8_t* GetTint() const { return m_Tint; }
    // Picks the first shown shape under the mouse while nothing is selected; true when one was picked.
    bool PickShape();
    int GetSelected() const { return m_nSelected; }
    const char16_t* GetSelectedName() const;
    void ClearSelection() { m_nSelected = -1; }
    void DragSelected();
    // Where the selected shape was dragged to (x, y, z).
    const float* GetDraggedPosition() const { return m_fLastPos; }

private:
    // Where a strip shape keeps its placement, laid out as the head of a list row.
    struct StripRow {
        Float3 position;
        Float3 alternatePosition;
        Float3 scale;
        uint8_t bUsed;
        ArgbColour colour[2];
    };

    uint8_t m_bVisible = 0;
    ScreenRect m_rcSecond;
    std::vector<std::unique_ptr<StripRow>> m_Rows;  // before the shapes: they point into the rows
    std::vector<std::unique_ptr<CShapeObject>> m_Shapes;
    int m_nSelected = -1;
    uint8_t m_Tint[4] = {255, 255, 255, 255};
    float m_fLastPos[3] = {0, 0, 0};
};
