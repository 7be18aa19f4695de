#pragma once
#include <string>
#include <vector>

#include "data/list_record.h"
#include "tools/lesson/vocabulary.h"

namespace lesson_tool {

// One initial list as written in its source: "name: ..." then one Spanish text of the vocabulary a line.
struct ListSource {
    std::u16string name;
    std::vector<int> entries;  // lesson entry indexes, in the order written
};

constexpr size_t kMinInitialListWords = 10;
constexpr size_t kMaxInitialListWords = 30;

bool ReadListSource(const std::string& path, const std::vector<VocabularyEntry>& vocabulary, ListSource& list,
                    std::vector<std::string>& errors);

// Where the camera of every scene screen stands when a list opens: x at a fraction 0.01 of the scene
// (2000 f - 1000), eye height 1.95, looking along +z.
constexpr float kViewX = -980.0f;
constexpr float kViewY = 1.95f;

// Lays the words out as a mind map in front of that view: the first word of every group of ten is a hub,
// the other nine circle it, and the hubs stand side by side, one view width apart, along x. Rows get the
// default scale and colours of a new list.
void LayOutList(const ListSource& list, ListRecord& record);

}  // namespace lesson_tool
