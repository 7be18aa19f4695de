#pragma once
// A scripted generator for the mind-map manager: each draw names the range it expects to be asked for
// and the value it gives, so a test states every random choice and notices a draw with the wrong range.
#include <gtest/gtest.h>

#include <deque>
#include <utility>
#include <vector>

namespace mind_map_test {

struct Draw {
    int n;       // the range asked for: 0..n
    int result;  // what the generator answers
};

inline std::deque<Draw>& Script() {
    static std::deque<Draw> script;
    return script;
}

inline void ScriptDraws(const std::vector<Draw>& draws) { Script().insert(Script().end(), draws.begin(), draws.end()); }

inline int ScriptedRandom(int n) {
    if (Script().empty()) {
        ADD_FAILURE() << "an unscripted draw of 0.." << n;
        return 0;
    }
    const Draw draw = Script().front();
    Script().pop_front();
    EXPECT_EQ(n, draw.n) << "a draw of the wrong range";
    return draw.result;
}

// n shuffle swaps that each swap a position with itself: the queue keeps the slot order.
inline std::vector<Draw> IdentityShuffle(int n) {
    std::vector<Draw> draws;
    for (int i = 0; i < 2 * n; ++i) draws.push_back({n - 1, 0});
    return draws;
}

}  // namespace mind_map_test
