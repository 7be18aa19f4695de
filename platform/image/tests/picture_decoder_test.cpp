/*
 * Encodes small pictures in memory, decodes them again and checks size, channel order, orientation
 * and alpha. The same encoded bytes are then cut short or given false header sizes, and the
 * decoders must refuse them and leave the result empty. Encodings is the table that most
 * format-wide tests walk, while SetDeclaredSize and SolidCmykJpeg make the inputs our encoders do
 * not produce. The last test takes the same pictures through real files, including ones at and
 * just over the size limit.
 */
#include <gtest/gtest.h>

#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <jpeglib.h>

#include "platform/image/picture_decoder.h"
#include "platform/image/picture_encoder.h"
#include "platform/image/tests/picture_test_support.h"
#include "tests/support/file_bytes.h"
#include "tests/support/named_pipe.h"
#include "tests/support/temp_install_dir.h"

using image::Picture;
using image::PictureFormat;
using image_testing::MaxChannelDifference;
using image_testing::Pattern;

namespace {

// One row for each supported format: how to make a file of it and what a round trip may change.
struct Encoding {
    const char* name;
    PictureFormat format;
    std::function<std::vector<uint8_t>(const Picture&)> encode;
    // When false, decoded alpha must be 255 throughout, whatever the source held.
    bool keepsAlpha;
    int tolerance;  // JPEG is lossy
};

// Built on the first call and shared afterwards. EncodingOf finds a format by its row here, so a
// new format needs one too.
const std::vector<Encoding>& Encodings() {
    static const std::vector<Encoding> encodings = {
        {"jpeg", PictureFormat::Jpeg, [](const Picture& p) { return image::EncodeJpeg(p, 95); }, false, 24},
        {"png", PictureFormat::Png, image::EncodePng, true, 0},
        {"bmp", PictureFormat::Bmp, image::EncodeBmp24, false, 0},
        {"tga", PictureFormat::Tga, image::EncodeTga32, true, 0},
    };
    return encodings;
}

// Writes the low `bytes` bytes of v at `at`. For 9000, which is 0x2328, a two-byte big-endian
// field becomes 23 28 and a little-endian one 28 23. The caller makes sure the field lies inside
// the buffer.
void PutField(std::vector<uint8_t>& b, size_t at, int bytes, bool bigEndian, uint32_t v) {
    for (int i = 0; i < bytes; ++i) b[at + (bigEndian ? bytes - 1 - i : i)] = uint8_t(v >> (8 * i));
}

// Scans for the marker of a baseline (C0) or progressive (C2) frame, starting after the two-byte
// start marker. The bound i + 9 keeps the size fields at i + 5 to i + 8 inside the buffer. A
// return of 0 means not found, as a real match is at 2 or later.
size_t FindJpegFrameHeader(const std::vector<uint8_t>& b) {
    for (size_t i = 2; i + 9 < b.size(); ++i) {
        if (b[i] == 0xFF && (b[i + 1] == 0xC0 || b[i + 1] == 0xC2)) return i;
    }
    return 0;
}

// Rewrites the width and height a file's header declares, keeping the PNG header's checksum right so
// that only the sizes are wrong.
void SetDeclaredSize(PictureFormat format, std::vector<uint8_t>& b, uint32_t width, uint32_t height) {
    switch (format) {
        case PictureFormat::Jpeg: {
            const size_t sof = FindJpegFrameHeader(b);
            // The marker, the segment length and the sample precision take 2 + 2 + 1 bytes, so
            // height comes at 5, with width after it.
            PutField(b, sof + 5, 2, true, height);
            PutField(b, sof + 7, 2, true, width);
            break;
        }
        case PictureFormat::Png: {
            // The signature, the chunk length and the chunk type take 8 + 4 + 4 bytes, which puts
            // the width at 16.
            PutField(b, 16, 4, true, width);
            PutField(b, 20, 4, true, height);
            uint32_t crc = 0xFFFFFFFFu;  // over the chunk type and data, bytes 12..28
            for (size_t i = 12; i < 29; ++i) {
                crc ^= b[i];
                // One bit of the CRC at a time: 0 - 1 wraps to all ones and lets the polynomial
                // through, while 0 - 0 masks it out and leaves a plain shift.
                for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
            }
            // The checksum follows the 13 header bytes at 16 to 28. Left stale, it would get the
            // file refused as corrupt and the size checks would go untested.
            PutField(b, 29, 4, true, crc ^ 0xFFFFFFFFu);
            break;
        }
        case PictureFormat::Bmp:
            PutField(b, 18, 4, false, width);
            // The field is signed when read back: 0xFFFFF000 becomes -4096, that is 4096 rows
            // stored from the top.
            PutField(b, 22, 4, false, height);
            break;
        case PictureFormat::Tga:
            PutField(b, 12, 2, false, width);
            PutField(b, 14, 2, false, height);
            break;
        case PictureFormat::Unknown: break;
    }
}

// A solid CMYK JPEG as Adobe's programs write it (inks stored inverted, with the Adobe marker): our
// encoder only writes colour pictures, so this one is made by hand.
std::vector<uint8_t> SolidCmykJpeg(int width, int height, const uint8_t (&inverted)[4]) {
    struct Errors {
        // First member, so the error handler can cast cinfo's err pointer back to the whole
        // struct.
        jpeg_error_mgr base;
        jmp_buf jump;
    };
    jpeg_compress_struct cinfo{};
    Errors errors{};
    cinfo.err = jpeg_std_error(&errors.base);
    errors.base.error_exit = [](j_common_ptr c) { longjmp(reinterpret_cast<Errors*>(c->err)->jump, 1); };
    unsigned char* buffer = nullptr;
    unsigned long length = 0;
    // Made before setjmp, so a jump out of libjpeg does not skip its destructor.
    std::vector<uint8_t> row(static_cast<size_t>(width) * 4);
    for (size_t i = 0; i < row.size(); ++i) row[i] = inverted[i % 4];
    if (setjmp(errors.jump)) {
        jpeg_destroy_compress(&cinfo);
        std::free(buffer);
        return {};
    }
    jpeg_create_compress(&cinfo);
    jpeg_mem_dest(&cinfo, &buffer, &length);
    cinfo.image_width = static_cast<JDIMENSION>(width);
    cinfo.image_height = static_cast<JDIMENSION>(height);
    cinfo.input_components = 4;
    // For this colour space libjpeg's defaults write the Adobe marker and store the ink values as
    // given, with no inversion of its own.
    cinfo.in_color_space = JCS_CMYK;
    jpeg_set_defaults(&cinfo);
    // The highest quality keeps the loss small enough for the tolerance of 3 used on the decoded
    // colours.
    jpeg_set_quality(&cinfo, 100, TRUE);
    jpeg_start_compress(&cinfo, TRUE);
    while (cinfo.next_scanline < cinfo.image_height) {
        JSAMPROW p = row.data();
        jpeg_write_scanlines(&cinfo, &p, 1);
    }
    jpeg_finish_compress(&cinfo);
    std::vector<uint8_t> bytes(buffer, buffer + length);
    jpeg_destroy_compress(&cinfo);
    std::free(buffer);
    return bytes;
}

const Encoding& EncodingOf(PictureFormat format) {
    for (const Encoding& e : Encodings())
        if (e.format == format) return e;
    // Reached for Unknown, which has no row in the table.
    return Encodings().front();
}

}  // namespace

