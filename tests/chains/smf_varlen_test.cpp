/*
 * Checks the variable-length quantity codec. AppendVarLen appends seven bits per byte, most
 * significant group first, with the high bit set on every byte but the last. ReadVarLen decodes
 * from a position and moves it past the quantity on success. On truncated input it fails and
 * leaves both the position and the value as they were.
 */
#include "chains/smf_varlen.h"

#include <gtest/gtest.h>

namespace elq::smf {
namespace {

TEST(SmfVarLen, KnownEncodingsRoundTrip) {
    const struct {
        uint32_t value;
        std::string bytes;
    } cases[] = {
        {0, std::string("\x00", 1)},
        {0x7F, "\x7F"},
        {0x80, std::string("\x81\x00", 2)},
        {480, "\x83\x60"},
        {0x3FFF, "\xFF\x7F"},
        {0x4000, std::string("\x81\x80\x00", 3)},
        {0x0FFFFFFF, "\xFF\xFF\xFF\x7F"},
    };
    for (const auto& c : cases) {
        // The leading x checks that AppendVarLen appends rather than replaces, and makes the read
        // start at position 1.
        std::string out = "x";
        AppendVarLen(out, c.value);
        EXPECT_EQ(out, "x" + c.bytes) << c.value;
        size_t pos = 1;
        // Preset to 99 so that a read which never stores its result is caught.
        uint64_t value = 99;
        ASSERT_TRUE(ReadVarLen(out, pos, value)) << c.value;
        EXPECT_EQ(value, c.value);
        EXPECT_EQ(pos, out.size());
    }
}

TEST(SmfVarLen, ValuesBeyondFourBytesAreWrittenAsTheLargestThatFits) {
    std::string out;
    // 0xFFFFFFFF needs more than the 28 bits that four bytes hold, so it comes out as the bytes of
    // 0x0FFFFFFF.
    AppendVarLen(out, 0xFFFFFFFF);
    EXPECT_EQ(out, "\xFF\xFF\xFF\x7F");
}

TEST(SmfVarLen, ReadsAnyNumberOfBytesAndStopsAtTheLastOne) {
    // Leading zero groups are allowed; the byte after the quantity is left alone.
    const std::string bytes("\x80\x80\x80\x80\x80\x81\x00\x42", 8);
    size_t pos = 0;
    uint64_t value = 0;
    ASSERT_TRUE(ReadVarLen(bytes, pos, value));
    // The five 80 bytes add only zero groups, then 81 00 gives 1 shifted left by seven, which is
    // 0x80. The position stops at 7, just before the 42.
    EXPECT_EQ(value, 0x80u);
    EXPECT_EQ(pos, 7u);
}

TEST(SmfVarLen, TruncatedQuantityFailsWithoutMoving) {
    for (const std::string& bytes :
         {std::string(), std::string("\x81"), std::string("ab\xFF\xFF")}) {
        // For ab FF FF the read starts at 2, so both continuation bytes run off the end.
        size_t pos = bytes.size() > 2 ? 2 : 0;
        const size_t before = pos;
        uint64_t value = 7;
        EXPECT_FALSE(ReadVarLen(bytes, pos, value));
        EXPECT_EQ(pos, before);
        EXPECT_EQ(value, 7u);
    }
}

TEST(SmfVarLen, HugeQuantitySaturatesInsteadOfWrapping) {
    // Twenty-one groups of seven bits are far more than a uint64_t holds.
    std::string bytes(20, '\xFF');
    bytes.push_back('\x7F');
    size_t pos = 0;
    uint64_t value = 0;
    ASSERT_TRUE(ReadVarLen(bytes, pos, value));
    EXPECT_GT(value, uint64_t{0xFFFFFFFF});
    EXPECT_EQ(pos, bytes.size());
}

}  // namespace
}  // namespace elq::smf
