/*
 * Checks LocalSharedMemory on its own: a write keeps only the low 32 bits, indices outside 0..255
 * and any use after close do nothing, clear zeroes every slot, and what() prefixes the exception's
 * message.
 */
#include <gtest/gtest.h>

#include <cstdint>

#include "core/shared_memory/shared_memory.h"

using namespace corvane;

TEST(SharedMemorySlots, WriteKeepsLowBitsTwosComplement) {
    LocalSharedMemory block;
    // 2^31 wraps to INT32_MIN, 2^32+5 keeps 5, and INT64_MIN has all its low 32 bits zero.
    const std::pair<std::int64_t, std::int32_t> table[] = {
        {std::int64_t{1} << 31, INT32_MIN},
        {(std::int64_t{1} << 32) + 5, 5},
        {-1, -1},
        {INT64_MIN, 0},
        {12345, 12345},
    };
    for (const auto& [in, out] : table) {
        block.write(7, in);
        EXPECT_EQ(block.read(7), out) << in;
    }
}

TEST(SharedMemorySlots, OutOfRangeAndClosedAreNoOps) {
    LocalSharedMemory block;
    block.write(255, 9);
    // 255 is the last slot; 256 and -1 are dropped, and reading them gives 0.
    block.write(256, 1);
    block.write(-1, 1);
    EXPECT_EQ(block.read(-1), 0);
    EXPECT_EQ(block.read(256), 0);
    EXPECT_EQ(block.read(255), 9);
    block.write(0, 4);
    block.clear();
    for (int i = 0; i < SharedMemory::slotCount; ++i) ASSERT_EQ(block.read(i), 0) << i;
    block.write(3, 3);
    block.close();
    // A second close does nothing; afterwards reads give 0 and writes and clear are dropped.
    block.close();
    EXPECT_TRUE(block.isClosed());
    EXPECT_EQ(block.read(3), 0);
    block.write(3, 5);
    block.clear();
    EXPECT_EQ(block.read(3), 0);
}

TEST(SharedMemoryException, TextForm) {
    SharedMemoryException e("\"x\" oluşturulamadı");
    EXPECT_EQ(e.message(), "\"x\" oluşturulamadı");
    EXPECT_STREQ(e.what(), "SharedMemoryException: \"x\" oluşturulamadı");
}
