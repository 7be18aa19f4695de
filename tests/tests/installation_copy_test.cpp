/*
 * Checks that an InstallationCopy shields the folder it was made from and that two copies never
 * share a folder. The first test builds a small installation, snapshots it, then adds, overwrites
 * and removes files through relative paths while the copy is the working directory. Once the copy
 * is gone it compares the source with the snapshot.
 */
#include "tests/support/installation_copy.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "tests/support/file_bytes.h"
#include "tests/support/temp_install_dir.h"

namespace {

namespace fs = std::filesystem;
using testing_support::ReadBytes;
using testing_support::WriteBytes;

std::vector<uint8_t> Bytes(const std::string& text) { return std::vector<uint8_t>(text.begin(), text.end()); }

// Every file below `folder` with its bytes.
std::map<std::string, std::vector<uint8_t>> Contents(const fs::path& folder) {
    std::map<std::string, std::vector<uint8_t>> files;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        // The key is the path relative to the folder, so comparing two maps reveals added, removed
        // and changed files alike.
        if (entry.is_regular_file()) files[fs::relative(entry.path(), folder).string()] = ReadBytes(entry.path());
    }
    return files;
}

TEST(InstallationCopyTest, WhatTheProgramWritesStaysInTheCopyAndTheCopyGoesAfterwards) {
    testing_support::TempInstallDir dir;
    const fs::path app = fs::path(dir.Path()) / "app";
    for (const char* file : {"bin/tavelion", "text/lesson", "lists/0", "common/icons/a.png", "common/pictures/p.png",
                             "common/meshdata/old.x", "tavelion/models/cube.x", "ogg/0.ogg"}) {
        fs::create_directories((app / file).parent_path());
        // Each file holds its own path as content, so a read that lands on the wrong file is
        // noticed.
        WriteBytes((app / file).string(), Bytes(file));
    }
    const auto before = Contents(app);
    fs::path copied;
    {
        // The inner scope ends the copy's life before the checks that follow it.
        testing_support::InstallationCopy copy(app.string(), "copy-test");
        copied = copy.Path();
        EXPECT_EQ(fs::current_path(), copied);
        EXPECT_EQ(ReadBytes("common/icons/a.png"), Bytes("common/icons/a.png"));
        EXPECT_EQ(ReadBytes("ogg/0.ogg"), Bytes("ogg/0.ogg"));
        // The model installation, a gallery picture added and one removed, the exit's saves.
        WriteBytes("common/meshdata/cube.x", Bytes("a model copy"));
        // This file already exists in the source, so a link in place of a copy would let the write
        // change the original.
        WriteBytes("common/meshdata/old.x", Bytes("a new model copy"));
        WriteBytes("common/pictures/new.png", Bytes("an added picture"));
        fs::remove("common/pictures/p.png");
        WriteBytes("text/savedlsn", Bytes("working copy"));
        WriteBytes("lists/0", Bytes("an edited list"));
        WriteBytes("options.txt", Bytes("options"));
    }
    EXPECT_EQ(Contents(app), before);
    EXPECT_FALSE(fs::exists(copied));
}

TEST(InstallationCopyTest, TwoCopiesOfOneInstallationAreFoldersOfTheirOwn) {
    testing_support::TempInstallDir dir;
    const fs::path app = fs::path(dir.Path()) / "app";
    fs::create_directories(app / "text");
    testing_support::InstallationCopy first(app.string(), "copy-test");
    const fs::path firstPath = first.Path();
    testing_support::InstallationCopy second(app.string(), "copy-test");
    // The second copy is destroyed first and returns to the first copy's folder, which still
    // exists at that point.
    EXPECT_NE(firstPath, second.Path());
}

}  // namespace
