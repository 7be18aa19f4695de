// The sentence board's set-up with scripted random phrases: the split, the decoys within the width
// budget, the box layout, and the judging of the filled boxes.
#include "screens/sentence_builder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "data/language_manager.h"
#include "data/random.h"
#include "mindmap/engine_assembly_mindmap.h"
#include "mindmap/mind_map_manager.h"
#include "mindmap/tests/scene_test_support.h"
#include "mindmap/text3d_manager.h"
#include "rlib/display_device.h"
#include "rlib/engine_assembly_rlib.h"
#include "rlib/input_manager.h"
#include "rlib/mesh_font_manager.h"

namespace {

using namespace scene_test;

// The phrase indexes the decoys are drawn from, in order; past the end, phrase 4, which has no words.
std::vector<int> g_PhraseScript;
// Each phrase drawn moves this on, and a second Setup within one test goes on from where the first
// stopped. A test that wants the same draws again sets it back to 0 first.
size_t g_PhraseNext = 0;
int ScriptedPhrase(int) { return g_PhraseNext < g_PhraseScript.size() ? g_PhraseScript[g_PhraseNext++] : 4; }

// Holds a board wired to scripted decoy phrases. The script, the lesson and the language are
// globals that outlive a test, so SetUp puts each of them in a known state.
class SentenceBuilderTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The tests name these phrases by index, so their order counts. Index 4 must keep having
        // no words, because ScriptedPhrase falls back on it once the script has run out.
        SetLesson({{u"\u00BFD\u00F3nde est\u00E1 el ba\u00F1o?", u"Where is the bathroom?"},
                   {u"uno", u"one"},
                   {u"dos tres", u"two three"},
                   {u"cuatrocientos cincuenta", u"four hundred and fifty"},
                   {u"?!", u"punctuation"},
                   {u"bien-venido", u"welcome"},
                   {u"a b c d e f g h i", u"nine words"},
                   {u"a b c d e f g h i j", u"ten words"}});
        WriteLetterMeshes(60);
        AddRlibManagers(m_engine);
        AddMindMapManagers(m_engine, &ScriptedPhrase);
        m_engine.Create(EngineSelection::Only({EngineManager::MeshFont, EngineManager::Text3D, EngineManager::MindMap}));
        g_pMeshFontManager->BuildGlyphs();
        g_PhraseScript.clear();
        g_PhraseNext = 0;
        // A fixed seed makes whatever draws from the generator repeat from run to run.
        SeedRandom(7);
        g_LanguageManager.SetLanguage(kEditionLanguage);
        board.Init(kSentenceBuildingScreenId);
    }
    void TearDown() override {
        // One test switches to language 5; the global is put back here so that the choice does not
        // leak into later tests.
        g_LanguageManager.SetLanguage(kEditionLanguage);
        m_engine.Destroy();
    }
    CEngineAssembly m_engine;

    // Sorted, so that a test can compare the words without relying on their order in the pool. The
    // order is by code unit, which puts the capital of "Dónde" before the small letters.
    std::vector<std::u16string> Pool() const {
        std::vector<std::u16string> words;
        for (int i = 0; i < board.GetPoolSize(); ++i) words.emplace_back(board.GetWord(i).szText);
        std::sort(words.begin(), words.end());
        return words;
    }
    static float WidthWithSpace(const char16_t* word) {
        g_pText3DManager->SetText(9, word);
        return g_pText3DManager->GetLineWidthWithSpace(9);
    }
    InstallDir dir;
    CSentenceBuilder board;
};

TEST_F(SentenceBuilderTest, TheSentenceSplitsIntoItsWordsWithoutPunctuation) {
    g_PhraseScript = {4, 4, 4, 4};  // decoy phrases with no words
    board.Setup(g_LessonData.phrases[0].szText);
    EXPECT_EQ(std::u16string(board.GetSentence()), u"D\u00F3nde est\u00E1 el ba\u00F1o");
    EXPECT_EQ(board.GetBoxCount(), 4);
    // Only punctuation among the phrases: tries run out, the board holds the sentence alone.
    EXPECT_EQ(Pool(), (std::vector<std::u16string>{u"D\u00F3nde", u"ba\u00F1o", u"el", u"est\u00E1"}));
}

