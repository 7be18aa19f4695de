#pragma once
#include <cstdint>

// The help book's context ids and the help topic kinds that open them. Topics without a row open the
// book's contents. The table is header-only so that the help-book tool checks its pages against the very
// ids the program asks for.
struct HelpContextRow {
    int32_t topic;
    int32_t context;
};

inline constexpr HelpContextRow kHelpContextRows[] = {
    {1, 90},   {20, 90},  {3, 100},  {4, 160},  {5, 110},  {6, 120},  {7, 125},  {8, 123},
    {12, 124}, {14, 150}, {15, 140}, {16, 130}, {17, 20},  {19, 10},  {21, 122}, {22, 126},
};

// Every context id the book must hold a page for, once each.
inline constexpr int32_t kHelpContexts[] = {10, 20, 90, 100, 110, 120, 122, 123, 124, 125, 126, 130, 140, 150, 160};

// The context a help topic kind opens, or 0 for the contents.
constexpr int32_t HelpContextForTopic(int32_t topic) {
    for (const HelpContextRow& row : kHelpContextRows) {
        if (row.topic == topic) return row.context;
    }
    return 0;
}
