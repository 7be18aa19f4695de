/*
 * Runs the installer on two real folder trees, a build and a learner's installation, and checks
 * which files were written, kept or left out. SetUp builds both trees afresh for each test, and
 * the learner's one starts without an install record. The first Install in a test therefore takes
 * the path for unrecorded files and leaves a record behind, and a second one in the same test
 * decides by that record. Tests that depend on removed or edited files must install once before
 * they touch them.
 */
#include "tools/install/installer.h"
#include "tools/install/install_record.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/file_bytes.h"
#include "tests/support/temp_install_dir.h"

namespace {

using testing_support::Exists;
using testing_support::ReadBytes;
using testing_support::SetModificationTime;
using testing_support::WriteBytes;

std::vector<uint8_t> Bytes(const std::string& text) { return std::vector<uint8_t>(text.begin(), text.end()); }

// A missing file gives -1, which equals neither of the times the tests set, so a lost file cannot
// pass as an untouched one.
int64_t TimeOf(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 ? static_cast<int64_t>(st.st_mtime) : -1;
}

// The mask drops the file type bits from st_mode, so the result compares directly with a value
// such as 0755.
mode_t ModeOf(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 ? (st.st_mode & 07777) : 0;
}

// A build's installation folder and a learner's, side by side.
class InstallerTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_build = m_dir.Path() + "/build/app/";
        m_home = m_dir.Path() + "/home/tavelion/";
        // The build, as the content tools and a test run or two left it.
        Build("bin/tavelion", "program 2");
        ::chmod((m_build + "bin/tavelion").c_str(), 0755);
        Build("text/lesson", "master 1");
        Build("text/font.0", "letter mesh 2");
        Build("lists/0", "starting list 0");
        Build("lists/1", "starting list 1");
        Build("common/pictures/perro.png", "shipped dog");
        // This file and the next two exist on both sides with different texts, so a copy from the
        // build would show up in the learner's folder.
        Build("text/savedlsn", "copy the build's program wrote");
        Build("options.txt", "options of a build run");
        Build("text/score.twb", "score of a build run");
        Build("text/savedlsn.tavelion-part-Ab12Cd", "an interrupted save");
        // The learner's installation, from an earlier release, with his work in it.
        Home("bin/tavelion", "program 1");
        // Same bytes as the build's master, which makes this the file the installer should skip;
        // text/font.0 below differs and should be replaced.
        Home("text/lesson", "master 1");
        // A time shortly after 1970 marks the file as untouched: a rewrite would give it the
        // present time, far above 1000.
        SetModificationTime(m_home + "text/lesson", 1000);
        Home("text/font.0", "letter mesh 1");
        SetModificationTime(m_home + "text/font.0", 1000);
        // There is no lists/1 here, so one starting list is already in place and the other is new
        // to this installation.
        Home("lists/0", "his edited list 0");
        Home("text/savedlsn", "his working copy");
        Home("options.txt", "his options");
        Home("text/score.twb", "his scores");
        Home("common/pictures/mi gato.jpg", "a picture he added");
    }

    // Parent folders are made on the way, so a test can name a path in a folder that does not
    // exist yet.
    static void Put(const std::string& path, const std::string& text) {
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        WriteBytes(path, Bytes(text));
    }
    void Build(const std::string& path, const std::string& text) { Put(m_build + path, text); }
    void Home(const std::string& path, const std::string& text) { Put(m_home + path, text); }
    std::string HomeText(const std::string& path) {
        const std::vector<uint8_t> bytes = ReadBytes(m_home + path);
        return std::string(bytes.begin(), bytes.end());
    }

    testing_support::TempInstallDir m_dir;
    std::string m_build, m_home;
};

