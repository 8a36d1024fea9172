// The programs in the documentation run as written. A program is a fenced block with the info
// string `elq`; it runs through `elqworks run` with `-f` a fresh copy of a small folder of MIDI
// files. An HTML comment on the line before the fence changes that:
//   <!-- elq: run ARGS -->          more arguments for run ({folder} is that folder)
//   <!-- elq: compile only (why) --> compiled, not run (a program that needs a MIDI port)
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/run_binary.h"
#include "chains/chain_store.h"
#include "lang/documents/program_load.h"
#include "lang/fake_host.h"
#include "lang/interpreter/interpreter.h"
#include "lang/scratch_folder.h"

namespace elq::app {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kDirective = "<!-- elq:";

struct DocBlock {
    std::string where;  // file and line of the opening fence
    std::string text;
    std::string directive;  // what follows "elq:" in the comment before it, if any
};

std::string Trim(std::string_view text) {
    const size_t first = text.find_first_not_of(" \t\r");
    if (first == std::string_view::npos) return {};
    const size_t last = text.find_last_not_of(" \t\r");
    return std::string(text.substr(first, last - first + 1));
}

// Every `elq` block of a Markdown file. A directive that no block follows is reported as one
// with an empty text, so that a stale comment fails.
std::vector<DocBlock> ProgramBlocks(const fs::path& file, const std::string& name) {
    std::ifstream in(file);
    std::vector<DocBlock> blocks;
    std::string line;
    std::string pending;  // a directive waiting for its block
    std::string pendingWhere;
    int number = 0;
    bool inFence = false;
    DocBlock* open = nullptr;
    while (std::getline(in, line)) {
        ++number;
        const std::string trimmed = Trim(line);
        const std::string where = name + " line " + std::to_string(number);
        if (inFence) {
            if (trimmed.starts_with("```")) {
                inFence = false;
                open = nullptr;
            } else if (open != nullptr) {
                open->text += line + "\n";
            }
            continue;
        }
        if (trimmed.starts_with("```")) {
            inFence = true;
            if (trimmed == "```elq") {
                blocks.push_back({where, "", pending});
                open = &blocks.back();
            } else if (!pending.empty()) {
                blocks.push_back({pendingWhere, "", pending});
            }
            pending.clear();
        } else if (trimmed.starts_with(kDirective) && trimmed.ends_with("-->")) {
            pending =
                Trim(trimmed.substr(kDirective.size(), trimmed.size() - kDirective.size() - 3));
            pendingWhere = where;
        } else if (!trimmed.empty() && !pending.empty()) {
            blocks.push_back({pendingWhere, "", pending});
            pending.clear();
        }
    }
    return blocks;
}

fs::path SourceRoot() {
    return fs::path(ELQ_TEST_DATA_DIR).parent_path().parent_path();
}

std::vector<DocBlock> AllProgramBlocks() {
    const fs::path root = SourceRoot();
    std::vector<fs::path> files = {root / "README.md"};
    for (const char* folder : {"docs", "docs/help"}) {
        for (const auto& entry : fs::directory_iterator(root / folder))
            if (entry.path().extension() == ".md") files.push_back(entry.path());
    }
    std::vector<DocBlock> blocks;
    for (const fs::path& file : files) {
        for (DocBlock& block : ProgramBlocks(file, fs::relative(file, root).string()))
            blocks.push_back(std::move(block));
    }
    return blocks;
}

// A standard MIDI file chunk: its tag, length and bytes.
std::string Chunk(const std::string& tag, const std::string& bytes) {
    std::string chunk = tag;
    for (int shift = 24; shift >= 0; shift -= 8)
        chunk += static_cast<char>((bytes.size() >> shift) & 0xFF);
    return chunk + bytes;
}

// Two tracks at 96 ticks per beat: a tempo and 4/4, then a program change, a C major chord
// held over a bar and a short melody with a controller between its notes.
std::string FixtureSong(char firstKey) {
    using namespace std::string_literals;
    const std::string header = "\x00\x01\x00\x02\x00\x60"s;
    const std::string tempo =
        "\x00\xFF\x51\x03\x07\xA1\x20\x00\xFF\x58\x04\x04\x02\x18\x08"
        "\x00\xFF\x2F\x00"s;
    std::string notes = "\x00\xFF\x03\x04Keys\x00\xC0\x00"s;
    notes += "\x00\x90"s + firstKey + "\x64\x00\x90"s + char(firstKey + 4) + "\x5A"s;
    notes += "\x83\x00\x80"s + firstKey + "\x40\x00\x80"s + char(firstKey + 4) + "\x40"s;
    notes += "\x00\x90"s + char(firstKey + 7) + "\x50\x30\x80"s + char(firstKey + 7) + "\x40"s;
    notes += "\x00\xB0\x07\x64\x00\x90"s + firstKey + "\x01\x30\x80"s + firstKey + "\x00"s;
    notes += "\x00\xFF\x2F\x00"s;
    return Chunk("MThd", header) + Chunk("MTrk", tempo) + Chunk("MTrk", notes);
}

void WriteFixtureFolder(const fs::path& folder) {
    fs::create_directories(folder);
    test::ScratchFolder::Write((folder / "song.mid").string(), FixtureSong(60));
    test::ScratchFolder::Write((folder / "tune.mid").string(), FixtureSong(67));
}

std::vector<std::string> SplitWords(const std::string& text) {
    std::istringstream words(text);
    std::vector<std::string> result;
    for (std::string word; words >> word;)
        result.push_back(word);
    return result;
}

std::string Replace(std::string text, const std::string& from, const std::string& to) {
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

// Compiles the program as `run` would, without running it.
void ExpectCompiles(const std::string& programPath, const std::string& folder) {
    lang::ProgramDocument document;
    const Status loaded = lang::LoadProgram(programPath, document);
    ASSERT_TRUE(loaded.ok()) << loaded.message();
    ChainStore store;
    test::FakeHost host;
    host.folders = {folder};
    lang::Interpreter interpreter(store, host);
    const lang::CompileResult result = interpreter.CompileProgram(document.SectionTexts);
    EXPECT_TRUE(result.ok()) << result.status.message();
}

void ExpectRuns(const std::string& programPath, const std::string& folder,
                const std::vector<std::string>& extra) {
    std::vector<std::string> args = {"run", programPath, "-f", folder};
    for (const std::string& arg : extra)
        args.push_back(Replace(arg, "{folder}", folder));
    const test::BinaryResult result = test::RunElqworks(args);
    EXPECT_EQ(result.status, 0) << result.out << result.err;
    EXPECT_EQ(result.out.find("***Error***"), std::string::npos) << result.out;
    EXPECT_EQ(result.err, "");
}

TEST(DocExamples, EveryProgramInTheDocumentationRunsAsWritten) {
    const std::vector<DocBlock> blocks = AllProgramBlocks();
    ASSERT_GE(blocks.size(), 10u) << "the documentation's programs were not found";
    for (const DocBlock& block : blocks) {
        SCOPED_TRACE(block.where + "\n" + block.text);
        ASSERT_FALSE(block.text.empty()) << "a directive without its `elq` block";
        test::ScratchFolder scratch;
        const std::string folder = scratch / "midi";
        WriteFixtureFolder(folder);
        const std::string program = scratch / "program.txt";
        test::ScratchFolder::Write(program, block.text);
        std::vector<std::string> words = SplitWords(block.directive);
        if (words.empty()) {
            ExpectRuns(program, folder, {});
        } else if (words[0] == "run") {
            ExpectRuns(program, folder, {words.begin() + 1, words.end()});
        } else {
            ASSERT_TRUE(words.size() >= 2 && words[0] == "compile" && words[1] == "only")
                << "unknown directive: " << block.directive;
            ExpectCompiles(program, folder);
        }
    }
}

// The fixture is what the batch examples work on: a loaded file has its notes.
TEST(DocExamples, TheFixtureFolderHoldsSongsWithNotes) {
    test::ScratchFolder scratch;
    const std::string folder = scratch / "midi";
    WriteFixtureFolder(folder);
    const std::string program = scratch / "count.txt";
    test::ScratchFolder::Write(program,
                               "DECLARE Notes NUMERIC\n"
                               "FOREACHFILE\n"
                               "  LET Notes = 0\n"
                               "  SETEVENT 1\n"
                               "  SETNEXTEVENT\n"
                               "  DOWHILE Type <> 0\n"
                               "    IF Type = 1\n"
                               "      LET Notes = Notes + 1\n"
                               "    ENDIF\n"
                               "    SETNEXTEVENT\n"
                               "  LOOP\n"
                               "  DISPLAY FileName Notes\n"
                               "NEXTFILE\n");
    const test::BinaryResult result = test::RunElqworks({"run", program, "-q", "-f", folder});
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_NE(result.out.find("song.mid 4 "), std::string::npos) << result.out;
    EXPECT_NE(result.out.find("tune.mid 4 "), std::string::npos) << result.out;
}

}  // namespace
}  // namespace elq::app
