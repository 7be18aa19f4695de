/*
 * These functions keep no state of their own and act on the global managers and the score keeper
 * passed in. ScoreClickedWord takes its verdict from AnswersAskedWord and leaves a highlight and a
 * mark. ClearAnswerShown removes them.
 */
#include "screens/word_game_steps.h"

#include <string_view>

#include "mindmap/mind_map_manager.h"
#include "mindmap/object_manager.h"
#include "mindmap/text3d_manager.h"
#include "screens/score_keeper.h"

void PrepareSceneForGame(bool playAll, bool keyboard) {
    if (g_pMindMapManager) {
        g_pMindMapManager->SetEditMode(false);
        g_pMindMapManager->EnableClickToPlay(false);
        g_pMindMapManager->EnablePlayAll(playAll);
    }
    if (g_pText3DManager) g_pText3DManager->EnableKeyboard(keyboard);
}

// Texts are looked up only when neither index is -1.
bool AnswersAskedWord(int answered, int asked) {
    if (answered == asked) return true;
    // Compared as texts, never as pointers.
    return answered != -1 && asked != -1 &&
           std::u16string_view(ObjectText(answered, 0)) == std::u16string_view(ObjectText(asked, 0));
}

// Both managers must exist. The test queue is told about the asked word, while highlight and mark
// go to the clicked one, which may be a different object with the same text.
bool ScoreClickedWord(int answered, int asked, CScoreKeeper& score) {
    CMindMapManager& map = *g_pMindMapManager;
    CObjectManager& objects = *g_pObjectManager;
    if (AnswersAskedWord(answered, asked)) {
        score.AddRight();
        map.AnswerTestWord(asked, true);
        objects.HighlightObject(answered, true);
        objects.SetRightMark(answered, true);
        return true;
    }
    map.AnswerTestWord(asked, false);
    score.AddWrong();
    objects.HighlightObject(answered, true);
    objects.SetWrongMark(answered, true);
    return false;
}

void ClearAnswerShown() {
    if (!g_pObjectManager) return;
    g_pObjectManager->UnhighlightAll();
    g_pObjectManager->ClearAnswerMarks();
    g_pObjectManager->DeselectAll();
}
