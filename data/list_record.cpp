/*
 * Makes a slot a new list by zeroing it whole, so nothing of an earlier list remains, then setting
 * the non-zero defaults.
 */
#include "data/list_record.h"

#include <cstring>

void InitNewListRecord(ListRecord& record) {
    std::memset(&record, 0, sizeof(record));
    record.newWordColour[0] = kNewListColour0;
    record.newWordColour[1] = kNewListColour1;
    for (ListWordRow& row : record.words) {
        row.colour[0] = kNewListColour0;
        row.colour[1] = kNewListColour1;
    }
    // The second colour stays zero here, unlike the words.
    for (ListModelRow& row : record.models) row.colour[0] = kNewListColour0;
    record.bUsed = 1;
}
