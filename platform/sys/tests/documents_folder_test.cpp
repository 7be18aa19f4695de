/*
 * Points the home and configuration folders at a temporary directory and checks that the result
 * follows the documents entry written there.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <wx/init.h>

#include "platform/sys/documents_folder.h"
#include "tests/support/temp_install_dir.h"

TEST(DocumentsFolderTest, FollowsTheDesktopsDocumentsDirectory) {
    testing_support::TempInstallDir home;
    std::filesystem::create_directories("config");
    std::filesystem::create_directories("Papers");
    std::ofstream("config/user-dirs.dirs") << "XDG_DOCUMENTS_DIR=\"$HOME/Papers\"\n";
    ::setenv("HOME", home.Path().c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", (home.Path() + "/config").c_str(), 1);

    // Started after the environment is changed, so that the toolkit's start-up already sees the
    // temporary home.
    wxInitializer toolkit;
    ASSERT_TRUE(toolkit.IsOk());
    EXPECT_EQ(sys::DocumentsFolder(), home.Path() + "/Papers");
}
