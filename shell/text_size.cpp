/*
 * Steps a text size by plain arithmetic, keeping no state, and writes a size into the current
 * list's rows.
 */
#include "shell/text_size.h"

#include "data/globals.h"
#include "data/list_record.h"

float IncreasedTextSize(float size) { return size < 1.0f ? size + 0.1f : size; }
float DecreasedTextSize(float size) { return size > 0.2f ? size - 0.1f : size; }

void SetAllWordScales(float size) {
    for (ListWordRow& row : g_ListRecords[g_Globals.GetCurrentListSlot()].words) row.scale = {size, size, size};
}
