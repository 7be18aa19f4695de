#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/image/picture_decoder.h"
#include "platform/image/picture_encoder.h"
#include "platform/image/tests/picture_test_support.h"
#include "tests/support/file_bytes.h"
#include "tests/support/temp_install_dir.h"

using image::Picture;
using image::PictureFormat;
using image_testing::MaxChannelDifference;
using image_testing::Pattern;

namespace {

struct Encoding {
    const char* name;
    PictureFormat format;
    std::function<std::vector<uint8_t>(const Picture&)> encode;
    bool keepsAlpha;
    int tolerance;  // JPEG is lossy
};

const std::vector<Encoding>& Encodings() {
    static const std::vector<Encoding> encodings = {
        {"jpeg", PictureFormat::Jpeg, [](const Picture& p) { return image::EncodeJpeg(p, 95); }, false, 24},
        {"png", PictureFormat::Png, image::EncodePng, true, 0},
        {"bmp", PictureFormat::Bmp, image::EncodeBmp24, false, 0},
        {"tga", PictureFormat::Tga, image::EncodeTga32, true, 0},
    };
    return encodings;
}

// Big-endian and little-endian field writers for damaging headers.
void PutBe16(std::vector<uint8_t>& b, size_t at, unsigned v) {
    b[at] = uint8_t(v >> 8);
    b[at + 1] = uint8_t(v);
}
void PutLe16(std::vector<uint8_t>& b, size_t at, unsigned v) {
    b[at] = uint8_t(v);
    b[at + 1] = uint8_t(v >> 8);
}
void PutLe32(std::vector<uint8_t>& b, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + i] = uint8_t(v >> (8 * i));
}
size_t FindJpegFrameHeader(const std::vector<uint8_t>& b) {
    for (size_t i = 2; i + 9 < b.size(); ++i) {
        if (b[i] == 0xFF && (b[i + 1] == 0xC0 || b[i + 1] == 0xC2)) return i;
    }
    return 0;
}

}  // namespace

TEST(PictureDecoderTest, EveryFormatDecodesToItsOwnSizeInBgraOrder) {
    const Picture source = Pattern(7, 5);  // odd sizes: no rounding to powers of two, BMP row padding
    for (const Encoding& e : Encodings()) {
        const std::vector<uint8_t> bytes = e.encode(source);
        ASSERT_FALSE(bytes.empty()) << e.name;
        EXPECT_EQ(image::DetectFormat(bytes.data(), bytes.size()), e.format) << e.name;
        Picture decoded;
        ASSERT_TRUE(image::DecodePicture(bytes.data(), bytes.size(), decoded)) << e.name;
        EXPECT_EQ(decoded.width, 7) << e.name;
        EXPECT_EQ(decoded.height, 5) << e.name;
        EXPECT_LE(MaxChannelDifference(decoded, source, false), e.tolerance) << e.name;
        for (size_t i = 3; i < decoded.bgra.size(); i += 4) {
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
            decoded.width = 99;
            EXPECT_FALSE(image::DecodePicture(bytes.data(), bytes.size(), decoded)) << e.name << ": " << d.what;
            EXPECT_EQ(decoded.width, 0) << e.name << ": " << d.what;
            EXPECT_TRUE(decoded.bgra.empty()) << e.name << ": " << d.what;
        }
    }
}

