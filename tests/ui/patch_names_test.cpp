/*
 * Checks that patch names come from text, one line per program, and that a patches.ini in the
 * given folder replaces the shipped text. ParsePatchNames fills a table of kPatchCount names where
 * line k+1 names program k; it accepts \r\n or \n and leaves missing lines empty. LoadPatchNames
 * returns the names with a status whose message is empty on success.
 */
#include "session/patch_names.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "base/temp_folder.h"
#include "ui/main/shipped_patches.h"

namespace elq::ui {
namespace {

using test::TempFolder;

TEST(PatchNames, LineKPlusOneNamesProgramK) {
    const PatchNames three = ParsePatchNames("Piano\r\nOrgan\nFlute");
    EXPECT_EQ(three[0], "Piano");
    EXPECT_EQ(three[1], "Organ");
    EXPECT_EQ(three[2], "Flute");
    for (int k = 3; k < kPatchCount; ++k)
        EXPECT_EQ(three[static_cast<size_t>(k)], "");

    std::string long_text;
    // There are 130 lines, more than the table holds; the line for program 127 still lands at
    // index 127.
    for (int k = 0; k < 130; ++k)
        long_text += "p" + std::to_string(k) + "\n";
    const PatchNames names = ParsePatchNames(long_text);
    EXPECT_EQ(names[127], "p127");

    EXPECT_EQ(ParsePatchNames("\n\nThird\n")[2], "Third");  // empty lines keep their place
}

TEST(PatchNames, ShippedListNamesAllGeneralMidiPrograms) {
    const PatchNames names = ParsePatchNames(ShippedPatchesText());
    EXPECT_EQ(names[0], "Acoustic Grand Piano");
    EXPECT_EQ(names[40], "Violin");
    EXPECT_EQ(names[127], "Gunshot");
    for (const std::string& name : names)
        EXPECT_NE(name, "");
}

TEST(PatchNames, UsersFileWinsOverTheShippedOne) {
    TempFolder folder;
    EXPECT_EQ(LoadPatchNames(folder.Path(), "Shipped\n").names[0], "Shipped");
    std::ofstream(folder.File("patches.ini")) << "Mine\n";
    const PatchNamesLoad load = LoadPatchNames(folder.Path(), "Shipped\n");
    EXPECT_EQ(load.names[0], "Mine");
    EXPECT_EQ(load.status.message(), "");
}

TEST(PatchNames, UnreadableUsersFileFallsBackWithAMessage) {
    TempFolder folder;
    // A folder under the file's name exists but cannot be read as text, so the shipped names are
    // used and the message names the file.
    std::filesystem::create_directory(folder.File("patches.ini"));
    const PatchNamesLoad load = LoadPatchNames(folder.Path(), "Shipped\n");
    EXPECT_EQ(load.names[0], "Shipped");
    EXPECT_NE(load.status.message().find("patches.ini"), std::string::npos)
        << load.status.message();
}

}  // namespace
}  // namespace elq::ui
