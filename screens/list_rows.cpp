/*
 * Checks names against the width of a model row and recolours one side of the current list's
 * words.
 */
#include "screens/list_rows.h"

#include "data/globals.h"
#include "data/lesson_data.h"
#include "data/list_record.h"
#include "data/options_data.h"
#include "data/wide_text.h"
#include "mindmap/object_manager.h"

namespace {

ListRecord& CurrentList() { return g_ListRecords[g_Globals.GetCurrentListSlot()]; }

}  // namespace

// A name exactly as long as the width is refused, and so is null.
bool FitsModelRow(const char16_t* name) { return name && WideLength(name) < kModelNameWidth; }

void SetSideColour(int side, ArgbColour colour) {
    if (side != 0 && side != 1) return;
    ListRecord& list = CurrentList();
    list.newWordColour[side] = colour;
    for (ListWordRow& row : list.words) {
        if (row.bUsed == 1) row.colour[side] = colour;
    }
}
