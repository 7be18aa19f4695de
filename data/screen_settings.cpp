/*
 * Fills each row of the tables with the same defaults, then adjusts one cell and sets the control
 * values.
 */
#include "data/screen_settings.h"

void SetDefaultScreenSettings(ScreenSettings& settings) {
    for (int row = 0; row < kScreenSettingRows; ++row) {
        ArgbColour* colours = settings.colours[row];
        for (int c = 0; c < kScreenColourColumns; ++c) colours[c] = 0;
        colours[kButtonDisabledColour] = 0x10FFFFFF;
        colours[kButtonHighlightColour] = 0x00FFFFFF;
        colours[kButtonNormalColour] = 0x90FFFFFF;

        int32_t* sounds = settings.soundSlots[row];
        // Listed by column: kRightAnswerSound, column 7, gets 1 and kWrongAnswerSound, column 8,
        // gets 3.
        const int32_t soundDefaults[kScreenSoundColumns] = {0, 0, 0, 13, 13, 0, 13, 1, 3};
        for (int c = 0; c < kScreenSoundColumns; ++c) sounds[c] = soundDefaults[c];

        float* scales = settings.textScales[row];
        for (int c = 0; c < kScreenTextScaleColumns; ++c) scales[c] = 1.0f;
        scales[30] = 1.2f;
    }
    // Must follow the loop, which would otherwise put 1.0 back in this cell.
    settings.textScales[1][0] = 1.5f;
    settings.nListKeyRepeatMs = 150;
    settings.fCaptionSpacing = 0.01f;
    settings.nCursorBlinkMs = 500;
    settings.nSpareValue = 75;
}
