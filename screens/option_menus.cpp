/*
 * Keeps the option record and the menu ticks in step, working from the tables in the header. Each
 * function writes the option through its member pointer and sets the ticks in the same call.
 */
#include "screens/option_menus.h"

#include "screens/frame_services.h"

void SnapToLevel(const LevelMenu& menu) {
    float& value = g_OptionsData.*menu.option;
    const MenuLevel& low = menu.levels[0];
    const MenuLevel& medium = menu.levels[1];
    const MenuLevel& high = menu.levels[2];
    for (const MenuLevel& level : menu.levels) CheckMenuCommand(level.command, 0);
    if (value == low.value) {
        CheckMenuCommand(low.command, 1);
    } else if (value == high.value) {
        CheckMenuCommand(high.command, 1);
    } else {
        // The reference writes into the record itself: a stored speech volume of 0.6 matches no
        // level and becomes 0.75.
        value = medium.value;
        CheckMenuCommand(medium.command, 1);
    }
}

bool ChooseLevel(const LevelMenu& menu, int command) {
    bool known = false;
    // The table is searched before anything is written, so a foreign command leaves option and
    // ticks alone.
    for (const MenuLevel& level : menu.levels) known = known || level.command == command;
    if (!known) return false;
    for (const MenuLevel& level : menu.levels) {
        if (level.command == command) g_OptionsData.*menu.option = level.value;
        CheckMenuCommand(level.command, level.command == command ? 1 : 0);
    }
    return true;
}

void CheckBackgrounds() {
    for (const BackgroundItem& item : kBackgroundMenu) {
        CheckMenuCommand(item.command, g_OptionsData.*item.flag != 0 ? 1 : 0);
    }
}

void ChooseBackground(int command) {
    for (const BackgroundItem& item : kBackgroundMenu) g_OptionsData.*item.flag = item.command == command ? 1 : 0;
    CheckBackgrounds();
}
