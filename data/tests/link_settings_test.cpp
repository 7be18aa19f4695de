/*
 * Checks how text of name=value lines becomes a LinkSettings, first by parsing a string and then
 * by loading a file from the common folder. A load that finds no readable file returns empty
 * addresses instead of failing.
 */
#include "data/link_settings.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "data/globals.h"
#include "tests/support/temp_install_dir.h"

namespace {

TEST(LinkSettingsTest, ReadsTheKnownNamesAndPassesOverTheRest) {
    const LinkSettings links = ParseLinkSettings(
        "# the maker's addresses\n"
        "web_site = https://tavelion.example/\r\n"
        "contact=mailto:support@tavelion.example\n"
        "unknown=https://elsewhere.example/\n"
        "version_page\n"
        "order_page=https://tavelion.example/languages\n");
    EXPECT_EQ(links.webSite, "https://tavelion.example/");
    EXPECT_EQ(links.contact, "mailto:support@tavelion.example");
    // The name is known, but its line has no equals sign, so the field stays empty.
    EXPECT_EQ(links.versionPage, "");
    EXPECT_EQ(links.orderPage, "https://tavelion.example/languages");
}

TEST(LinkSettingsTest, AFileThatCannotBeReadGivesNoAddresses) {
    testing_support::TempInstallDir dir;
    g_Globals.InitPaths();
    const std::filesystem::path file = std::filesystem::path(g_Globals.GetCommonFolder()) / kLinkSettingsName;
    EXPECT_TRUE(LoadLinkSettings().webSite.empty()) << "missing";
    // A folder takes the file's own path, so the path exists but cannot be read as text.
    std::filesystem::create_directory(file);
    EXPECT_TRUE(LoadLinkSettings().webSite.empty()) << "a folder";
    std::filesystem::remove(file);
    std::ofstream(file) << "web_site=https://tavelion.example/\n";
    EXPECT_EQ(LoadLinkSettings().webSite, "https://tavelion.example/");
}

}  // namespace