TEST_F(SentenceBuilderTest, DecoysComeFromRandomPhrasesInOrderUpToTwenty) {
    // Two words a phrase means ten draws fill the twenty decoy places, so the script cannot run
    // out before the limit is met.
    g_PhraseScript = std::vector<int>(30, 2);  // "dos tres" every time
    board.Setup(u"uno");
    EXPECT_EQ(board.GetBoxCount(), 1);
    int dos = 0, tres = 0;
    for (int i = 0; i < board.GetPoolSize(); ++i) {
        const std::u16string w = board.GetWord(i).szText;
        dos += w == u"dos";
        tres += w == u"tres";
    }
    EXPECT_EQ(board.GetPoolSize(), 1 + kBoardMaxDecoys);
    EXPECT_EQ(dos, 10);
    EXPECT_EQ(tres, 10);
}

TEST_F(SentenceBuilderTest, TheWidthBudgetCountsTheSentenceAndLeavesOutTheDecoyThatReachesIt) {
    const char16_t* cycle[] = {u"cuatrocientos", u"cincuenta"};
    // The decoys that fit after a sentence of the given words.
    auto fitting = [&](const std::vector<const char16_t*>& sentence) {
        float sum = 0;
        for (const char16_t* w : sentence) sum += WidthWithSpace(w);
        int n = 0;
        while (n < kBoardMaxDecoys) {
            sum += WidthWithSpace(cycle[n % 2]);
            // Tested before the word is counted, and with >=, so a word that lands exactly on the
            // budget is left out too.
            if (sum >= kBoardWidthBudget) break;
            ++n;
        }
        return n;
    };
    g_PhraseScript = std::vector<int>(40, 3);  // "cuatrocientos cincuenta"
    board.Setup(u"uno");
    const int shortFit = fitting({u"uno"});
    // Had all the decoys fitted, the decoy limit would have ended the draw and the width rule
    // would go untested.
    ASSERT_LT(shortFit, kBoardMaxDecoys) << "the fixture's words must reach the budget";
    EXPECT_EQ(board.GetPoolSize(), 1 + shortFit);

    // The first Setup used up part of the script; starting again gives the longer sentence the
    // same decoys, beginning with "cuatrocientos".
    g_PhraseNext = 0;
    board.Setup(u"cuatrocientos cuatrocientos cuatrocientos cuatrocientos cuatrocientos");
    const int longFit = fitting(std::vector<const char16_t*>(5, u"cuatrocientos"));
    EXPECT_LT(longFit, shortFit);
    EXPECT_EQ(board.GetBoxCount(), 5);
    EXPECT_EQ(board.GetPoolSize(), 5 + longFit);
}

