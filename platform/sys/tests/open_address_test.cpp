/*
 * Tries the address filter on accepted and refused addresses. The one call of OpenAddress uses a
 * refused address, so no browser starts during the test.
 */
#include "platform/sys/open_address.h"

#include <gtest/gtest.h>

namespace {

TEST(OpenAddressTest, OnlyWebAndMailAddressesReachTheDesktop) {
    // A space or line break refuses the whole address, and a scheme counts only at the very start,
    // whatever its case.
    const struct {
        const char* address;
        bool openable;
    } cases[] = {
        {"https://tavelion.example/", true},
        {"HTTP://tavelion.example/version", true},
        {"mailto:support@tavelion.example", true},
        {"", false},
        {"https://", false},
        {"file:///etc/passwd", false},
        {"/usr/bin/xterm", false},
        {"javascript:alert(1)", false},
        {"https://tavelion.example/ --new-window", false},
        {"https://tavelion.example/\n", false},
        {"-https://tavelion.example/", false},
    };
    for (const auto& c : cases) EXPECT_EQ(sys::IsOpenableAddress(c.address), c.openable) << c.address;
    EXPECT_FALSE(sys::OpenAddress("file:///etc/passwd"));
}

}  // namespace