TEST(PictureDecoderTest, EveryFormatDecodesToItsOwnSizeInBgraOrder) {
    const Picture source = Pattern(7, 5);  // odd sizes: no rounding to powers of two, BMP row padding
    for (const Encoding& e : Encodings()) {
        const std::vector<uint8_t> bytes = e.encode(source);
        ASSERT_FALSE(bytes.empty()) << e.name;
        // Detection is checked separately, so a wrong guess is told apart from a decoder that
        // fails.
        EXPECT_EQ(image::DetectFormat(bytes.data(), bytes.size()), e.format) << e.name;
        Picture decoded;
        ASSERT_TRUE(image::DecodePicture(bytes.data(), bytes.size(), decoded)) << e.name;
        EXPECT_EQ(decoded.width, 7) << e.name;
        EXPECT_EQ(decoded.height, 5) << e.name;
        EXPECT_LE(MaxChannelDifference(decoded, source, false), e.tolerance) << e.name;
        for (size_t i = 3; i < decoded.bgra.size(); i += 4) {
            // i starts at 3 and steps by 4, so it visits the alpha bytes alone. They must match
            // exactly, even for the formats with a colour tolerance.
            ASSERT_EQ(decoded.bgra[i], e.keepsAlpha ? source.bgra[i] : 255) << e.name << " texel " << i / 4;
        }
    }
}

