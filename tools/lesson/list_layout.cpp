/*
 * Turns a list source into a list record in two steps. ReadListSource checks the name and looks
 * the words up in the vocabulary, keeping lesson entry indexes; LayOutList then gives those
 * entries positions in groups of ten and writes the rows. The order of the entries in the source
 * decides which words become hubs.
 */
#include "tools/lesson/list_layout.h"

#include <cmath>
#include <map>

#include "tools/lesson/text_source.h"

namespace lesson_tool {
namespace {

constexpr size_t kGroupSize = 10;
constexpr float kDepth = 30.0f;        // distance from the eye
constexpr float kGroupPitch = 34.0f;   // one hub to the next along x
// Neighbouring hubs are 34 apart and a circle reaches 12 to each side, which leaves 10 between two
// groups.
constexpr float kRadiusX = 12.0f;
constexpr float kRadiusY = 7.0f;

}  // namespace

bool ReadListSource(const std::string& path, const std::vector<VocabularyEntry>& vocabulary, ListSource& list,
                    std::vector<std::string>& errors) {
    // errors may already hold messages from other files; comparing the size makes the result speak
    // for this file alone.
    const size_t errorsBefore = errors.size();
    std::vector<SourceLine> lines;
    std::string error;
    if (!ReadSourceLines(path, lines, error)) {
        errors.push_back(error);
        return false;
    }
    // emplace keeps the first index when two entries have the same text.
    std::map<std::u16string, int> index;
    for (size_t i = 0; i < vocabulary.size(); ++i) index.emplace(vocabulary[i].foreign, int(i));

    list = ListSource{};
    bool named = false;
    for (const SourceLine& line : lines) {
        if (!named) {
            // A bad name ends the reading, whereas a bad word line below is reported and passed
            // over, so one run can show several.
            if (line.text.rfind("name: ", 0) != 0 || !DecodeRecordText(line.text.substr(6), list.name) ||
                list.name.empty() || list.name.size() > size_t(kEnglishTextWidth - 1)) {
                errors.push_back(Where(line) + ": expected \"name: \" and the list's name");
                return false;
            }
            named = true;
            continue;
        }
        std::u16string text;
        if (!DecodeRecordText(line.text, text)) {
            errors.push_back(Where(line) + ": a character outside U+0020..U+00FE");
            continue;
        }
        const auto found = index.find(text);
        if (found == index.end()) {
            errors.push_back(Where(line) + ": not in the vocabulary");
            continue;
        }
        for (int e : list.entries) {
            if (e == found->second) errors.push_back(Where(line) + ": listed twice");
        }
        list.entries.push_back(found->second);
    }
    if (!named) errors.push_back(path + ": empty list source");
    if (named && (list.entries.size() < kMinInitialListWords || list.entries.size() > kMaxInitialListWords)) {
        errors.push_back(path + ": a list holds 10 to 30 words");
    }
    return errors.size() == errorsBefore;
}

void LayOutList(const ListSource& list, ListRecord& record) {
    InitNewListRecord(record);
    const size_t count = std::min(list.entries.size(), size_t(kMaxListWords));
    for (size_t i = 0; i < count; ++i) {
        // Of 25 words, i = 13 is member 3 of group 1: its hub is at x -946, its angle 80 degrees,
        // its place about x -934.2, y 3.2.
        const size_t group = i / kGroupSize, member = i % kGroupSize;
        // The last group may be short: 25 words leave it 5, a hub and four members 90 degrees
        // apart.
        const size_t groupSize = std::min(kGroupSize, count - group * kGroupSize);
        const float hubX = kViewX + kGroupPitch * float(group);
        Float3 position{hubX, kViewY, kDepth};
        // A group of one word has only its hub, so the division by groupSize - 1 never meets 0.
        if (member > 0) {
            // Members spread evenly round the hub, starting at the top.
            const float angle = 6.2831853f * float(member - 1) / float(groupSize - 1);
            position.x = hubX + kRadiusX * std::sin(angle);
            position.y = kViewY + kRadiusY * std::cos(angle);
        }
        ListWordRow& row = record.words[i];
        row.position = position;
        row.alternatePosition = position;
        row.scale = {kDefaultWordScale, kDefaultWordScale, kDefaultWordScale};
        row.bUsed = 1;
        row.colour[0] = record.newWordColour[0];
        row.colour[1] = record.newWordColour[1];
        row.nEntry = list.entries[i];
    }
    record.nWordCount = int32_t(count);
}

}  // namespace lesson_tool
