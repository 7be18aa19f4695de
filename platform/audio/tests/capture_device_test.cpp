/*
 * Drives a headless capture device by hand through Feed, so that block hand-out, restarts,
 * overflow and notifications can be checked byte by byte without sound hardware. The rings are
 * only 16 or 32 bytes long, so a few fed bytes fill or wrap them. Feeding counts only after Start,
 * and ReadBlocks makes room for further bytes.
 */
#include "platform/audio/capture_device.h"

#include <gtest/gtest.h>

#include <numeric>
#include <vector>

namespace {

// Counting bytes let the comparisons show a lost, repeated or misplaced byte.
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
    // The 4 bytes left over and the 20 new ones make 24, three whole blocks; the write ran from
    // ring offset 20 past 32 to offset 8.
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
    // The ring holds 16 bytes, so the first 16 of these (50 to 65) are kept and the last 4 are
    // dropped.
    capture->Feed(Bytes(20, 50).data(), 20);
    EXPECT_EQ(capture->CompleteBlocks(), 2u);
    EXPECT_EQ(capture->DroppedBytes(), 4u);
    std::vector<uint8_t> out(16);
    capture->ReadBlocks(out.data(), 2);
    EXPECT_EQ(out[0], 50);
    EXPECT_EQ(out[15], 65);
}

TEST(CaptureDeviceTest, PassingANotificationOffsetRaisesTheOneNotification) {
    auto capture = audio::CaptureDevice::OpenHeadless(8, 2);
    const uint32_t unordered[] = {7, 3};
    EXPECT_FALSE(capture->SetNotificationPositions(unordered, 2));
    // 16 is the ring's size, one past its last offset.
    const uint32_t outside[] = {7, 16};
    EXPECT_FALSE(capture->SetNotificationPositions(outside, 2));
    const uint32_t ends[] = {7, 15};
    ASSERT_TRUE(capture->SetNotificationPositions(ends, 2));
    capture->Start();
    capture->Feed(Bytes(7, 0).data(), 7);
    EXPECT_FALSE(capture->TakeNotification());
    capture->Feed(Bytes(1, 0).data(), 1);  // byte 7, the first block's last
    EXPECT_TRUE(capture->TakeNotification());
    EXPECT_FALSE(capture->TakeNotification());  // taken: cleared until the next offset
    std::vector<uint8_t> out(16);
    // Takes the first block out, so that all 12 bytes fed next fit into the ring.
    capture->ReadBlocks(out.data(), 2);
    // Across the ring's end: bytes 8 to 19 pass offset 15, then 16 to 19 (offsets 0 to 3) none.
    capture->Feed(Bytes(12, 0).data(), 12);
    EXPECT_TRUE(capture->TakeNotification());
    // With no device to ask, the shape alone decides.
    EXPECT_TRUE(audio::CaptureDevice::CanCapture(1, 8000, 8, true));
    EXPECT_FALSE(audio::CaptureDevice::CanCapture(3, 22050, 16, true));
    EXPECT_FALSE(audio::CaptureDevice::CanCapture(2, 22050, 24, true));
}

}  // namespace