TEST(PictureDecoderTest, TopLeftPixelStaysTopLeft) {
    // A picture dark everywhere but one bright red corner: a decoder flipping BMP or TGA rows moves it.
    Picture source = Pattern(16, 16);
    for (size_t i = 0; i < source.bgra.size(); i += 4) {
        source.bgra[i] = source.bgra[i + 1] = source.bgra[i + 2] = 10;
        source.bgra[i + 3] = 255;
    }
    // The bright corner is 4 pixels wide and the dark probe at (14, 14) lies in another 8 x 8 JPEG
    // block, so compression cannot smear one into the other. Red is 250 against 10, which leaves
    // room for loss around the bounds of 200 and 50.
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) source.Pixel(x, y)[2] = 250;
    for (const Encoding& e : Encodings()) {
        const std::vector<uint8_t> bytes = e.encode(source);
        Picture decoded;
        ASSERT_TRUE(image::DecodePicture(bytes.data(), bytes.size(), decoded)) << e.name;
        EXPECT_GT(decoded.Pixel(1, 1)[2], 200) << e.name;
        EXPECT_LT(decoded.Pixel(14, 14)[2], 50) << e.name;
    }
}

TEST(PictureDecoderTest, DamagedFilesFailCleanly) {
    const Picture source = Pattern(40, 30);
    // A named way to spoil an encoded file in place; the loops below apply each one to a fresh
    // encoding in each format.
    struct Damage {
        const char* what;
        std::function<void(std::vector<uint8_t>&)> apply;
    };
    const Damage damages[] = {
        {"empty", [](std::vector<uint8_t>& b) { b.clear(); }},
        {"only the first bytes", [](std::vector<uint8_t>& b) { b.resize(6); }},
        {"cut in half", [](std::vector<uint8_t>& b) { b.resize(b.size() / 2); }},
        {"last quarter missing", [](std::vector<uint8_t>& b) { b.resize(b.size() * 3 / 4); }},
    };
    for (const Encoding& e : Encodings()) {
        for (const Damage& d : damages) {
            std::vector<uint8_t> bytes = e.encode(source);
            d.apply(bytes);
            Picture decoded;
            // A leftover value from an earlier picture: the decoder has to reset it even when it
            // gives up at the first check.
            decoded.width = 99;
            EXPECT_FALSE(image::DecodePicture(bytes.data(), bytes.size(), decoded)) << e.name << ": " << d.what;
            EXPECT_EQ(decoded.width, 0) << e.name << ": " << d.what;
            EXPECT_TRUE(decoded.bgra.empty()) << e.name << ": " << d.what;
        }
    }
}

