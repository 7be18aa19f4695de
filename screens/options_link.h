#pragma once

// Connects the options code to the run-time record and the menus (and disconnects it at shutdown): the
// options' application starts RunState afresh, reads the bar toggles, writes the answer delays and sets the
// check marks and grayed items of its menu commands.
void ConnectOptionsHooks();
void DisconnectOptionsHooks();