TEST_F(InstallerTest, TheLearnersWorkIsKeptAndShippedFilesAreRefreshed) {
    const installer::InstallReport report = installer::Install(m_build, m_home);
    EXPECT_TRUE(report.errors.empty());
    struct Case {
        const char* path;
        const char* text;
    } cases[] = {
        {"text/savedlsn", "his working copy"},
        {"options.txt", "his options"},
        {"text/score.twb", "his scores"},
        {"lists/0", "his edited list 0"},
        {"common/pictures/mi gato.jpg", "a picture he added"},
        {"lists/1", "starting list 1"},  // a starting list he did not have yet
        {"bin/tavelion", "program 2"},
        {"text/font.0", "letter mesh 2"},
        {"common/pictures/perro.png", "shipped dog"},
        {"text/lesson", "master 1"},
    };
    for (const Case& c : cases) EXPECT_EQ(HomeText(c.path), c.text) << c.path;
    EXPECT_FALSE(Exists(m_home + "text/savedlsn.tavelion-part-Ab12Cd"));
    EXPECT_EQ(ModeOf(m_home + "bin/tavelion"), 0755u);
    // Compared with the build's mode rather than a fixed number, because the mode of a newly made
    // file depends on the umask of the test run.
    EXPECT_EQ(ModeOf(m_home + "text/font.0"), ModeOf(m_build + "text/font.0"));
}

TEST_F(InstallerTest, AnUnchangedShippedFileKeepsItsFileTimeAndAChangedOneIsNewer) {
    installer::Install(m_build, m_home);
    // The master's bytes did not change: its old time stays, so his working copy is not thrown away.
    EXPECT_EQ(TimeOf(m_home + "text/lesson"), 1000);
    // The mesh had different bytes, so it was written again and its time moved on from 1000.
    EXPECT_GT(TimeOf(m_home + "text/font.0"), 1000);

    // Installing the same build again writes nothing.
    for (const char* path : {"bin/tavelion", "text/font.0", "lists/1"}) SetModificationTime(m_home + path, 2000);
    const installer::InstallReport again = installer::Install(m_build, m_home);
    // Bytes that already match are skipped, not rewritten, so the second report lists nothing as
    // written although the whole build was walked again.
    EXPECT_TRUE(again.written.empty());
    for (const char* path : {"bin/tavelion", "text/font.0", "lists/1"}) EXPECT_EQ(TimeOf(m_home + path), 2000) << path;

    // A new master is installed, and is newer than the learner's copy.
    Build("text/lesson", "master 2");
    installer::Install(m_build, m_home);
    EXPECT_EQ(HomeText("text/lesson"), "master 2");
    // The time was still 1000 after the two earlier installations, so only this write can have
    // raised it.
    EXPECT_GT(TimeOf(m_home + "text/lesson"), 1000);
    EXPECT_EQ(HomeText("text/savedlsn"), "his working copy");
}

TEST_F(InstallerTest, WhatCannotBeInstalledIsReportedAndTheRestGoesOn) {
    std::filesystem::remove(m_home + "text/font.0");
    // The path exists but cannot be read as a file, and it has no record, so the installer decides
    // to write and the write itself fails.
    std::filesystem::create_directories(m_home + "text/font.0");  // a folder where a shipped file goes
    const installer::InstallReport report = installer::Install(m_build, m_home);
    ASSERT_EQ(report.errors.size(), 1u);
    EXPECT_EQ(report.errors[0], "text/font.0: it is a folder");
    // The failed mesh does not end the walk: the program file is still replaced in the same run.
    EXPECT_EQ(HomeText("bin/tavelion"), "program 2");
    // The iterator over a folder that does not exist reports an error at once, and the installer
    // passes that on instead of returning an empty report.
    EXPECT_FALSE(installer::Install(m_dir.Path() + "/no-build", m_home).errors.empty());
}

