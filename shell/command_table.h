#pragma once

// Whether a command's handler is part of the program. A menu item or button without one stays grayed,
// whatever the screens ask, until its handler is built.
bool IsCommandBuilt(int id);
// The same for the list exports, the text size and the unsent commands.
bool IsListCommandBuilt(int id);
// The six buttons of the Recording and Playback bar (shell/recording_commands.cpp).
bool IsRecordingCommand(int id);

// The toolkit takes item ids below 0x7FFF only, while the program's command ids run from 32772 to 59392:
// menus and tools carry the command id moved down by a fixed offset.
constexpr int kToolkitIdOffset = 30000;
constexpr int ToolkitId(int command) { return command - kToolkitIdOffset; }
constexpr int CommandFromToolkitId(int id) { return id + kToolkitIdOffset; }