TEST(PictureDecoderTest, CmykJpegsBecomeRgbAndDamagedOnesFailCleanly) {
    // Inverted inks: cyan 0 (stored 255), magenta half, yellow full (stored 0), black 1/5 (stored 204).
    const uint8_t inks[4] = {255, 128, 0, 204};
    const std::vector<uint8_t> whole = SolidCmykJpeg(48, 40, inks);
    ASSERT_FALSE(whole.empty());
    Picture decoded;
    ASSERT_TRUE(image::DecodeJpeg(whole.data(), whole.size(), decoded));
    ASSERT_EQ(decoded.width, 48);
    ASSERT_EQ(decoded.height, 40);
    // The first pixel, the last one of 48 x 40 and one inside, so an error in the row conversion
    // at either end would show.
    for (const auto& [x, y] : {std::pair{0, 0}, std::pair{47, 39}, std::pair{20, 17}}) {
        const uint8_t* p = decoded.Pixel(x, y);
        EXPECT_NEAR(p[0], 0, 3) << x << "," << y;                 // blue: yellow ink taken away
        // Magenta times black: 128 * 204 / 255 is 102 after rounding down. The other two follow
        // the same rule: 0 * 204 / 255 is 0 and 255 * 204 / 255 is 204.
        EXPECT_NEAR(p[1], 128 * 204 / 255, 3) << x << "," << y;  // green
        EXPECT_NEAR(p[2], 204, 3) << x << "," << y;               // red: only the black darkens it
        EXPECT_EQ(p[3], 255);
    }
    // A cut file fails in the middle of the rows, after the row buffers exist: nothing may stay behind
    // (the leak checker watches this test).
    for (size_t keep : {whole.size() / 2, whole.size() - 40}) {
        // Copied into a vector of the exact length, so a read past the cut leaves the allocation
        // and a memory checker can see it.
        const std::vector<uint8_t> cut(whole.begin(), whole.begin() + static_cast<long>(keep));
        decoded.width = 99;
        EXPECT_FALSE(image::DecodeJpeg(cut.data(), cut.size(), decoded)) << keep;
        EXPECT_EQ(decoded.width, 0);
        EXPECT_TRUE(decoded.bgra.empty());
    }
}

// Two kinds of lie in a header: sides outside 1 to 4096, and sides within the limit for which the
// file has too little data. The 4000 and 1000 squares are of the second kind, as their files still
// hold 8 x 8 pixels.
TEST(PictureDecoderTest, HeaderSizesBeyondTheFileOrTheLimitAreRefused) {
    const Picture source = Pattern(8, 8);
    const struct Case {
        const char* what;
        PictureFormat format;
        uint32_t width, height;
    } cases[] = {
        {"jpeg 9000 wide", PictureFormat::Jpeg, 9000, 8},
        {"jpeg no height", PictureFormat::Jpeg, 8, 0},
        {"jpeg rows missing", PictureFormat::Jpeg, 4000, 4000},
        {"png 5000 square", PictureFormat::Png, 5000, 5000},
        {"png rows missing", PictureFormat::Png, 1000, 1000},
        {"bmp 5000 wide", PictureFormat::Bmp, 5000, 8},
        {"bmp huge top-down", PictureFormat::Bmp, 8, 0xFFFFF000u},  // a negative height means top-down
        {"bmp rows missing", PictureFormat::Bmp, 1000, 1000},
        {"tga 5000 wide", PictureFormat::Tga, 5000, 8},
        {"tga rows missing", PictureFormat::Tga, 1000, 1000},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> bytes = EncodingOf(c.format).encode(source);
        SetDeclaredSize(c.format, bytes, c.width, c.height);
        Picture decoded;
        EXPECT_FALSE(image::DecodePicture(bytes.data(), bytes.size(), decoded)) << c.what;
        EXPECT_TRUE(decoded.bgra.empty()) << c.what;
    }
    std::vector<uint8_t> tga = image::EncodeTga32(source);
    // Counting bytes alone would not catch this: 13 bits round up to 2 bytes, and 18 + 64 * 2 =
    // 146 is less than the file holds. The refusal has to come from stb_image reading the header.
    tga[16] = 13;  // bits per pixel no reader knows
    Picture decoded;
    EXPECT_FALSE(image::DecodePicture(tga.data(), tga.size(), decoded));
}

