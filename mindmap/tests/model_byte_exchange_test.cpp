#include <gtest/gtest.h>

#include <numeric>
#include <vector>

#include "mindmap/model_byte_exchange.h"

namespace {

std::vector<uint8_t> Counting(size_t length) {
    std::vector<uint8_t> bytes(length);
    std::iota(bytes.begin(), bytes.end(), uint8_t{1});
    return bytes;
}

class ModelByteExchangeTest : public ::testing::TestWithParam<size_t> {};

// Lengths around the tail, around one and two strides past it, and a longer file.
INSTANTIATE_TEST_SUITE_P(
    Lengths, ModelByteExchangeTest,
    ::testing::Values(0, 1, kModelExchangeTail - 1, kModelExchangeTail, kModelExchangeTail + 1,
                      kModelExchangeTail + 2, kModelExchangeTail + 3, kModelExchangeStride + kModelExchangeTail,
                      kModelExchangeStride + kModelExchangeTail + 1, kModelExchangeStride + kModelExchangeTail + 2,
                      2 * kModelExchangeStride + kModelExchangeTail + 1, 1000, 1001));

TEST_P(ModelByteExchangeTest, SwapsOnlyWholePairsBeforeTheTailAndUndoesItself) {
    const size_t length = GetParam();
    const std::vector<uint8_t> original = Counting(length);
    std::vector<uint8_t> bytes = original;
    ExchangeModelBytes(bytes.data(), bytes.size());

    const size_t end = length > kModelExchangeTail ? length - kModelExchangeTail : 0;
    for (size_t i = 0; i < length; ++i) {
        const size_t p = i - i % kModelExchangeStride;  // the pair start at or before i
        uint8_t expected = original[i];
        if (p + 1 < end && i == p) expected = original[p + 1];
        if (p + 1 < end && i == p + 1) expected = original[p];
        EXPECT_EQ(bytes[i], expected) << "byte " << i << " of " << length;
    }
    // The tail, and whatever lies past the last pair, keeps its bytes.
    for (size_t i = end; i < length; ++i) EXPECT_EQ(bytes[i], original[i]) << "tail byte " << i;

    ExchangeModelBytes(bytes.data(), bytes.size());
    EXPECT_EQ(bytes, original);
}

TEST(ModelByteExchange, ChangesAFileLongerThanTheTailByTwo) {
    // The first pair fits in front of the tail: the exchange is not a no-op in disguise.
    std::vector<uint8_t> bytes = Counting(kModelExchangeTail + 2);
    ExchangeModelBytes(bytes.data(), bytes.size());
    EXPECT_EQ(bytes[0], 2);
    EXPECT_EQ(bytes[1], 1);
}


}  // namespace