TEST_F(SentenceBuilderTest, BoxesForNineWordsStandThreeToARowAndForTenFiveToARow) {
    struct Case {
        int phrase;
        int boxes;
        float width;
        int perRow;
    };
    const Case cases[] = {{6, 9, 6.29f / 22.0f, 3}, {7, 10, 4.0f / 22.0f, 5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.boxes);
        // One entry is enough for both cases: the position is not set back for the second, but
        // past the end the draw is phrase 4 as well, so neither board gets decoys.
        g_PhraseScript = {4};
        board.Setup(g_LessonData.phrases[c.phrase].szText);
        ASSERT_EQ(board.GetBoxCount(), c.boxes);
        // The space left in a row 0.95 wide is shared among the gaps. Three boxes of 0.2859 leave
        // 0.0923 for two gaps of about 0.0461; five of 0.1818 leave 0.0409 for four of about
        // 0.0102.
        const float gap = (0.95f - static_cast<float>(c.perRow) * c.width) / static_cast<float>(c.perRow - 1);
        for (int i = 0; i < c.boxes; ++i) {
            const BoardBox& b = board.GetBox(i);
            const int row = i / c.perRow, column = i % c.perRow;
            EXPECT_EQ(b.nRow, row) << "box " << i;
            EXPECT_NEAR(b.box.left, 0.02f + static_cast<float>(column) * (c.width + gap), 1e-5f) << "box " << i;
            EXPECT_FLOAT_EQ(b.box.right - b.box.left, c.width);
            EXPECT_NEAR(b.box.top, 0.15f + static_cast<float>(row) * 0.125f, 1e-5f);
            EXPECT_NEAR(b.box.bottom - b.box.top, 0.095f, 1e-6f);
            EXPECT_LE(b.box.right, 0.97f);
            // Rows stand 0.125 apart and boxes are 0.095 high, so margins of 0.015 make
            // neighbouring drop areas meet without overlapping: row 0 ends at 0.26, where row 1
            // begins.
            EXPECT_FLOAT_EQ(b.dropArea.top, b.box.top - 0.015f);
            EXPECT_FLOAT_EQ(b.dropArea.bottom, b.box.bottom + 0.015f);
        }
    }
}

TEST_F(SentenceBuilderTest, WordsAreLaidOutInRowsNarrowerThanSixteenAtDepthTwenty) {
    g_PhraseScript = std::vector<int>(40, 3);
    board.Setup(u"uno dos tres");
    const float left = -8.0f;  // no camera: the look-at x is 0
    float y = 0.0f, rowEnd = left;
    for (int i = 0; i < board.GetPoolSize(); ++i) {
        const BoardWord& w = board.GetWord(i);
        EXPECT_FLOAT_EQ(w.z, kBoardDepth);
        // A change of y marks a new row, which must start at the left edge again; otherwise the
        // word must begin at or after the end of the one before.
        if (w.y != y) {
            EXPECT_FLOAT_EQ(w.y, y - 1.0f) << "rows stand 1.0 apart";
            EXPECT_FLOAT_EQ(w.x, left);
            y = w.y;
        } else {
            EXPECT_GE(w.x, rowEnd) << "words of a row do not overlap";
        }
        rowEnd = w.x + w.fWidth;
        EXPECT_LT(rowEnd - left, kBoardRowWidth) << "word " << i;
    }
    EXPECT_LT(y, 0.0f);  // the pool needs more than one row
}

