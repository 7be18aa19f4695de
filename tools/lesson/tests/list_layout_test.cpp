// The layout of the initial lists, checked through the program's own camera: every word's labels and its
// letter boxes inside the view every scene screen opens with, no label over another, at both view sizes.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "rlib/camera_manager.h"
#include "tools/lesson/list_layout.h"
#include "tools/letter_meshes/glyph_extruder.h"

namespace {

using lesson_tool::ViewRect;
using lesson_tool::ViewSize;

// Entries as long as the shipped lists' run (a few phrases among words), then the longest phrases of the
// lesson, which no shipped list has many of.
const lesson_tool::VocabularyEntry kWords[] = {
    {u"el miércoles", u"Wednesday", ""},      {u"la mariposa", u"the butterfly", ""},
    {u"¿Qué tal?", u"How are you?", ""},      {u"el ratón", u"the mouse", ""},
    {u"buenas noches", u"good night", ""},    {u"septiembre", u"September", ""},
    {u"el pasaporte", u"the passport", ""},   {u"el abuelo", u"the grandfather", ""},
    {u"la cocina", u"the kitchen", ""},       {u"el sol", u"the sun", ""},
    {u"veinticinco", u"twenty-five", ""},     {u"la rodilla", u"the knee", ""},
    {u"el jueves", u"Thursday", ""},          {u"hasta mañana", u"see you tomorrow", ""},
    {u"la jirafa", u"the giraffe", ""},       {u"el dormitorio", u"the bedroom", ""},
    {u"la tía", u"the aunt", ""},             {u"diciembre", u"December", ""},
    {u"el aeropuerto", u"the airport", ""},   {u"la lluvia", u"the rain", ""},
    {u"el hombro", u"the shoulder", ""},      {u"el domingo", u"Sunday", ""},
    {u"anaranjado", u"orange", ""},           {u"de nada", u"you're welcome", ""},
    {u"el elefante", u"the elephant", ""},    {u"uno", u"one", ""},
    {u"¿Cómo te llamas?", u"What is your name?", ""}, {u"Estoy bien, gracias.", u"I'm fine, thanks.", ""},
    {u"Hace mucho calor.", u"It is very hot.", ""}, {u"¿Dónde está el baño?", u"Where is the bathroom?", ""},
};

class ListLayoutTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        std::string error;
        auto extruder = letter_meshes::GlyphExtruder::Open(TAVELION_VERA_FONT, &error);
        ASSERT_TRUE(extruder) << error;
        std::map<char16_t, mesh::Bounds> letters;
        for (const auto& entry : kWords) {
            for (const std::u16string* text : {&entry.foreign, &entry.english}) {
                for (char16_t c : *text) {
                    if (c == u' ' || letters.count(c)) continue;
                    if (auto glyph = extruder->Extrude(c, &error)) letters[c] = mesh::ComputeBounds(*glyph);
                }
            }
        }
        if (auto a = extruder->Extrude(u'A', &error)) letters[u'A'] = mesh::ComputeBounds(*a);
        measure = lesson_tool::WordLabelMeasure::Open(TAVELION_VERA_FONT, std::move(letters), &error).release();
        ASSERT_TRUE(measure) << error;
    }
    static void TearDownTestSuite() {
        delete measure;
        measure = nullptr;
    }

    static void Make(size_t count, lesson_tool::ListSource& list, std::vector<lesson_tool::WordExtent>& words) {
        list = {u"L", {}};
        words.clear();
        for (size_t i = 0; i < count; ++i) {
            list.entries.push_back(int(100 + i));
            words.push_back(lesson_tool::MeasureWord(*measure, kWords[i]));
        }
    }

    static inline lesson_tool::WordLabelMeasure* measure = nullptr;
};

// The camera as every scene screen resets it, on a view of the given size.
struct ResetCamera {
    explicit ResetCamera(ViewSize view) {
        host.back_buffer = host.viewport = host.client = {view.width, view.height};
        camera.SetHost(&host);
        camera.InitCamera(0.5f, 3.95f, 1.0f);
        camera.SetPanLimits(1, 0, 0);
        camera.BackToSavedView(0.01f);
        camera.FrameMove();
    }
    CameraHostValues host;
    CCameraManager camera;
};

