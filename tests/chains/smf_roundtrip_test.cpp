// Reading a file, writing the chain and reading that again gives the same chain.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "chains/chain_test_util.h"
#include "chains/smf_reader.h"
#include "chains/smf_rows.h"
#include "chains/smf_test_files.h"
#include "chains/smf_writer.h"

namespace elq {
namespace {

using test::Bytes;
using test::Chunk;
using test::kEndOfTrack;

// Builds a meta event as FF, the type and a one-byte length, then the text. One length byte is a
// valid quantity only for texts shorter than 128 bytes, and every text here is.
std::string Text(int type, const std::string& text) {
    return Bytes({0xFF, type, static_cast<int>(text.size())}) + text;
}

// A karaoke-style format-1 file: a conductor track with a tempo map and time signatures, a
// note track with running status, SysEx and controllers, a lyric track, an unknown chunk.
std::string RichFile() {
    const std::string conductor =
        Bytes({0}) + Text(3, "Conductor") + Bytes({0}) + Text(2, "(c) nobody") +
        Bytes({0, 0xFF, 0x51, 3, 0x07, 0xA1, 0x20, 0, 0xFF, 0x58, 4, 4, 2, 24, 8}) +
        Bytes({0, 0xFF, 0x59, 2, 0xFD, 0}) + Bytes({0x8F, 0x00, 0xFF, 0x51, 3, 0x09, 0x27, 0xC0}) +
        Bytes({0x8F, 0x00, 0xFF, 0x58, 4, 6, 3, 24, 8}) + Bytes({0}) + Text(6, "Verse") +
        Bytes({0, 0xFF, 0x7F, 3, 0x43, 0x7B, 0}) + kEndOfTrack;
    const std::string notes =
        Bytes({0}) + Text(3, "Piano") +
        Bytes({0, 0xC0, 0, 0, 0xB0, 7, 100, 0, 10, 64, 0, 0xF0, 5, 0x7E, 0x7F, 9, 1, 0xF7}) +
        Bytes({0, 0x90, 60, 90, 0, 64, 80, 0, 67, 70, 0x83, 0x60, 60, 0, 0, 64, 0, 0, 67, 0}) +
        Bytes({0, 0xE0, 0, 0x50, 0x60, 0xE0, 0, 0x40, 0, 0x90, 72, 1, 0x81, 0x70, 0x80, 72, 64}) +
        kEndOfTrack;
    const std::string lyrics =
        Bytes({0}) + Text(1, "@KMIDI KARAOKE FILE") + Bytes({0}) + Text(1, "@LENGL") +
        Bytes({0x83, 0x60}) + Text(1, "\\Hel") + Bytes({0x60}) + Text(1, "lo ") + Bytes({0x60}) +
        Text(5, "w\xF6rld") + Bytes({0x60, 0x99, 48, 100, 0x60, 48, 0}) + kEndOfTrack;
    // The header announces three tracks while four chunks follow. The XTRA chunk is not counted,
    // so the reader must pass over a chunk it does not know and still find all three tracks.
    return test::HeaderChunk(1, 3, 480) + Chunk("MTrk", conductor) + Chunk("XTRA", "vendor") +
           Chunk("MTrk", notes) + Chunk("MTrk", lyrics);
}

void ExpectRoundTrip(const std::string& file) {
    ChainStore first;
    const SmfReadResult read = ReadMidiBytes(first, 1, file, "a.mid");
    ASSERT_EQ(read.Code(), SmfReadStatus::kRead) << read.status.message();
    const std::string written = BuildMidiBytes(first, 1);
    ChainStore second;
    ASSERT_EQ(ReadMidiBytes(second, 1, written, "b.mid").Code(), SmfReadStatus::kRead);
    EXPECT_EQ(test::ChainRows(second, 1), test::ChainRows(first, 1));
    EXPECT_EQ(test::ChainRows(second, 21), test::ChainRows(first, 21));
    EXPECT_EQ(second.Header(1).FileType, first.Header(1).FileType);
    EXPECT_EQ(second.Header(1).Division, first.Header(1).Division);
    // The second write must match the first byte for byte, so any change the writer makes to what
    // it read happens in the first pass and never again.
    EXPECT_EQ(BuildMidiBytes(second, 1), written);
    test::ExpectConsistent(second);
}

TEST(SmfRoundTrip, KaraokeStyleMultiTrackFile) {
    ExpectRoundTrip(RichFile());
    ChainStore store;
    ReadMidiBytes(store, 1, RichFile(), "a.mid");
    // Pins the number of events read from RichFile at 31. A reader change that drops or adds
    // events then fails here, even when both reads still agree with each other.
    EXPECT_EQ(test::ChainRows(store, 1).size(), 31u);
}

TEST(SmfRoundTrip, GeneratedFormatZeroAndSixteenTrackFormatOne) {
    // About 5000 events each: first all in one track, then spread over sixteen note tracks behind
    // a conductor track.
    ExpectRoundTrip(test::GeneratedMidiFile(0, 1, 5000));
    ExpectRoundTrip(test::GeneratedMidiFile(1, 16, 5000));
}

}  // namespace
}  // namespace elq
