#include "tools/lesson/word_in_view.h"

#include "tools/lesson/reset_view.h"

namespace lesson_tool {
namespace {

constexpr float kEnglishDrop = 1.1f;     // foreign box heights from the foreign anchor to the English one
constexpr float kLabelRaise = 0.25f;     // box heights from a side's anchor up to its label's top
constexpr float kLetterHalfDepth = 0.1f;  // the letters' box reaches this far toward the eye

// View fractions of world points at one depth in front of the reset camera.
struct Projection {
    float aspect, viewHeight;
    float X(float x) const { return 0.5f + (x - kViewX) / (aspect * viewHeight); }
    float Y(float y) const { return 0.5f - (y - kViewY) / viewHeight; }
};

}  // namespace

WordInView PlaceInView(const WordExtent& word, const Float3& position, float aspect) {
    const Projection labels{aspect, 2 * kHalfOpeningTangent * position.z};
    // The box's near face projects a little larger than its middle.
    const Projection boxes{aspect, 2 * kHalfOpeningTangent * (position.z - kLetterHalfDepth)};
    WordInView v;
    float anchorY = position.y;
    for (int s = 0; s < 2; ++s) {
        const SideExtent& e = word.side[s];
        const float top = labels.Y(anchorY + kLabelRaise * e.BoxHeight());
        const float centre = labels.X(position.x);
        v.label[s] = {centre - e.labelWidth / 2, top, centre + e.labelWidth / 2, top + e.labelHeight};
        const float left = position.x + e.boxMinX - e.BoxWidth() / 2, right = position.x + e.boxMaxX - e.BoxWidth() / 2;
        const float low = anchorY + e.boxMinY - e.BoxHeight() / 2, high = anchorY + e.boxMaxY - e.BoxHeight() / 2;
        v.box[s] = {boxes.X(left), boxes.Y(high), boxes.X(right), boxes.Y(low)};
        if (s == 0) anchorY -= kEnglishDrop * e.BoxHeight();
    }
    return v;
}

}  // namespace lesson_tool