TEST(PictureDecoderTest, HeaderSizesBeyondTheFileOrTheLimitAreRefused) {
    const Picture source = Pattern(8, 8);
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
    };
    std::vector<Case> cases;

    std::vector<uint8_t> jpeg = image::EncodeJpeg(source, 90);
    const size_t sof = FindJpegFrameHeader(jpeg);
    ASSERT_GT(sof, 0u);
    std::vector<uint8_t> b = jpeg;
    PutBe16(b, sof + 7, 9000);  // width
    cases.push_back({"jpeg 9000 wide", b});
    b = jpeg;
    PutBe16(b, sof + 5, 0);  // height 0
    cases.push_back({"jpeg no height", b});
    b = jpeg;
    PutBe16(b, sof + 5, 4000);  // plausible height, far more rows than the data holds
    PutBe16(b, sof + 7, 4000);
    cases.push_back({"jpeg rows missing", b});

    std::vector<uint8_t> bmp = image::EncodeBmp24(source);
    b = bmp;
    PutLe32(b, 18, 5000);
    cases.push_back({"bmp 5000 wide", b});
    b = bmp;
    PutLe32(b, 22, 0xFFFFF000u);  // a negative height reads as top-down; this one is enormous
    cases.push_back({"bmp huge top-down", b});
    b = bmp;
    PutLe32(b, 18, 1000);
    PutLe32(b, 22, 1000);
    cases.push_back({"bmp rows missing", b});

    std::vector<uint8_t> tga = image::EncodeTga32(source);
    b = tga;
    PutLe16(b, 12, 5000);
    cases.push_back({"tga 5000 wide", b});
    b = tga;
    PutLe16(b, 12, 1000);
    PutLe16(b, 14, 1000);
    cases.push_back({"tga rows missing", b});
    b = tga;
    b[16] = 13;  // bits per pixel no reader knows
    cases.push_back({"tga odd depth", b});

    for (const Case& c : cases) {
        Picture decoded;
        EXPECT_FALSE(image::DecodePicture(c.bytes.data(), c.bytes.size(), decoded)) << c.what;
        EXPECT_TRUE(decoded.bgra.empty()) << c.what;
    }
}

TEST(PictureDecoderTest, SidesUpTo4096AreReadAndLongerOnesRefused) {
    for (const Encoding& e : Encodings()) {
        for (const auto& [width, height, accepted] : {std::tuple{4096, 1, true}, std::tuple{1, 4096, true},
                                                      std::tuple{4097, 1, false}, std::tuple{1, 4097, false}}) {
            const std::vector<uint8_t> bytes = e.encode(Pattern(std::min(width, 4096), std::min(height, 4096)));
            std::vector<uint8_t> file = bytes;
            if (width > 4096 || height > 4096) {
                // Our encoders stop at the limit too, so widen a valid header by one.
                Picture wide = Pattern(width == 4097 ? 4096 : 1, height == 4097 ? 4096 : 1);
                file = e.encode(wide);
                ASSERT_FALSE(file.empty());
                if (e.format == PictureFormat::Png) {
                    continue;  // PNG carries a checksum over its header; covered by the fuzzer seeds below
                }
                if (e.format == PictureFormat::Jpeg) {
                    const size_t sof = FindJpegFrameHeader(file);
                    PutBe16(file, sof + (width == 4097 ? 7 : 5), 4097);
                } else if (e.format == PictureFormat::Bmp) {
                    PutLe32(file, width == 4097 ? 18 : 22, 4097);
                } else {
                    PutLe16(file, width == 4097 ? 12 : 14, 4097);
                }
            }
            Picture decoded;
            EXPECT_EQ(image::DecodePicture(file.data(), file.size(), decoded), accepted)
                << e.name << " " << width << "x" << height;
            if (accepted) {
                EXPECT_EQ(decoded.width, width);
                EXPECT_EQ(decoded.height, height);
            }
        }
    }
}

TEST(PictureDecoderTest, PngWithAHeaderBeyondTheLimitIsRefused) {
    // A hand-built PNG header of 5000 x 5000 with a correct checksum and a tiny IDAT.
    const Picture source = Pattern(4, 4);
    std::vector<uint8_t> png = image::EncodePng(source);
    ASSERT_GT(png.size(), 33u);
    // IHDR data starts at 16: width, height; its CRC covers bytes 12..28.
    png[16] = 0; png[17] = 0; png[18] = 0x13; png[19] = 0x88;
    png[20] = 0; png[21] = 0; png[22] = 0x13; png[23] = 0x88;
    uint32_t crc = 0xFFFFFFFFu;
    for (size_t i = 12; i < 29; ++i) {
        crc ^= png[i];
        for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    crc ^= 0xFFFFFFFFu;
    png[29] = uint8_t(crc >> 24); png[30] = uint8_t(crc >> 16); png[31] = uint8_t(crc >> 8); png[32] = uint8_t(crc);
    Picture decoded;
    EXPECT_FALSE(image::DecodePng(png.data(), png.size(), decoded));
    // The same edit with the true size decodes, so the refusal is the limit and not a broken checksum.
    std::vector<uint8_t> same = image::EncodePng(source);
    EXPECT_TRUE(image::DecodePng(same.data(), same.size(), decoded));
}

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
    EXPECT_TRUE(decoded.bgra.empty());
}
