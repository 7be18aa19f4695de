// The desktop entry and icon that let the learner start his installation again from the desktop's menu.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>

#include "tests/support/file_bytes.h"
#include "tests/support/temp_install_dir.h"

namespace {

namespace fs = std::filesystem;

// Splits each line at its first '=', so a value may itself contain '='. Lines without one, such as
// the group header, are dropped, and a repeated key keeps its last value. Values stay escaped as
// in the file.
std::map<std::string, std::string> EntryKeys(const std::string& path) {
    const std::vector<uint8_t> bytes = testing_support::ReadBytes(path);
    std::istringstream text(std::string(bytes.begin(), bytes.end()));
    std::map<std::string, std::string> keys;
    for (std::string line; std::getline(text, line);) {
        const auto at = line.find('=');
        if (at != std::string::npos) keys[line.substr(0, at)] = line.substr(at + 1);
    }
    return keys;
}

// A string value read as the desktop entry format reads it: "\\" stands for a backslash.
std::string StringValue(const std::string& value) {
    std::string out;
    for (size_t i = 0; i < value.size(); ++i) {
        // Steps over the first backslash of a pair so that the second is copied once; any other
        // backslash sequence stays unchanged.
        if (value[i] == '\\' && i + 1 < value.size() && value[i + 1] == '\\') ++i;
        out += value[i];
    }
    return out;
}

// The program an Exec line starts: its one quoted argument, with \" \` \$ \\ standing for the character.
std::string ExecProgram(const std::string& exec) {
    // Two layers of escaping come off in order, string value first, then quoting. One backslash in
    // the folder name stands as four in the file: StringValue leaves two, the loop below one.
    const std::string value = StringValue(exec);
    // An unquoted value gives an empty string, which can't equal the expected program path.
    if (value.size() < 2 || value.front() != '"' || value.back() != '"') return {};
    std::string out;
    for (size_t i = 1; i + 1 < value.size(); ++i) {
        // The bound keeps the closing quote from being taken as an escaped character.
        if (value[i] == '\\' && i + 2 < value.size()) ++i;
        out += value[i];
    }
    return out;
}

TEST(DesktopEntryTest, StartsTheProgramInItsInstallationFolderWithItsIcon) {
    // The second name holds a space and each character that needs escaping inside a quoted Exec
    // argument.
    for (const char* name : {"tavelion", "my \"learning\" $apps `x` \\ folder"}) {
        SCOPED_TRACE(name);
        testing_support::TempInstallDir dir;
        const std::string folder = dir.Path() + "/" + name;
        fs::create_directories(folder + "/bin");
        fs::create_directories(folder + "/common/icons");
        testing_support::WriteBytes(folder + "/bin/tavelion", std::vector<uint8_t>{'#', '!'});
        ASSERT_EQ(chmod((folder + "/bin/tavelion").c_str(), 0755), 0);
        fs::copy_file(TAVELION_RESOURCES "/icon133.png", folder + "/common/icons/icon133.png");
        const std::string data = dir.Path() + "/data";
        const std::string command =
            "XDG_DATA_HOME='" + data + "' " TAVELION_SCRIPTS "/install-desktop-entry.sh \"$FOLDER\" >/dev/null";
        // The folder travels in the environment because the shell doesn't interpret quotes,
        // dollars or backticks again in the expanded "$FOLDER"; pasted into the command text they
        // would be.
        setenv("FOLDER", folder.c_str(), 1);
        ASSERT_EQ(std::system(command.c_str()), 0);
        unsetenv("FOLDER");

        const std::map<std::string, std::string> keys = EntryKeys(data + "/applications/tavelion.desktop");
        EXPECT_EQ(keys.count("[Desktop Entry]"), 0u);
        // at() throws when a key is absent, which also fails the test.
        EXPECT_EQ(keys.at("Type"), "Application");
        EXPECT_EQ(keys.at("Name"), "Tavelion");
        EXPECT_EQ(keys.at("Terminal"), "false");
        EXPECT_EQ(ExecProgram(keys.at("Exec")), folder + "/bin/tavelion") << keys.at("Exec");
        // Path and Icon are plain string values, so only one layer of escaping comes off, unlike
        // Exec.
        EXPECT_EQ(StringValue(keys.at("Path")), folder);
        const std::string icon = StringValue(keys.at("Icon"));
        EXPECT_EQ(icon, data + "/icons/hicolor/32x32/apps/tavelion.png");
        EXPECT_EQ(testing_support::ReadBytes(icon), testing_support::ReadBytes(TAVELION_RESOURCES "/icon133.png"));
        const auto perms = fs::status(data + "/applications/tavelion.desktop").permissions();
        EXPECT_NE(perms & fs::perms::others_read, fs::perms::none) << "the desktop reads it as any other entry";
    }
}

// The temporary folder exists but has no bin/tavelion. Both the failing status and the absent
// entry are checked, since a script could fail after writing the file.
TEST(DesktopEntryTest, AFolderWithoutTheProgramGetsNoEntry) {
    testing_support::TempInstallDir dir;
    const std::string command = "XDG_DATA_HOME='" + dir.Path() + "/data' " TAVELION_SCRIPTS
                                "/install-desktop-entry.sh '" + dir.Path() + "' 2>/dev/null";
    EXPECT_NE(std::system(command.c_str()), 0);
    EXPECT_FALSE(testing_support::Exists(dir.Path() + "/data/applications/tavelion.desktop"));
}

}  // namespace
