#pragma once
// The landscape every scene screen stands in, driven in one fixed order so that the screens cannot get
// it wrong: the sky first with its own camera, then the globes, lake, horizon and terrain, whose last
// step puts the scene camera back for the objects the screen draws afterwards.
#include "screens/screen_types.h"

// On entry: the four globes visible, the clouds shaped (except on Spell words, which keeps the mode it
// has), the horizon at relief kind 2 and the terrain at kind 1, both regenerated.
void EnterSceneScenery(ScreenId screen);

// Before the screen draws its objects: the lights placed for the screen and applied, the clouds switched
// to the raw sum on Spell words and Sentence Building, the sky, then the render steps of the globes (all
// but Listen and Spell words), the lake (list editor only), the horizon and the terrain.
void RenderSceneScenery(ScreenId screen);

// Each frame, after the screen's own update: the clouds, horizon, terrain, sky dome, lake (list editor
// only) and globes.
void UpdateSceneScenery(ScreenId screen);

// What the main menu keeps moving behind its picture: the clouds, the sky dome and the globes.
void UpdateMenuScenery();
