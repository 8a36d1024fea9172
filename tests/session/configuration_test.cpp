/*
 * Tests the binary elq.cfg configuration file and the small text setting files kept in the
 * configuration folder. The binary file holds a 12-byte signature, a table of 2-byte input-port
 * flags, a table of 4-byte output-port flags and two length-prefixed folders. Reading fills a
 * Configuration the caller has already set to start values, so a field that a short or damaged
 * file lacks keeps its start value. Other tests derive the configuration folder from an XDG value
 * and a home folder and create it, and check the port-choice, event-memory and middle-C files,
 * whose Read yields nothing when no file is kept.
 */
#include "session/configuration.h"
#include "session/event_memory_setting.h"
#include "session/middle_c_setting.h"
#include "session/port_choices.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "base/temp_folder.h"
#include "session/config_folder.h"

namespace elq {
namespace {

using test::TempFolder;

// Flags sit at indices 0, 2, 3 and 100; with 202 bytes of 2-byte input flags and 404 bytes of
// 4-byte output flags in the layout, 100 is the last index of each table, so the round trip covers
// both ends.
Configuration Sample() {
    Configuration config;
    config.InPortSelected[2] = -1;
    config.InPortSelected[100] = 5;
    config.OutPortSelected[0] = -1;
    config.OutPortSelected[3] = -1;
    config.OutPortSelected[100] = 7;
    config.ProgramFolder = "/home/u/programs/";
    config.MidiFileFolder = "/home/u/midi/";
    return config;
}

// The start value for both folder fields; the layout test shows StartConfiguration putting its
// argument into each.
const std::string kStart = "/start/";

void WriteBytes(const std::string& path, const std::string& bytes) {
    // Binary mode, so bytes such as 0xFF and \r\n land in the file exactly as given.
    std::ofstream(path, std::ios::binary) << bytes;
}

TEST(Configuration, RoundTripsThroughTheFile) {
    TempFolder folder;
    ASSERT_TRUE(WriteConfiguration(folder.Path(), Sample()).ok());
    Configuration read = StartConfiguration(kStart);
    // Reading starts from start values, so the equality below shows that a full file replaces
    // every one of them.
    const ConfigurationReadResult result = ReadConfiguration(folder.Path(), read);
    EXPECT_EQ(result.outcome, ConfigurationRead::Read);
    EXPECT_EQ(result.status.message(), "");
    EXPECT_EQ(read, Sample());
    EXPECT_EQ(folder.Entries(), std::vector<std::string>{"elq.cfg"});  // no temporary left
}

TEST(Configuration, LayoutIsByteForByte) {
    Configuration config = StartConfiguration("/a/E/");
    config.InPortSelected[2] = -1;
    config.OutPortSelected[0] = -1;
    config.OutPortSelected[3] = -1;
    const std::string bytes = EncodeConfiguration(config);
    ASSERT_EQ(bytes.size(), 632u);  // 622 + two folders of five bytes
    // Ten signature bytes, then 0x01 and 0x00; the signature-only case below shows a file may stop
    // before these two and still read.
    EXPECT_EQ(bytes.substr(0, 12), std::string("ELQ config\x01\x00", 12));
    for (size_t offset = 12; offset < 618; ++offset) {
        // Input flags take 2 bytes each from offset 12, so InPortSelected[2] is 16..17; output
        // flags take 4 bytes each from offset 214, so OutPortSelected[0] is 214..217 and [3] is
        // 226..229. A flag of -1 is all 0xFF, and every other byte is 0.
        const bool checked = offset == 16 || offset == 17 || (offset >= 214 && offset < 218) ||
                             (offset >= 226 && offset < 230);
        EXPECT_EQ(static_cast<unsigned char>(bytes[offset]), checked ? 0xFF : 0x00)
            << "offset " << offset;
    }
    // Each folder is a two-byte length, low byte first (5 is 05 00), then its bytes with no
    // terminator: 618 + 2 + 5 + 2 + 5 = 632.
    EXPECT_EQ(bytes.substr(618), std::string("\x05\x00/a/E/\x05\x00/a/E/", 14));
}

TEST(Configuration, FolderTooLongForItsFieldIsWrittenEmpty) {
    Configuration config = Sample();
    // One byte over kMaxFolderBytes; it is written as an empty field, and MidiFileFolder after it
    // still decodes, so the rest of the file does not shift.
    config.ProgramFolder = "/" + std::string(config_file::kMaxFolderBytes, 'x');
    Configuration read = StartConfiguration(kStart);
    ASSERT_TRUE(DecodeConfiguration(EncodeConfiguration(config), read));
    EXPECT_EQ(read.ProgramFolder, "");
    EXPECT_EQ(read.MidiFileFolder, Sample().MidiFileFolder);
}

// What a damaged or foreign elq.cfg reads as: the fields it holds in full, start values for
// the rest.
TEST(Configuration, DamagedFilesKeepStartValuesWhereTheyFallShort) {
    const std::string full = EncodeConfiguration(Sample());
    const Configuration start = StartConfiguration(kStart);
    // Start values with one change applied: the expected result for a file that stops partway.
    auto with = [&](auto change) {
        Configuration config = start;
        change(config);
        return config;
    };
    // Both flag tables as in Sample, folders at start: what a file cut inside its folder fields,
    // or with an unusable first length, reads as.
    Configuration allFlags = with([](Configuration& c) {
        c.InPortSelected = Sample().InPortSelected;
        c.OutPortSelected = Sample().OutPortSelected;
    });
    std::string negativeLength = full;
    // Bytes 618 and 619 hold ProgramFolder's length; all 0xFF reads as negative, so neither folder
    // is taken.
    negativeLength[618] = negativeLength[619] = '\xFF';
    std::string otherSignature = full;
    // Only the letter case differs, so the signature must match exactly.
    otherSignature.replace(0, 10, "ELQ CONFIG");

    struct Case {
        const char* name;
        std::string bytes;
        ConfigurationRead outcome;
        Configuration expected;
    };
    // Worked cut: 12 + 2*3 + 1 = 19 bytes hold input entries 0 to 2 and one byte of entry 3, so
    // only InPortSelected[2] changes; a partly present entry is dropped, not half-read.
    const Case cases[] = {
        {"empty", "", ConfigurationRead::NotConfiguration, start},
        {"shorter than the signature", "ELQ con", ConfigurationRead::NotConfiguration, start},
        {"other signature", otherSignature, ConfigurationRead::NotConfiguration, start},
        {"signature only", full.substr(0, 10), ConfigurationRead::Read, start},
        {"cut inside the input flags", full.substr(0, 12 + 2 * 3 + 1), ConfigurationRead::Read,
         with([](Configuration& c) { c.InPortSelected[2] = -1; })},
        {"cut inside the output flags", full.substr(0, 214 + 4 * 3 + 2), ConfigurationRead::Read,
         with([](Configuration& c) {
             // 214 + 4*3 + 2 = 228 bytes hold output entries 0 to 2 and half of entry 3, so [0] is
             // read while [3] keeps its start value.
             c.InPortSelected = Sample().InPortSelected;
             c.OutPortSelected[0] = -1;
         })},
        {"cut inside ProgramFolder", full.substr(0, 618 + 2 + 3), ConfigurationRead::Read,
         allFlags},
        {"negative folder length", negativeLength, ConfigurationRead::Read, allFlags},
        {"cut inside MidiFileFolder", full.substr(0, full.size() - 1), ConfigurationRead::Read,
         with([](Configuration& c) {
             // One byte short leaves MidiFileFolder incomplete, so only it keeps kStart; the
             // earlier cut at 618 + 2 + 3 = 623 stops inside ProgramFolder instead.
             c = Sample();
             c.MidiFileFolder = kStart;
         })},
        {"bytes after the last field", full + "junk", ConfigurationRead::Read, Sample()},
    };
    for (const Case& c : cases) {
        TempFolder folder;
        // A fresh folder per case, so no earlier elq.cfg is read.
        WriteBytes(folder.File("elq.cfg"), c.bytes);
        Configuration read = start;
        const ConfigurationReadResult result = ReadConfiguration(folder.Path(), read);
        EXPECT_EQ(result.outcome, c.outcome) << c.name;
        // Only a missing or foreign signature gives a message; a file cut short or with trailing
        // bytes reads silently.
        EXPECT_EQ(result.status.message(), c.outcome == ConfigurationRead::NotConfiguration
                                               ? "This is not an ELQ configuration file!"
                                               : "")
            << c.name;
        EXPECT_EQ(read, c.expected) << c.name;
    }
}

TEST(Configuration, MissingFileIsAFirstStartWithoutMessage) {
    TempFolder folder;
    Configuration read = StartConfiguration(kStart);
    const ConfigurationReadResult result = ReadConfiguration(folder.Path(), read);
    EXPECT_EQ(result.outcome, ConfigurationRead::FirstStart);
    EXPECT_EQ(result.status.message(), "");
    EXPECT_EQ(read, StartConfiguration(kStart));
}

TEST(Configuration, UnreadableFileIsReportedAndStartGoesOn) {
    TempFolder folder;
    // A folder named elq.cfg exists but cannot be read as a file: Unreadable rather than
    // FirstStart, with a message naming the file.
    std::filesystem::create_directory(folder.File("elq.cfg"));
    Configuration read = StartConfiguration(kStart);
    const ConfigurationReadResult result = ReadConfiguration(folder.Path(), read);
    EXPECT_EQ(result.outcome, ConfigurationRead::Unreadable);
    EXPECT_NE(result.status.message().find("elq.cfg"), std::string::npos)
        << result.status.message();
    EXPECT_EQ(read, StartConfiguration(kStart));
}

TEST(Configuration, FailedWriteKeepsTheOldFile) {
    TempFolder folder;
    ASSERT_TRUE(WriteConfiguration(folder.Path(), Sample()).ok());
    // The target folder does not exist, so the write fails, and the elq.cfg written just before
    // must still read back as Sample.
    const Status failed = WriteConfiguration(folder.File("missing/"), Sample());
    EXPECT_FALSE(failed.ok());
    EXPECT_NE(failed.message(), "");
    Configuration read = StartConfiguration(kStart);
    ReadConfiguration(folder.Path(), read);
    EXPECT_EQ(read, Sample());
}

TEST(ConfigurationFolder, FollowsTheBaseDirectoryRules) {
    struct Case {
        const char* xdg;
        const char* home;
        std::string expected;
    };
    // An absolute XDG value is used with one slash before elqworks; a relative or empty one falls
    // back to home/.config, and with neither set the result is empty.
    const Case cases[] = {
        {"/x/cfg", "/h", "/x/cfg/elqworks/"},       {"/x/cfg/", "/h", "/x/cfg/elqworks/"},
        {"relative", "/h", "/h/.config/elqworks/"}, {"", "/h/", "/h/.config/elqworks/"},
        {nullptr, "/h", "/h/.config/elqworks/"},    {nullptr, nullptr, ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ConfigurationFolderFor(c.xdg, c.home), c.expected)
            << (c.xdg ? c.xdg : "null") << " " << (c.home ? c.home : "null");
    }
}

TEST(ConfigurationFolder, IsCreatedWithItsParents) {
    TempFolder folder;
    // home is null, so the folder comes from an absolute XDG path that does not exist yet;
    // creating it must make xdg as well.
    const std::string config = ConfigurationFolderFor(folder.File("xdg").c_str(), nullptr);
    EXPECT_EQ(CreateConfigurationFolder(config).message(), "");
    EXPECT_TRUE(std::filesystem::is_directory(config));
    EXPECT_EQ(CreateConfigurationFolder(config).message(), "");  // a second start finds it
    // An empty path, which ConfigurationFolderFor returns when neither value is set, is an error.
    EXPECT_NE(CreateConfigurationFolder("").message(), "");
    std::ofstream(folder.File("plain")) << "a file where the folder would go";
    // A plain file stands where a parent folder should be, so creation fails with a message saying
    // so.
    const std::string blocked =
        CreateConfigurationFolder(folder.File("plain") + "/elqworks/").message();
    EXPECT_NE(blocked.find("Cannot create the folder"), std::string::npos) << blocked;
}

}  // namespace
}  // namespace elq