// Drops go through the mouse: an input manager whose cursor stands over a box.
class SentenceDropTest : public SentenceBuilderTest {
protected:
    void SetUp() override {
        SentenceBuilderTest::SetUp();
        // MouseAt scales its fractions by the same 800 and 600, so the two must change together.
        g_rcViewClient = {0, 0, 800, 600};
        m_engine.Create(EngineSelection::Only({EngineManager::Input}));
        ASSERT_TRUE(m_engine.Init(EngineSelection::Only({EngineManager::Input})));
        g_pInputManager->SetCursorTracking(true);
    }
    void MouseAt(float fx, float fy) {
        g_pInputManager->OnCursorMoved(static_cast<int>(fx * 800), static_cast<int>(fy * 600));
        g_pInputManager->Update();
    }
    void MouseOverBox(int b) {
        const ScreenRect& r = board.GetBox(b).box;
        // Aiming at the centre keeps the cursor inside the box when MouseAt cuts the position down
        // to whole pixels.
        MouseAt((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    }
    // Gives the lowest pool index holding the word, or -1. Passing an index already found as skip
    // reaches the second of two equal words.
    int Find(const char16_t* word, int skip = -1) const {
        for (int i = 0; i < board.GetPoolSize(); ++i) {
            if (i != skip && std::u16string(board.GetWord(i).szText) == word) return i;
        }
        return -1;
    }
};

TEST_F(SentenceDropTest, ADecoyEqualToASentenceWordAnswersForIt) {
    g_PhraseScript = {1, 4, 4};  // the decoy "uno"
    board.Setup(u"uno dos");
    ASSERT_EQ(board.GetPoolSize(), 3);
    const int first = Find(u"uno"), second = Find(u"uno", first), dos = Find(u"dos");
    ASSERT_GE(second, 0);
    for (int uno : {first, second}) {
        SCOPED_TRACE(uno);
        // The copy and the board are equal here, so play starts from untouched boxes. The swap at
        // the end of the pass brings the untouched board back for the next pass and for the
        // wrong-order check below.
        CSentenceBuilder b = board;
        std::swap(b, board);
        MouseOverBox(0);
        EXPECT_TRUE(board.DropWord(uno));
        EXPECT_FALSE(board.TakeSolved());
        MouseOverBox(1);
        EXPECT_TRUE(board.DropWord(dos));
        EXPECT_TRUE(board.TakeSolved());
        EXPECT_FALSE(board.TakeSolved());  // taken once
        EXPECT_TRUE(board.CheckAnswer());
        std::swap(b, board);
    }
    // The right words in the wrong order are wrong.
    MouseOverBox(0);
    board.DropWord(dos);
    MouseOverBox(1);
    board.DropWord(first);
    // Solved means only that every box is filled; whether the order is right is for CheckAnswer to
    // say.
    EXPECT_TRUE(board.TakeSolved());
    EXPECT_FALSE(board.CheckAnswer());
}

TEST_F(SentenceDropTest, AnOccupiedBoxRefusesADropAndOutsideEveryBoxTheWordStaysFree) {
    g_PhraseScript = {4, 4};
    board.Setup(u"uno dos");
    const int uno = Find(u"uno"), dos = Find(u"dos");
    MouseOverBox(0);
    ASSERT_TRUE(board.DropWord(uno));
    EXPECT_FALSE(board.DropWord(dos));  // box 0 holds "uno"
    EXPECT_FALSE(board.GetWord(dos).bPlaced);
    MouseAt(0.5f, 0.9f);
    // True does not mean placed: a drop outside the boxes is accepted and leaves the word free,
    // while an occupied box gives false.
    EXPECT_TRUE(board.DropWord(dos));
    EXPECT_FALSE(board.GetWord(dos).bPlaced);
    EXPECT_FALSE(board.TakeSolved());
}

TEST_F(SentenceDropTest, AHyphenSplitsTheWordOnlyForLanguage5) {
    g_PhraseScript = {4, 4, 4};
    board.Setup(u"Bien-venido");
    EXPECT_EQ(board.GetBoxCount(), 1);  // the hyphen stays in the word
    MouseOverBox(0);
    board.DropWord(Find(u"Bien-venido"));
    EXPECT_TRUE(board.CheckAnswer());

    // The split happens in Setup, so the language has to be set before it.
    g_LanguageManager.SetLanguage(5);
    g_PhraseNext = 0;
    board.Setup(u"Bien-venido");
    ASSERT_EQ(board.GetBoxCount(), 2);
    MouseOverBox(0);
    board.DropWord(Find(u"Bien"));
    MouseOverBox(1);
    board.DropWord(Find(u"venido"));
    EXPECT_TRUE(board.TakeSolved());
    EXPECT_TRUE(board.CheckAnswer());
}

TEST_F(SentenceBuilderTest, LongWordsAndLongSentencesStayWithinTheBoardsTables) {
    g_PhraseScript = {4};
    const std::u16string longWord(60, u'a');
    board.Setup(longWord.c_str());
    ASSERT_EQ(board.GetPoolSize(), 1);
    // A word that is too long is cut to the limit and kept, not dropped.
    EXPECT_EQ(std::u16string(board.GetWord(0).szText), std::u16string(kBoardWordLength, u'a'));
    std::u16string many;
    for (int i = 0; i < 37; ++i) many += u"a ";
    board.Setup(many.c_str());
    EXPECT_EQ(board.GetBoxCount(), kBoardMaxBoxes);
    EXPECT_LE(board.GetPoolSize(), kBoardMaxWords);
}

}  // namespace