TEST_F(InstallerTest, AFirstInstallationInstallsEverythingShippedAndRecordsIt) {
    // The folder is not created here; Install has to make it.
    const std::string fresh = m_dir.Path() + "/fresh/";
    const installer::InstallReport report = installer::Install(m_build, fresh);
    EXPECT_TRUE(report.errors.empty());
    // Even lists/0 counts as written here, since a starting list is kept only where one already
    // stands or was once recorded.
    EXPECT_TRUE(report.kept.empty());
    for (const char* path : {"bin/tavelion", "text/lesson", "lists/0", "lists/1", "common/pictures/perro.png"}) {
        EXPECT_EQ(ReadBytes(fresh + path), ReadBytes(m_build + path)) << path;
    }
    for (const char* path : {"text/savedlsn", "options.txt", "text/score.twb"}) EXPECT_FALSE(Exists(fresh + path));
    installer::InstallRecord record;
    ASSERT_TRUE(record.Load(fresh));
    const uint64_t* dog = record.Find("common/pictures/perro.png");
    ASSERT_NE(dog, nullptr);
    EXPECT_EQ(*dog, installer::InstallRecord::Fingerprint(Bytes("shipped dog")));
    // The learner's files are passed over before anything is recorded, so a later installation
    // cannot take a missing one for a shipped file he removed.
    EXPECT_EQ(record.Find("text/savedlsn"), nullptr);
}

// After a first installation the learner removes one shipped file and changes another, and a new build
// ships new bytes for those two and for a third he left alone.
TEST_F(InstallerTest, ShippedFilesHeRemovedOrChangedStaySoAndThoseAsShippedAreRefreshed) {
    // This run leaves the record the rest depends on. text/lesson is skipped because its bytes
    // match, yet it is recorded too, and that lets the later rounds see it as still as shipped.
    installer::Install(m_build, m_home);
    std::filesystem::remove(m_home + "common/pictures/perro.png");  // deleted from the list editor
    // The first run put this list in place and recorded it, so its absence now reads as a removal;
    // without the record it would be installed again.
    std::filesystem::remove(m_home + "lists/1");
    Home("text/font.0", "his own letter mesh");
    Build("common/pictures/perro.png", "shipped dog 2");
    Build("lists/1", "starting list 1, second edition");
    Build("text/font.0", "letter mesh 3");
    Build("text/lesson", "master 2");
    struct {
        const char* path;
        const char* text;  // nullptr: not there
    } cases[] = {
        {"common/pictures/perro.png", nullptr},
        {"lists/1", nullptr},
        {"text/font.0", "his own letter mesh"},
        {"text/lesson", "master 2"},
        {"bin/tavelion", "program 2"},
    };
    // Keeping a file leaves its old fingerprint in the record. In the second round the edited mesh
    // therefore still differs from its record, and the removed picture still has one.
    for (int round = 0; round < 2; ++round) {  // and again: the record still knows
        SCOPED_TRACE(round);
        const installer::InstallReport report = installer::Install(m_build, m_home);
        EXPECT_TRUE(report.errors.empty());
        for (const auto& c : cases) {
            if (c.text) {
                EXPECT_EQ(HomeText(c.path), c.text) << c.path;
            } else {
                EXPECT_FALSE(Exists(m_home + c.path)) << c.path;
            }
        }
        Build("text/lesson", "master 3");
        // Index 3 is the text/lesson row, so the order of the table matters here.
        cases[3].text = "master 3";
    }
}

TEST_F(InstallerTest, WhatTheProgramMovedAsideInTheBuildIsNotShipped) {
    Build("text/savedlsn.damaged", "a damaged copy of a build run");
    // The name also begins with "lists/" and would be installed as a new starting list if the
    // damaged suffix were not recognised first. The two names cover the suffix alone and the
    // suffix with a number.
    Build("lists/0.damaged-2", "a damaged list of a build run");
    installer::Install(m_build, m_home);
    EXPECT_FALSE(Exists(m_home + "text/savedlsn.damaged"));
    EXPECT_FALSE(Exists(m_home + "lists/0.damaged-2"));
}

}  // namespace
