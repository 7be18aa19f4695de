#include "tools/lesson/list_layout.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "tools/lesson/text_source.h"

namespace lesson_tool {
namespace {

constexpr float kEdgeMargin = 0.03f;   // view fractions kept clear at the edges
constexpr float kBottomLimit = 0.87f;  // the list editor's picture strip starts at 0.88
constexpr float kPairGap = 0.005f;     // view heights between a word's foreign label and its English one
constexpr float kRowGap = 0.012f;      // view heights between one word's English label and the next word's
constexpr float kColumnGap = 0.025f;   // view widths between the labels of neighbouring columns
constexpr float kSceneLeft = -1000.0f;  // the scene runs along x from -1000 to 1000

// The English label hangs 1.1 foreign box heights below the foreign one, a world distance, while labels
// are a share of the view: so each word stands at the depth where its two labels lie kPairGap apart.
float PairDepth(const WordExtent& word) {
    const SideExtent& foreign = word.side[0];
    const SideExtent& english = word.side[1];
    const float drop = 1.35f * foreign.BoxHeight() - 0.25f * english.BoxHeight();  // label top to label top
    const float depth = drop / (2 * kHalfOpeningTangent * (foreign.labelHeight + kPairGap));
    return std::clamp(std::isfinite(depth) ? depth : kFarthestWordDepth, kNearestWordDepth, kFarthestWordDepth);
}

struct Span {
    float low = 1e9f, high = -1e9f;
    void Add(float a, float b) {
        low = std::min(low, a);
        high = std::max(high, b);
    }
};

// One word's reach from its anchor at one aspect, in view fractions: up and down for its labels alone
// and with its boxes, left and right for both.
struct Reach {
    Span labels, all, across;
};

Reach ReachOf(const WordExtent& word, float aspect, float depth) {
    const WordInView v = PlaceInView(word, {kViewX, kViewY, depth}, aspect);
    Reach r;
    for (int s = 0; s < 2; ++s) {
        r.labels.Add(v.label[s].top - 0.5f, v.label[s].bottom - 0.5f);
        for (const ViewRect& rect : {v.label[s], v.box[s]}) {
            r.all.Add(rect.top - 0.5f, rect.bottom - 0.5f);
            r.across.Add(rect.left - 0.5f, rect.right - 0.5f);
        }
    }
    return r;
}

// How far a word's boxes reach left of its position, in world units.
float LeftOfPosition(const WordExtent& word) {
    float left = 0;
    for (const SideExtent& e : word.side) left = std::min(left, e.boxMinX - e.BoxWidth() / 2);
    return left;
}

struct Grid {
    size_t rows = 0;
    std::vector<Float3> positions;
    float heightUsed = 0, widthUsed = 0;  // fractions of the room there is
};

// The grid of `rows` rows, or none when it does not fit every view. Anchors are placed in view fractions
// and turned into world points at each word's own depth. The scene ends at x -1000, just left of the
// camera: a word left of the view's centre is brought nearer, where the same place in the view is less
// far left in the scene, until its boxes start inside it; that parts its labels further and may take
// the rows apart, so the grid is placed again until no word moves.
bool PlaceGrid(const std::vector<WordExtent>& words, const std::vector<ViewSize>& views, size_t rows, Grid& grid) {
    const size_t n = words.size(), columns = (n + rows - 1) / rows;
    float widestAspect = 0;
    for (const ViewSize& v : views) widestAspect = std::max(widestAspect, v.Aspect());
    const float room = kBottomLimit - kEdgeMargin;

    // Columns: apart by their widest labels at the widest view, where they come closest. Offsets are in
    // view heights, which stay the same share of the view at every aspect.
    std::vector<float> widths(columns, 0.0f);
    for (size_t i = 0; i < n; ++i) {
        for (const SideExtent& side : words[i].side) widths[i / rows] = std::max(widths[i / rows], side.labelWidth);
    }
    std::vector<float> offsets(columns, 0.0f);
    for (size_t c = 1; c < columns; ++c) {
        offsets[c] = offsets[c - 1] + widestAspect * ((widths[c - 1] + widths[c]) / 2 + kColumnGap);
    }

    std::vector<float> depths;
    for (const WordExtent& word : words) depths.push_back(PairDepth(word));
    for (int pass = 0;; ++pass) {
        // Rows: one pitch for all, so that the rows line up across the columns.
        Span labels, all;
        for (size_t i = 0; i < n; ++i) {
            const Reach r = ReachOf(words[i], views.front().Aspect(), depths[i]);
            labels.Add(r.labels.low, r.labels.high);
            all.Add(r.all.low, r.all.high);
        }
        const float pitch = labels.high - labels.low + kRowGap;
        const float height = float(rows - 1) * pitch + all.high - all.low;
        if (height > room) return false;
        const float firstAnchor = kEdgeMargin + (room - height) / 2 - all.low;

        // Where the first column may stand in every view, in view heights from the view's centre.
        float lowFirst = -1e9f, highFirst = 1e9f, used = 0;
        for (const ViewSize& view : views) {
            const float a = view.Aspect();
            Span across;
            for (size_t i = 0; i < n; ++i) {
                const Span r = ReachOf(words[i], a, depths[i]).across;
                const float at = offsets[i / rows];
                lowFirst = std::max(lowFirst, a * (kEdgeMargin - 0.5f - r.low) - at);
                highFirst = std::min(highFirst, a * (0.5f - kEdgeMargin - r.high) - at);
                across.Add(at / a + r.low, at / a + r.high);
            }
            used = std::max(used, (across.high - across.low) / (1 - 2 * kEdgeMargin));
        }
        if (lowFirst > highFirst) return false;
        const float first = (lowFirst + highFirst) / 2;

        bool moved = false;
        for (size_t i = 0; i < n; ++i) {
            const float u = first + offsets[i / rows];
            if (u >= 0) continue;
            const float nearest = (kViewX - kSceneLeft + LeftOfPosition(words[i])) / (-u * 2 * kHalfOpeningTangent);
            if (nearest < depths[i]) {
                if (nearest < kNearestWordDepth) return false;
                depths[i] = nearest;
                moved = true;
            }
        }
        if (moved && pass < 8) continue;
        if (moved) return false;

        grid.rows = rows;
        grid.heightUsed = height / room;
        grid.widthUsed = used;
        grid.positions.clear();
        for (size_t i = 0; i < n; ++i) {
            const float viewHeight = 2 * kHalfOpeningTangent * depths[i];
            const float anchor = firstAnchor + float(i % rows) * pitch;
            grid.positions.push_back({kViewX + (first + offsets[i / rows]) * viewHeight,
                                      kViewY - (anchor - 0.5f) * viewHeight, depths[i]});
        }
        return true;
    }
}

// Every label and box inside every view, no label over another's.
bool FitsEveryView(const std::vector<WordExtent>& words, const std::vector<Float3>& positions,
                   const std::vector<ViewSize>& views, std::string& error) {
    for (const ViewSize& view : views) {
        std::vector<WordInView> placed;
        for (size_t i = 0; i < words.size(); ++i) placed.push_back(PlaceInView(words[i], positions[i], view.Aspect()));
        for (size_t i = 0; i < placed.size(); ++i) {
            for (int s = 0; s < 2; ++s) {
                if (!placed[i].label[s].Inside(0) || !placed[i].box[s].Inside(0)) {
                    error = "word " + std::to_string(i + 1) + " leaves the view";
                    return false;
                }
                if (s == 1 && placed[i].label[1].Overlaps(placed[i].label[0])) {
                    error = "the labels of word " + std::to_string(i + 1) + " overlap";
                    return false;
                }
                for (size_t j = 0; j < i; ++j) {
                    for (const ViewRect& other : placed[j].label) {
                        if (placed[i].label[s].Overlaps(other)) {
                            error = "words " + std::to_string(j + 1) + " and " + std::to_string(i + 1) + " overlap";
                            return false;
                        }
                    }
                }
            }
        }
    }
    return true;
}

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

WordExtent MeasureWord(const WordLabelMeasure& measure, const VocabularyEntry& entry) {
    return {{measure.Measure(entry.foreign, kDefaultWordScale), measure.Measure(entry.english, kDefaultWordScale)}};
}

const std::vector<ViewSize>& ShippedListViews() {
    static const std::vector<ViewSize> views{kDefaultView, kSmallScreenView};
    return views;
}

bool LayOutList(const ListSource& list, const std::vector<WordExtent>& words, const std::vector<ViewSize>& views,
                ListRecord& record, std::string& error) {
    InitNewListRecord(record);
    const size_t count = list.entries.size();
    if (words.size() != count || count == 0 || count > size_t(kMaxListWords) || views.empty()) {
        error = "no words to lay out";
        return false;
    }
    // Of the grids that fit, the one that fills the room most evenly in both directions.
    Grid best, grid;
    std::string why;
    for (size_t rows = 1; rows <= count; ++rows) {
        if (!PlaceGrid(words, views, rows, grid) || !FitsEveryView(words, grid.positions, views, why)) continue;
        if (best.positions.empty() ||
            std::fabs(grid.heightUsed - grid.widthUsed) < std::fabs(best.heightUsed - best.widthUsed)) {
            best = grid;
        }
    }
    if (best.positions.empty()) {
        error = "the words do not fit one view at the default text size: split the list";
        return false;
    }
    for (size_t i = 0; i < count; ++i) {
        ListWordRow& row = record.words[i];
        row.position = best.positions[i];
        row.alternatePosition = best.positions[i];
        row.scale = {kDefaultWordScale, kDefaultWordScale, kDefaultWordScale};
        row.bUsed = 1;
        row.colour[0] = record.newWordColour[0];
        row.colour[1] = record.newWordColour[1];
        row.nEntry = list.entries[i];
    }
    record.nWordCount = int32_t(count);
    return true;
}

}  // namespace lesson_tool
