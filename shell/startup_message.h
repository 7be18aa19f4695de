#pragma once
#include <string>

// Why start-up ended, in a message box: a learner who started the program from his desktop's menu sees no
// standard error. The caller has named the reason there already, for a terminal.
void ShowStartupMessage(const std::string& caption, const std::string& text);
