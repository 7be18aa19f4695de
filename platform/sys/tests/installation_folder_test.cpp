/*
 * Checks the path rule on plain strings, so none of these programs has to exist.
 */
#include "platform/sys/installation_folder.h"

#include <gtest/gtest.h>

TEST(InstallationFolderTest, IsTheFolderThatHoldsTheProgramsBinFolder) {
    // The root keeps its slash, "binary" merely begins with "bin", and a bare name has no parent
    // folder.
    struct Case {
        const char* program;
        const char* folder;
    } cases[] = {
        {"/home/ana/.local/share/tavelion/bin/tavelion", "/home/ana/.local/share/tavelion"},
        {"/bin/tavelion", "/"},
        {"/work/build/test/shell/tavelion_shell_window_tests", ""},  // not installed
        {"/opt/binary/tavelion", ""},
        {"tavelion", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(sys::InstallationFolderOf(c.program), c.folder) << c.program;
}
