// Installing the shipped models into the mesh-data folder at start-up.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "mindmap/model_byte_exchange.h"
#include "mindmap/model_installation.h"
#include "mindmap/tests/scene_test_support.h"
#include "mindmap/x_file_mesh.h"
#include "tests/support/file_bytes.h"
#include "tests/support/temp_install_dir.h"

namespace {

namespace fs = std::filesystem;
using namespace scene_test;

class ModelInstallationTest : public ::testing::Test {
protected:
    // The stream is a temporary that closes at the end of the statement, so the file is complete
    // before the next step reads it. Binary mode keeps the byte count equal to the text.
    static void WriteSource(const std::string& name, const std::string& text) {
        std::ofstream("tavelion/models/" + name, std::ios::binary) << text;
    }
    static std::string Read(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    static void SetTime(const std::string& path, fs::file_time_type time) { fs::last_write_time(path, time); }

    InstallDir dir;
    const std::string cube = BoxModelText(-1, -1, -1, 1, 1, 1);
};

TEST_F(ModelInstallationTest, AMissingCopyIsMadeExchangedAndReadsBackAsTheModel) {
    WriteSource("cube.x", cube);
    InstallModelFiles();
    const std::string copy = Read("common/meshdata/cube.x");
    ASSERT_EQ(copy.size(), cube.size());
    EXPECT_NE(copy, cube);
    std::string undone = copy;
    // Exchanging the bytes a second time puts them back, so this must give the source again. The
    // mesh below is created from the installed copy, still exchanged, so the loader has to undo
    // the exchange by itself.
    ExchangeModelBytes(reinterpret_cast<uint8_t*>(undone.data()), undone.size());
    EXPECT_EQ(undone, cube);
    CXFileMesh mesh;
    EXPECT_TRUE(mesh.Create(u"cube", 0, 0, 0));
}

TEST_F(ModelInstallationTest, ANewerSourceReplacesTheCopyAndAnUnchangedCopyKeepsItsTime) {
    WriteSource("cube.x", cube);
    InstallModelFiles();
    const auto now = fs::file_time_type::clock::now();
    // The source gets an older time than the copy, 2 hours back against 1, so no copying is due.
    // The expected time is read back from the file, because the file system may store it more
    // coarsely than the clock gives it.
    SetTime("tavelion/models/cube.x", now - std::chrono::hours(2));
    SetTime("common/meshdata/cube.x", now - std::chrono::hours(1));
    const auto copyTime = fs::last_write_time("common/meshdata/cube.x");
    InstallModelFiles();
    EXPECT_EQ(fs::last_write_time("common/meshdata/cube.x"), copyTime);

    const std::string wider = BoxModelText(-3, -1, -1, 3, 1, 1);
    WriteSource("cube.x", wider);  // written now: newer than the copy
    InstallModelFiles();
    std::string copy = Read("common/meshdata/cube.x");
    ExchangeModelBytes(reinterpret_cast<uint8_t*>(copy.data()), copy.size());
    EXPECT_EQ(copy, wider);
}

TEST_F(ModelInstallationTest, OnlyRegularModelFilesAreCopied) {
    WriteSource("notes.txt", cube);
    WriteSource("x", cube);
    WriteSource("Frame.X", cube);  // the extension matches whatever its case
    std::ofstream("outside.x") << cube;
    // A link's target is resolved from the folder the link is in, so this one reaches the real
    // outside.x and is left out for being a link, not for being broken.
    ASSERT_EQ(::symlink("../../outside.x", "tavelion/models/link.x"), 0);
    fs::create_directory("tavelion/models/folder.x");
    InstallModelFiles();
    std::vector<std::string> copies;
    for (const auto& entry : fs::directory_iterator("common/meshdata")) copies.push_back(entry.path().filename());
    EXPECT_EQ(copies, std::vector<std::string>{"Frame.X"});
}

TEST_F(ModelInstallationTest, AMissingModelsFolderInstallsNothing) {
    fs::remove_all("tavelion");
    InstallModelFiles();
    EXPECT_TRUE(fs::is_empty("common/meshdata"));
}

TEST_F(ModelInstallationTest, AFailedCopyLeavesTheOldCopyWhole) {
    WriteSource("cube.x", cube);
    InstallModelFiles();
    // The old copy holds exchanged bytes, so the comparison is made with what was installed, not
    // with the source text. Two failures are tried: a source that exists but is a folder, and one
    // that does not exist.
    const std::string before = Read("common/meshdata/cube.x");
    // An unreadable source (a folder cannot be read as a file) writes nothing.
    EXPECT_FALSE(CopyModelFile("tavelion/models", "common/meshdata/cube.x"));
    EXPECT_EQ(Read("common/meshdata/cube.x"), before);
    EXPECT_FALSE(CopyModelFile("tavelion/models/none.x", "common/meshdata/cube.x"));
    EXPECT_EQ(Read("common/meshdata/cube.x"), before);
}

}  // namespace