TEST(PictureDecoderTest, SidesUpTo4096AreReadAndLongerOnesRefused) {
    for (const Encoding& e : Encodings()) {
        // The other side is 1, which tests the limit in both directions without a large picture.
        for (const auto& [width, height] : {std::pair{4096, 1}, std::pair{1, 4096}}) {
            std::vector<uint8_t> bytes = e.encode(Pattern(width, height));
            Picture decoded;
            ASSERT_TRUE(image::DecodePicture(bytes.data(), bytes.size(), decoded)) << e.name << " " << width;
            EXPECT_EQ(decoded.width, width);
            EXPECT_EQ(decoded.height, height);
            // Just the long side grows, from 4096 to 4097; the short one stays 1.
            SetDeclaredSize(e.format, bytes, width == 4096 ? 4097 : 1, height == 4096 ? 4097 : 1);
            EXPECT_FALSE(image::DecodePicture(bytes.data(), bytes.size(), decoded)) << e.name << " " << width;
        }
    }
    // BMP and TGA read whatever rows the header declares, so a file with twice the pixels shows that the
    // limit alone refuses a side of 4097: the same file declared one pixel smaller is read.
    for (PictureFormat format : {PictureFormat::Bmp, PictureFormat::Tga}) {
        // A 4096 x 2 file holds 8192 pixels, so a declared 4097 x 1 has data enough and fails by
        // its side alone, while 4095 x 1 passes. The last two rows repeat this for the height.
        for (const auto& [width, height, declaredWidth, declaredHeight, accepted] :
             {std::tuple{4096, 2, 4097, 1, false}, std::tuple{4096, 2, 4095, 1, true},
              std::tuple{2, 4096, 1, 4097, false}, std::tuple{2, 4096, 1, 4095, true}}) {
            std::vector<uint8_t> bytes = EncodingOf(format).encode(Pattern(width, height));
            SetDeclaredSize(format, bytes, declaredWidth, declaredHeight);
            Picture decoded;
            EXPECT_EQ(image::DecodePicture(bytes.data(), bytes.size(), decoded), accepted)
                << EncodingOf(format).name << " " << declaredWidth << "x" << declaredHeight;
        }
    }
}

// None of these begins with the JPEG, PNG or BMP signature, so they all get as far as the TGA
// header test, which must turn them down.
TEST(PictureDecoderTest, OtherFormatsAndTextAreNotPictures) {
    const std::vector<std::string> samples = {"just some text in a file\n", "GIF89a\x01\x00\x01\x00",
                                              std::string(64, '\0'), "DDS |\x00\x00\x00"};
    for (const std::string& s : samples) {
        Picture decoded;
        EXPECT_FALSE(image::DecodePicture(reinterpret_cast<const uint8_t*>(s.data()), s.size(), decoded)) << s;
    }
}

TEST(PictureFileTest, FilesAreReadWholeWithinTheLimit) {
    testing_support::TempInstallDir dir;
    const std::vector<uint8_t> png = image::EncodePng(Pattern(3, 2));
    testing_support::WriteBytes("good.png", png);
    testing_support::WriteBytes("empty.jpg", std::vector<uint8_t>{});
    // A file over 32 MiB made sparse, so the test stays cheap; it starts as a valid PNG.
    testing_support::WriteBytes("huge.png", png);
    // One byte over the limit. The valid PNG at the start means that the length, not the content,
    // is the reason for the refusal.
    std::filesystem::resize_file("huge.png", image::kMaxPictureFileBytes + 1);
    testing_support::WriteBytes("at_limit.png", png);
    std::filesystem::resize_file("at_limit.png", image::kMaxPictureFileBytes);

    Picture decoded;
    EXPECT_TRUE(image::LoadPictureFile("good.png", decoded));
    EXPECT_EQ(decoded.width, 3);
    EXPECT_FALSE(image::LoadPictureFile("huge.png", decoded));
    EXPECT_TRUE(image::LoadPictureFile("at_limit.png", decoded));  // trailing bytes after IEND are ignored
    EXPECT_FALSE(image::LoadPictureFile("empty.jpg", decoded));
    EXPECT_FALSE(image::LoadPictureFile("missing.jpg", decoded));
    EXPECT_FALSE(image::LoadPictureFile("common", decoded));  // a folder
    // The load of at_limit.png filled this picture, so finding it empty shows that the failed
    // loads after it cleared the result.
    EXPECT_TRUE(decoded.bgra.empty());
    testing_support::MakeNamedPipe("pipe.png");
    // Opening a pipe for reading can wait for a writer that does not come, so the load runs inside
    // a helper that checks it returns.
    EXPECT_TRUE(testing_support::ReturnsWithoutAWriter("pipe.png", [&decoded] {
        EXPECT_FALSE(image::LoadPictureFile("pipe.png", decoded));
    }));
}
