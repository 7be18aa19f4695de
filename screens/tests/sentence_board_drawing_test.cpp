// The sentence board drawn with the shipped lesson's letter meshes on the headless device: a word's measured
// width ends where its drawn letters end, the words of a row stand apart on the screen, and words in a box
// stand out from it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "data/wide_text.h"
#include "screens/sentence_builder.h"
#include "screens/tests/shipped_letters_fixture.h"

namespace {

using namespace shipped_letters;
using SentenceBoardDrawingTest = ShippedLettersTest;

TEST_F(SentenceBoardDrawingTest, AWordsMeasuredWidthEndsWhereItsDrawnLettersEnd) {
    // Capitals, accents, narrow and wide letters, letters reaching left of their place and long words.
    const char16_t* words[] = {u"Colombia", u"levantarse", u"familia", u"illi",    u"mamá",  u"WWW",
                               u"Él",       u"Jugó",       u"año",     u"pequeño", u"TAJO", u"a"};
    const float x0 = g_pCameraManager->GetLookAt()->x - 4.0f;
    for (const char16_t* word : words) {
        SCOPED_TRACE(WideToUtf8(word));
        CText3DManager& text = *g_pText3DManager;
        text.SetText(kLine, word);
        text.SetPosition(kLine, x0, 0.0f, kBoardDepth);
        const float width = text.GetLineWidth(kLine);
        const std::vector<gfx::Color> pixels = DrawFrame([&] { text.DrawLine(kLine); });
        int right = -1;
        for (int y = 0; y < kHeight; ++y) {
            for (int x = 0; x < kWidth; ++x) {
                if (IsLetter(pixels, x, y) && x > right) right = x;
            }
        }
        ASSERT_GE(right, 0) << "nothing drawn";
        // The letters' front faces stand 0.2 nearer than the line and so reach a little further out.
        const float back = Column({x0 + width, 0.0f, kBoardDepth});
        const float front = Column({x0 + width, 0.0f, kBoardDepth - 0.2f});
        EXPECT_GE(static_cast<float>(right) + 1.5f, std::min(back, front));
        EXPECT_LE(static_cast<float>(right) - 1.5f, std::max(back, front));
    }
}

TEST_F(SentenceBoardDrawingTest, TheWordsOfARowStandApartOnTheScreen) {
    // Long words, whose letters' left bearings add up, beside short ones.
    WideCopy(g_LessonData.phrases[0].szText, kPhraseTextWidth, u"levantarse familia la Colombia en padres pequeño desayunar");
    CSentenceBuilder board;
    board.Init(kSentenceBuildingScreenId);
    board.Setup(u"Mis padres viven en Colombia");
    board.Show();
    board.SetFreeWordStyle(0);
    const std::vector<gfx::Color> pixels = DrawFrame([&] { board.UpdateAndDraw(); });
    ASSERT_GT(board.GetPoolSize(), 8);
    // Each row's words, left to right, and the pixel rows their baseline band covers.
    int checked = 0;
    for (int i = 0; i < board.GetPoolSize(); ++i) {
        const BoardWord& w = board.GetWord(i);
        const BoardWord* next = nullptr;
        for (int j = 0; j < board.GetPoolSize(); ++j) {
            const BoardWord& o = board.GetWord(j);
            if (o.y == w.y && o.x > w.x && (!next || o.x < next->x)) next = &o;
        }
        if (!next) continue;
        SCOPED_TRACE(WideToUtf8(w.szText) + " | " + WideToUtf8(next->szText));
        // The widest run of columns without a letter in the band of the two words' small letters (clear of
        // the rows above and below) is the gap between them, as wide as the layout leaves.
        gfx::Vec3 top{w.x, w.y + 0.5f, w.z - 0.2f}, bottom{w.x, w.y + 0.1f, w.z - 0.2f};
        ASSERT_TRUE(g_pCameraManager->WorldToScreen(&top));
        ASSERT_TRUE(g_pCameraManager->WorldToScreen(&bottom));
        const int y0 = static_cast<int>(top.y * kHeight), y1 = static_cast<int>(bottom.y * kHeight);
        const int gap = static_cast<int>(Column({next->x, w.y, w.z}) - Column({w.x + w.fWidth, w.y, w.z}));
        const int from = static_cast<int>(Column({w.x, w.y, w.z}));
        const int to = static_cast<int>(Column({next->x + next->fWidth, w.y, w.z}));
        int widest = 0, run = 0;
        for (int x = std::max(from, 0); x <= std::min(to, kWidth - 1); ++x) {
            bool any = false;
            for (int y = std::max(y0, 0); y <= std::min(y1, kHeight - 1) && !any; ++y) any = IsLetter(pixels, x, y);
            run = any ? 0 : run + 1;
            widest = std::max(widest, run);
        }
        ASSERT_GT(gap, 10);
        EXPECT_GE(widest, gap * 3 / 4) << "the two words run together";
        ++checked;
    }
    EXPECT_GT(checked, 4);
}

TEST_F(SentenceBoardDrawingTest, EveryRowKeepsItsGapBetweenItsWordsWhateverTheShuffle) {
    // Words of many lengths, so that rows close with little room left and take narrower gaps.
    WideCopy(g_LessonData.phrases[0].szText, kPhraseTextWidth,
             u"a la sal casa mesa playa ciudad comida caminar escuela hospital desayunar");
    const float gap = g_pText3DManager->GetDoubleSpaceWidth();
    ASSERT_GT(gap, 0.0f);
    const float left = g_pCameraManager->GetLookAt()->x - 8.0f;
    CSentenceBuilder board;
    board.Init(kSentenceBuildingScreenId);
    for (int seed = 1; seed <= 300; ++seed) {
        SCOPED_TRACE(seed);
        SeedRandom(static_cast<uint32_t>(seed));
        board.Setup(u"Mis padres viven en Colombia");
        for (int i = 0; i < board.GetPoolSize(); ++i) {
            const BoardWord& w = board.GetWord(i);
            ASSERT_LT(w.x + w.fWidth - left, kBoardRowWidth);
            if (i == 0 || w.y != board.GetWord(i - 1).y) continue;
            // A closed row of k words leaves more than k - 1 default gaps free, shared among k + 1: its gap
            // is never below half the default one.
            const BoardWord& before = board.GetWord(i - 1);
            ASSERT_GE(w.x - (before.x + before.fWidth), gap / 2 - 1e-3f) << "words " << i - 1 << " and " << i;
        }
    }
}

// Relative luminance of an sRGB colour, for the contrast of text against what it stands on.
double Luminance(int r, int g, int b) {
    const auto channel = [](int c) {
        const double v = c / 255.0;
        return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(r) + 0.7152 * channel(g) + 0.0722 * channel(b);
}

TEST_F(SentenceBoardDrawingTest, AWordDroppedIntoABoxStandsOutFromTheBox) {
    CSentenceBuilder board;
    board.Init(kSentenceBuildingScreenId);
    WideCopy(g_LessonData.phrases[0].szText, kPhraseTextWidth, u"la");
    board.Setup(u"en");
    board.Show();
    // As the game has them while the learner drags: both styles 0.
    board.SetFreeWordStyle(0);
    board.SetPlacedWordStyle(0);
    int word = -1;
    for (int i = 0; i < board.GetPoolSize(); ++i) {
        if (std::u16string(board.GetWord(i).szText) == u"en") word = i;
    }
    ASSERT_GE(word, 0);
    // The word laid into the first box, as a drop leaves it: where it was let go, placed.
    const ScreenRect box = board.GetBox(0).box;
    BoardWord& w = board.EditWord(word);
    const gfx::Vec3 eye = *g_pCameraManager->GetEye();
    const auto place = [&](float* coordinate, float wanted, bool horizontal) {
        float lo = (horizontal ? eye.x : eye.y) - 15, hi = lo + 30;
        for (int i = 0; i < 60; ++i) {
            *coordinate = (lo + hi) / 2;
            gfx::Vec3 p{w.x, w.y + 0.3f, w.z};
            g_pCameraManager->WorldToScreen(&p);
            const float at = horizontal ? p.x : 1.0f - p.y;  // both grow with the coordinate
            (at < (horizontal ? wanted : 1.0f - wanted) ? lo : hi) = *coordinate;
        }
    };
    place(&w.x, box.left + 0.03f, true);
    place(&w.y, (box.top + box.bottom) / 2, false);
    w.bPlaced = 1;
    w.nBox = 0;
    const std::vector<gfx::Color> pixels = DrawFrame([&] { board.UpdateAndDraw(); });

    const int left = static_cast<int>(box.left * kWidth) + 2, right = static_cast<int>(box.right * kWidth) - 2;
    const int top = static_cast<int>(box.top * kHeight) + 2, bottom = static_cast<int>(box.bottom * kHeight) - 2;
    const gfx::Color fill = pixels[static_cast<size_t>(top) * kWidth + right];
    ASSERT_LT(Luminance(Red(fill), Green(fill), Blue(fill)), Luminance(Red(kBackground), Green(kBackground), Blue(kBackground)))
        << "the box darkens the sky behind it";
    double sum = 0;
    int letters = 0;
    for (int y = top; y <= bottom; ++y) {
        for (int x = left; x <= right; ++x) {
            const gfx::Color c = pixels[static_cast<size_t>(y) * kWidth + x];
            if (Distance(c, fill) <= 24) continue;
            sum += Luminance(Red(c), Green(c), Blue(c));
            ++letters;
        }
    }
    ASSERT_GT(letters, 100) << "the word is drawn in the box";
    const double text = sum / letters, ground = Luminance(Red(fill), Green(fill), Blue(fill));
    const double contrast = (std::max(text, ground) + 0.05) / (std::min(text, ground) + 0.05);
    EXPECT_GE(contrast, 3.0) << "the letters are hard to tell from the box";
}

}  // namespace
