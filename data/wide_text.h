#pragma once
#include <cstddef>
#include <string>
#include <string_view>

// Zero-terminated UTF-16 texts as the records hold them, and the clean-up utilities the games share.

size_t WideLength(const char16_t* text);

// Copies at most capacity-1 units of `source` and always terminates `dest`.
void WideCopy(char16_t* dest, size_t capacity, const char16_t* source);

// Case-insensitive comparison: A-Z and the Latin-1 capitals fold to lower case, then units compare as
// unsigned numbers. Negative, zero or positive like strcmp.
int WideCompareNoCase(const char16_t* a, const char16_t* b);

char16_t WideToLower(char16_t c);

// Makes sure a fixed field is terminated within its width: a field without a zero unit gets one in its
// last unit; a terminated field is left byte for byte as it is.
template <typename Char, size_t N>
void TerminateField(Char (&field)[N]) {
    for (Char c : field) {
        if (c == 0) return;
    }
    field[N - 1] = 0;
}

// In place: drop ! ' , - . ? ¡ ¿ and the right single quotation mark.
void RemovePunctuation(char16_t* text);
// In place: drop , and ?.
void RemoveCommasAndQuestionMarks(char16_t* text);
// In place: drop every space.
void RemoveSpaces(char16_t* text);
// In place: cut spaces, tabs, carriage returns and line feeds from the end; the first unit is never cut.
void TrimTrailingWhitespace(char16_t* text);

// Conversions at the edges of the program (toolkit, files, tests).
std::u16string Utf8ToWide(std::string_view utf8);
std::string WideToUtf8(const char16_t* text);
