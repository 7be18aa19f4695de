/*
 * Checks gfx::HasExtension against a table of space-separated lists, including empty and null
 * ones.
 */
#include <gtest/gtest.h>

#include "platform/gfx/display_sync.h"

TEST(DisplaySyncTest, ExtensionNamesMatchAsWholeWords) {
    struct Case {
        const char* list;
        const char* name;
        // A prefix hit must not end the search: with "_tear" listed first, the exact name after it
        // still counts.
        bool found;
    } cases[] = {
        {"GLX_EXT_swap_control GLX_MESA_swap_control", "GLX_EXT_swap_control", true},
        {"GLX_ARB_create_context GLX_MESA_swap_control", "GLX_MESA_swap_control", true},
        {"GLX_EXT_swap_control_tear", "GLX_EXT_swap_control", false},
        {"GLX_EXT_swap_control_tear GLX_EXT_swap_control", "GLX_EXT_swap_control", true},
        {"XGLX_EXT_swap_control", "GLX_EXT_swap_control", false},
        {"", "GLX_EXT_swap_control", false},
        {nullptr, "GLX_EXT_swap_control", false},
    };
    // The label tells a null list from an empty one.
    for (const Case& c : cases) EXPECT_EQ(gfx::HasExtension(c.list, c.name), c.found) << (c.list ? c.list : "null");
}
