/*
 * Runs registering, querying, clearing and family look-up against the real fontconfig, using a
 * copy of the face written into a temporary installation folder. Registration is state of the
 * whole process, so TearDown clears it; otherwise one test's font would still be known in the
 * next.
 */
#include "platform/font/font_registry.h"

#include <gtest/gtest.h>

#include "platform/font/font_face.h"
#include "tests/support/file_bytes.h"
#include "tests/support/temp_install_dir.h"

namespace font {
namespace {

const char* const kVeraPath = "/usr/share/fonts/truetype/ttf-bitstream-vera/Vera.ttf";

// The program registers its own copy of the face from the installation folder.
class FontRegistryTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::vector<uint8_t> vera = testing_support::ReadBytes(kVeraPath);
        ASSERT_FALSE(vera.empty()) << "the test needs " << kVeraPath;
        testing_support::WriteBytes("text/vera.ttf", vera);
    }
    void TearDown() override { ClearRegisteredFonts(); }

    testing_support::TempInstallDir install;
};

TEST_F(FontRegistryTest, AFileIsKnownToTheProcessFromRegistrationUntilCleared) {
    // The file already exists on disk, so this shows that existence alone does not count as
    // registered.
    EXPECT_FALSE(IsFontFileRegistered("text/vera.ttf"));
    ASSERT_TRUE(RegisterFontFile("text/vera.ttf"));
    EXPECT_TRUE(IsFontFileRegistered("text/vera.ttf"));
    // The absolute spelling resolves to the same path as the relative one used to register.
    EXPECT_TRUE(IsFontFileRegistered(install.Path() + "/text/vera.ttf"));
    ClearRegisteredFonts();
    EXPECT_FALSE(IsFontFileRegistered("text/vera.ttf"));
}

TEST_F(FontRegistryTest, FilesWithoutAFontAreRefused) {
    testing_support::WriteBytes("text/notes.ttf", std::vector<uint8_t>(512, 'x'));
    EXPECT_FALSE(RegisterFontFile("text/notes.ttf"));
    EXPECT_FALSE(RegisterFontFile("text/missing.ttf"));
    EXPECT_FALSE(RegisterFontFile(""));
}

TEST_F(FontRegistryTest, AFamilyNameLeadsToAFileThatOpens) {
    ASSERT_TRUE(RegisterFontFile("text/vera.ttf"));
    // The second name makes fontconfig fall back to a similar face, which must still be a file
    // FontFace can open.
    for (const char* family : {"Bitstream Vera Sans", "No Such Family At All"}) {
        std::string file = FindFontFile(family);
        ASSERT_FALSE(file.empty()) << family;
        EXPECT_NE(FontFace::OpenFile(file, 32), nullptr) << file;
    }
}

}  // namespace
}  // namespace font
