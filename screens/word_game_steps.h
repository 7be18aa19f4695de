#pragma once

class CScoreKeeper;

// The steps the word games take alike: the scene made ready for a game on entry, a clicked word scored
// against the asked one, and the answer's marks taken away again.

// The mind map out of edit mode with no word spoken on a click, speaking the whole list allowed or not,
// and the on-screen keyboard on or off.
void PrepareSceneForGame(bool playAll, bool keyboard);

// Whether the clicked word answers the asked one: the same object, or another entry with the same
// foreign text (two such entries answer for each other, whichever side the scene shows).
bool AnswersAskedWord(int answered, int asked);

// A click on a word while one is asked: the score and the test queue told right or wrong, and the clicked
// word highlighted with its right or wrong mark. Returns whether it was right.
bool ScoreClickedWord(int answered, int asked, CScoreKeeper& score);

// The answer's highlight, marks and selection cleared before the next word is asked.
void ClearAnswerShown();
