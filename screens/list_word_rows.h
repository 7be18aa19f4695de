#pragma once

// Puts a lesson entry into the first free word row of the current list, with the list's colours for new
// words and the text size as its scale; the row number, or -1 when the list holds 50 words (or the entry is
// no lesson entry). The row keeps the position it held; the caller places it.
int AddWordToCurrentList(int entry);
