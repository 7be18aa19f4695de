#include "platform/audio/capture_device.h"

#include <gtest/gtest.h>

#include <numeric>
#include <vector>

namespace {

std::vector<uint8_t> Bytes(size_t n, uint8_t first) {
    std::vector<uint8_t> v(n);
    std::iota(v.begin(), v.end(), first);
    return v;
}

TEST(CaptureDeviceTest, HandsOutWholeBlocksInOrder) {
    auto capture = audio::CaptureDevice::OpenHeadless(8, 4);
    ASSERT_TRUE(capture);
    capture->Feed(Bytes(8, 0).data(), 8);
    EXPECT_EQ(capture->CompleteBlocks(), 0u);  // nothing is taken before Start
    capture->Start();
    const std::vector<uint8_t> in = Bytes(20, 1);
    capture->Feed(in.data(), 20);
    EXPECT_EQ(capture->CompleteBlocks(), 2u);
    std::vector<uint8_t> out(32, 0);
    EXPECT_EQ(capture->ReadBlocks(out.data(), 4), 16u);
    EXPECT_EQ(std::vector<uint8_t>(out.begin(), out.begin() + 16), std::vector<uint8_t>(in.begin(), in.begin() + 16));
    // The partial block stays; more bytes complete it, across the ring's end.
    const std::vector<uint8_t> more = Bytes(20, 100);
    capture->Feed(more.data(), 20);
    EXPECT_EQ(capture->ReadBlocks(out.data(), 4), 24u);
    EXPECT_EQ(out[0], in[16]);
    EXPECT_EQ(out[4], more[0]);
    EXPECT_EQ(out[23], more[19]);
}

TEST(CaptureDeviceTest, StartDropsTheLastTakeAndFullRingDropsNewSound) {
    auto capture = audio::CaptureDevice::OpenHeadless(8, 2);
    capture->Start();
    capture->Feed(Bytes(12, 0).data(), 12);
    capture->Stop();
    capture->Start();
    EXPECT_EQ(capture->CompleteBlocks(), 0u);
    capture->Feed(Bytes(20, 50).data(), 20);
    EXPECT_EQ(capture->CompleteBlocks(), 2u);
    EXPECT_EQ(capture->DroppedBytes(), 4u);
    std::vector<uint8_t> out(16);
    capture->ReadBlocks(out.data(), 2);
    EXPECT_EQ(out[0], 50);
    EXPECT_EQ(out[15], 65);
}

}  // namespace
