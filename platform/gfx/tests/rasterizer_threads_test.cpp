/*
 * Checks that LimitSoftwareRasterizerThreads sets LP_NUM_THREADS to 2 and returns true when the
 * variable is unset, and otherwise returns false and leaves the value alone.
 */
#include "platform/gfx/rasterizer_threads.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace {

// The variable as the test found it, put back afterwards.
class RasterizerThreadsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Copied into a string because a later setenv may invalidate the pointer getenv returned.
        if (const char* v = std::getenv("LP_NUM_THREADS")) saved_ = v;
    }
    void TearDown() override {
        // An empty saved string still counts as set, so it is restored as empty and not removed.
        if (saved_) setenv("LP_NUM_THREADS", saved_->c_str(), 1);
        else unsetenv("LP_NUM_THREADS");
    }
    std::optional<std::string> saved_;
};

TEST_F(RasterizerThreadsTest, SetsTheCountOnlyWhereTheUserSetNone) {
    struct Case {
        const char* before;  // nullptr: unset
        bool set;
        const char* after;
    };
    const Case cases[] = {
        {nullptr, true, "2"},
        {"7", false, "7"},
        {"0", false, "0"},  // drawing on the calling thread, as the user asked
        {"", false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.before ? c.before : "(unset)");
        if (c.before) setenv("LP_NUM_THREADS", c.before, 1);
        else unsetenv("LP_NUM_THREADS");
        EXPECT_EQ(gfx::LimitSoftwareRasterizerThreads(), c.set);
        const char* now = std::getenv("LP_NUM_THREADS");
        // Stops before a null pointer could reach the string comparison; TearDown still runs.
        ASSERT_NE(now, nullptr);
        EXPECT_STREQ(now, c.after);
    }
}

}  // namespace
