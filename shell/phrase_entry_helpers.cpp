/*
 * Marks an entry's sounds as absent and tests numbers for absence.
 */
#include "shell/phrase_entry_helpers.h"

void ClearPhraseSoundIndexes(PhraseEntry& entry) {
    entry.nSound[0] = -1;
    entry.nSound[1] = -1;
}

bool IsNonEmptyValue(int value) { return value != 0 && value != -1; }
