#pragma once
#include "data/record_types.h"
#include "tools/lesson/word_label_measure.h"

namespace lesson_tool {

// A word's two sides: 0 the foreign text, 1 the English text hanging below it.
struct WordExtent {
    SideExtent side[2];
};

// A rectangle in fractions of the view, x to the right and y downward.
struct ViewRect {
    float left = 0, top = 0, right = 0, bottom = 0;
    bool Overlaps(const ViewRect& o) const { return left < o.right && o.left < right && top < o.bottom && o.top < bottom; }
    bool Inside(float margin) const {
        return left >= margin && top >= margin && right <= 1 - margin && bottom <= 1 - margin;
    }
};

// Where a word at `position` lands in the reset view of the given aspect, as the program places it: each
// side's box centred on its anchor, the English side 1.1 foreign box heights lower, each label centred on
// its anchor raised by a quarter of its box height and hanging down from there.
struct WordInView {
    ViewRect label[2];
    ViewRect box[2];
};
WordInView PlaceInView(const WordExtent& word, const Float3& position, float aspect);

}  // namespace lesson_tool
