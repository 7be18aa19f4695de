#pragma once
#include <cstdint>

#include "data/record_types.h"

// The leading fields of the record row a scene object keeps its position, scale and colours in: a list's
// word or model row, or a row of another owner laid out the same way. The object edits the row in place.
struct SceneObjectRow {
    Float3* position = nullptr;
    Float3* alternatePosition = nullptr;
    Float3* scale = nullptr;
    uint8_t* used = nullptr;
    ArgbColour* colour = nullptr;  // two: side 0 and side 1

    template <typename Row>
    static SceneObjectRow Of(Row& row) {
        return {&row.position, &row.alternatePosition, &row.scale, &row.bUsed, row.colour};
    }
    bool IsSet() const { return position != nullptr; }
};