TEST_F(ListLayoutTest, EveryWordOfEveryListSizeIsInsideBothViewsWithLabelsApart) {
    const ViewSize views[] = {lesson_tool::kDefaultView, lesson_tool::kSmallScreenView};
    for (size_t count : {10u, 14u, 18u, 22u, 26u}) {
        lesson_tool::ListSource list;
        std::vector<lesson_tool::WordExtent> words;
        Make(count, list, words);
        auto record = std::make_unique<ListRecord>();
        std::string error;
        if (!lesson_tool::LayOutList(list, words, lesson_tool::ShippedListViews(), *record, error)) {
            ADD_FAILURE() << count << " words: " << error;
            continue;
        }

        ASSERT_EQ(record->nWordCount, int(count));
        EXPECT_EQ(record->bUsed, 1);
        EXPECT_EQ(record->nModelCount, 0);
        EXPECT_EQ(record->words[count].bUsed, 0);
        for (size_t i = 0; i < count; ++i) {
            const ListWordRow& row = record->words[i];
            EXPECT_EQ(row.bUsed, 1);
            EXPECT_EQ(row.nEntry, int(100 + i));
            EXPECT_FLOAT_EQ(row.scale.x, kDefaultWordScale);  // the labels' size is the default text size
            EXPECT_EQ(row.colour[0], kNewListColour0);
            EXPECT_EQ(row.colour[1], kNewListColour1);
            EXPECT_FLOAT_EQ(row.alternatePosition.y, row.position.y);
            EXPECT_GE(row.position.x, -1000.0f);  // where the scene begins
            EXPECT_GT(row.position.z, 10.0f);     // beyond the camera's look-at point
        }

        for (const ViewSize& view : views) {
            ResetCamera reset(view);
            const std::string where = std::to_string(count) + " words, view " + std::to_string(view.width) + "x" +
                                      std::to_string(view.height) + ", word ";
            std::vector<ViewRect> labels;
            for (size_t i = 0; i < count; ++i) {
                const Float3 p = record->words[i].position;
                float anchorY = p.y;
                for (int s = 0; s < 2; ++s) {
                    const lesson_tool::SideExtent& e = words[i].side[s];
                    // The label as the word draws it: centred on its anchor raised a quarter box height.
                    gfx::Vec3 point{p.x, anchorY + 0.25f * e.BoxHeight(), p.z};
                    ASSERT_TRUE(reset.camera.WorldToScreen(&point)) << where << i << " side " << s;
                    const ViewRect label{point.x - e.labelWidth / 2, point.y, point.x + e.labelWidth / 2,
                                         point.y + e.labelHeight};
                    EXPECT_TRUE(label.Inside(0)) << where << i << " side " << s;
                    for (size_t j = 0; j < labels.size(); ++j) {
                        EXPECT_FALSE(label.Overlaps(labels[j])) << where << i << " side " << s << " and label " << j;
                    }
                    labels.push_back(label);
                    // The letter box, centred on its anchor, wholly inside the view volume.
                    const gfx::Vec3 low{p.x + e.boxMinX - e.BoxWidth() / 2, anchorY + e.boxMinY - e.BoxHeight() / 2,
                                        p.z - 0.1f};
                    const gfx::Vec3 high{p.x + e.boxMaxX - e.BoxWidth() / 2, anchorY + e.boxMaxY - e.BoxHeight() / 2,
                                         p.z + 0.1f};
                    EXPECT_EQ(reset.camera.CullTest(reset.camera.GetFrustum(), 0, low, &low, &high), 2)
                        << where << i << " side " << s;
                    anchorY -= 1.1f * e.BoxHeight();
                }
            }
        }
    }
}

TEST_F(ListLayoutTest, AListThatNoViewHoldsAtTheDefaultSizeIsRefused) {
    lesson_tool::ListSource list{u"L", {}};
    std::vector<lesson_tool::WordExtent> words;
    for (int i = 0; i < 30; ++i) {
        list.entries.push_back(i);
        words.push_back(lesson_tool::MeasureWord(*measure, {u"¿Dónde está el baño?", u"Where is the bathroom?", ""}));
    }
    auto record = std::make_unique<ListRecord>();
    std::string error;
    EXPECT_FALSE(lesson_tool::LayOutList(list, words, lesson_tool::ShippedListViews(), *record, error));
    EXPECT_NE(error.find("split the list"), std::string::npos) << error;
    EXPECT_EQ(record->nWordCount, 0);
}

TEST_F(ListLayoutTest, LabelsMeasureAsTheProgramDrawsThemAtTheDefaultSize) {
    // The atlas face has a 32-pixel em (24 points at 96 dpi) and a cell of 32 to 40 pixels, drawn at
    // 0.175 x 2.9 x the word's scale of a 256-pixel page.
    const float perPixel = 0.175f * 2.9f * kDefaultWordScale / 256;
    const lesson_tool::SideExtent a = measure->Measure(u"la jirafa", kDefaultWordScale);
    const lesson_tool::SideExtent b = measure->Measure(u"la jirafa la jirafa", kDefaultWordScale);
    EXPECT_GE(a.labelHeight, 32 * perPixel);
    EXPECT_LE(a.labelHeight, 40 * perPixel);
    EXPECT_GT(b.labelWidth, 2 * a.labelWidth);  // and the space between
    EXPECT_NEAR(measure->Measure(u"la jirafa", 2 * kDefaultWordScale).labelWidth, 2 * a.labelWidth, 1e-5f);
    // The j hangs below the line and the l rises above it; the box runs along the letters, the space
    // included.
    EXPECT_LT(a.boxMinY, -0.1f);
    EXPECT_GT(a.boxMaxY, 0.6f);
    EXPECT_GT(b.BoxWidth(), 2 * a.BoxWidth());
}

}  // namespace