namespace elq {
namespace {

TEST(PortChoices, RoundTripAndForeignLines) {
    // Names keep spaces and colons; the first list is inputs and the second outputs, as the decode
    // below shows.
    const PortChoices choices{{"Keys:Keys MIDI 1 20:0", "Elqworks In"}, {"Synth 128:0"}};
    EXPECT_EQ(DecodePortChoices(EncodePortChoices(choices)), choices);
    // Each line is in or out, a tab, then a name; CRLF and LF both end a line, the last line needs
    // no ending, and comments, unknown keywords and empty names are skipped.
    EXPECT_EQ(DecodePortChoices("# note\r\nout\tA B\r\nin\tC\nsideways\tD\nin\t\nout\tE"),
              (PortChoices{{"C"}, {"A B", "E"}}));
    test::TempFolder folder;
    EXPECT_FALSE(ReadPortChoices(folder.Path()));  // none kept: elq.cfg's numbers count
    ASSERT_TRUE(WritePortChoices(folder.Path(), {}).ok());
    EXPECT_EQ(ReadPortChoices(folder.Path()), PortChoices{});  // kept, and nothing chosen
}

// The last valid line counts; anything else leaves the default.
TEST(EventMemory, RoundTripAndForeignLines) {
    EXPECT_EQ(DecodeEventMemory(EncodeEventMemory(250000)), 250000);
    // 9, on the last max-events line, is the result rather than the 7 before it; other=3 is passed
    // over.
    EXPECT_EQ(DecodeEventMemory("max-events=7\r\nmax-events=0\nother=3\nmax-events=9\n"), 9);
    for (const char* bad : {"", "# note\n", "max-events=\n", "max-events=-4\n", "max-events=12x\n",
                            "max-events=2147483548\n"}) {
        EXPECT_FALSE(DecodeEventMemory(bad)) << bad;
    }
    test::TempFolder folder;
    // With no file kept, the read yields no value, unlike after the write below.
    EXPECT_FALSE(ReadEventMemory(folder.Path()));
    ASSERT_TRUE(WriteEventMemory(folder.Path(), 1234).ok());
    EXPECT_EQ(ReadEventMemory(folder.Path()), 1234);
}

TEST(MiddleCSetting, RoundTripAndForeignLines) {
    EXPECT_EQ(DecodeMiddleC(EncodeMiddleC(MiddleC::kC3)), MiddleC::kC3);
    // C9 is not a choice, so C5 from the earlier line stays; a line with another key is ignored.
    EXPECT_EQ(DecodeMiddleC("middle-c=C5\r\nmiddle-c=C9\nother=C3\n"), MiddleC::kC5);
    // Only the key=value form counts: a bare note name or a comment is not read.
    for (const char* bad : {"", "# C3\n", "middle-c=\n", "middle-c=D4\n", "C4\n"})
        EXPECT_FALSE(DecodeMiddleC(bad)) << bad;
    test::TempFolder folder;
    EXPECT_FALSE(ReadMiddleC(folder.Path()));
    ASSERT_TRUE(WriteMiddleC(folder.Path(), MiddleC::kC5).ok());
    EXPECT_EQ(ReadMiddleC(folder.Path()), MiddleC::kC5);
}

}  // namespace
}  // namespace elq
