/*
 * Tests the calculation counter kept in an ini file and the choice of a free report number.
 * ReadCalculationNumber gives 1 when the file, the [namber] section or a readable int32 value of n
 * is missing. StoreCalculationNumber takes a folder-check callback, here ChooseOutputFolder with a
 * scripted prompter. It either rewrites the counter as one clean section or returns a FileError
 * and leaves the file untouched. The fixture gives each test a temporary folder, the counter path
 * in it, and a prompter whose transcript records any message shown.
 */
#include "reports/numbering.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdlib.h>
#include <sys/stat.h>
#include <functional>
#include <optional>
#include <string>
#include <vector>
#include <sstream>

#include "../core/temp_folder.h"
#include "core/ini_file.h"
#include "forms/main_form.h"
#include "forms/scripted_prompter.h"
#include "forms/startup.h"

namespace veltor {
namespace {

class NumberingTest : public ::testing::Test {
protected:
    test::TempFolder temp;
    std::filesystem::path dir = temp.path();
    // The counter's name comes from the program path and the numbering suffix: "veltor_nr_uzv.ini"
    // in the temporary folder.
    std::filesystem::path counter = SettingsFileFor(dir / "veltor", kNumberingSuffix);
    MainForm form;
    ScriptedPrompter prompter;

    bool Write(std::int32_t n, const std::filesystem::path& folder) {
        // Stores n with ChooseOutputFolder as the folder check, so a failing folder goes through
        // the prompter. Returns true only when the status is ok.
        return StoreCalculationNumber(counter, n, [&] { return ChooseOutputFolder(form, prompter, folder); }).ok();
    }
    // Opens in text mode and truncates; the rewrite test writes in binary where exact bytes
    // matter.
    void WriteFile(const std::string& text) { std::ofstream(counter) << text; }
    std::string ReadFile() {
        std::ostringstream s;
        s << std::ifstream(counter).rdbuf();
        return s.str();
    }
};

TEST_F(NumberingTest, FreshInstallationPrintsOneThenCounts) {
    EXPECT_EQ(counter.filename(), "veltor_nr_uzv.ini");
    EXPECT_EQ(ReadCalculationNumber(counter), 1);
    // Each round reads the number and stores the next one: it reads 1, then 2, and leaves 3.
    for (int expected = 1; expected <= 2; ++expected) {
        const std::int32_t n = ReadCalculationNumber(counter);
        EXPECT_EQ(n, expected);
        ASSERT_TRUE(Write(n + 1, dir));
    }
    EXPECT_EQ(ReadCalculationNumber(counter), 3);
    // Storing into a writable folder shows no message.
    EXPECT_TRUE(prompter.Transcript().empty());
    std::filesystem::remove(counter);
    EXPECT_EQ(ReadCalculationNumber(counter), 1);
}

TEST_F(NumberingTest, DamagedOrMissingValueGivesOne) {
    // Each of these falls back to 1. They are: the key missing, a non-number, a fraction, an empty
    // value, 3000000000 above the int32 maximum 2147483647, the key in another section, and no ini
    // text at all.
    for (const char* text : {"[namber]\nother=5\n", "[namber]\nn=abc\n", "[namber]\nn=7.5\n", "[namber]\nn=\n",
                             "[namber]\nn=3000000000\n", "[other]\nn=9\n", "\x01\x02 garbage"}) {
        WriteFile(text);
        EXPECT_EQ(ReadCalculationNumber(counter), 1) << text;
    }
    // A negative value parses and is returned as is; only unreadable values fall back to 1.
    WriteFile("[namber]\nn=-4\n");
    EXPECT_EQ(ReadCalculationNumber(counter), -4);
}

TEST_F(NumberingTest, WritingKeepsTheOtherKeys) {
    WriteFile("[namber]\nkeep=x\nn=4\n[other]\nn=9\n");
    ASSERT_TRUE(Write(5, dir));
    const IniFile ini = IniFile::Load(counter);
    EXPECT_EQ(ini.ReadInteger("namber", "n", 0), 5);
    EXPECT_EQ(ini.ReadString("namber", "keep", ""), "x");
    EXPECT_EQ(ini.ReadInteger("other", "n", 0), 9);
}

// The counter is rewritten as one clean section with Unix line ends: junk is dropped, a readable
// file keeps its other lines.
TEST_F(NumberingTest, CounterIsRewrittenAsOneCleanSection) {
    struct Case {
        const char* name;
        std::string before, after;
    };
    // The section is matched whatever its case and written lowercase. n is written first in its
    // section, its duplicates are dropped, and the other keys follow. A file without the section
    // gets it appended after a blank line. CRLF becomes LF, and a leading UTF-8 byte order mark is
    // kept.
    const Case cases[] = {
        {"Missing", "", "[namber]\nn=5\n"},
        {"WindowsLineEnds", "[namber]\r\nn=4\r\n", "[namber]\nn=5\n"},
        {"BinaryJunk", std::string("\x01\x02\0junk\r\n[namber]\r\nn=4\r\n", 24), "[namber]\nn=5\n"},
        {"BrokenEncoding", "[namber]\nn=4\n\xff\xfe\n", "[namber]\nn=5\n"},
        {"LineThatIsNoSetting", "[namber]\nn=4\nsome words\n", "[namber]\nn=5\n"},
        {"TwoCounterSections", "[namber]\r\nn=4\r\n[namber]\r\nn=9\r\n", "[namber]\nn=5\n"},
        {"OtherLinesKept", "; note\r\n[other]\r\nkey=v\r\n\r\n[NAMBER]\r\nkeep=x\r\nn=4\r\nn=6\r\n[last]\r\na=1\r\n",
         "; note\n[other]\nkey=v\n\n[namber]\nn=5\nkeep=x\n[last]\na=1\n"},
        {"SectionAdded", "[other]\nkey=v\n", "[other]\nkey=v\n\n[namber]\nn=5\n"},
        {"ByteOrderMarkKept", "\xEF\xBB\xBF[namber]\nn=4\n", "\xEF\xBB\xBF[namber]\nn=5\n"},
    };
    for (const Case& c : cases) {
        std::filesystem::remove(counter);
        // Binary mode keeps "\r\n" as written. The explicit length 24 keeps the embedded NUL and
        // the bytes after it.
        if (!c.before.empty()) std::ofstream(counter, std::ios::binary) << c.before;
        ASSERT_TRUE(Write(5, dir)) << c.name;
        EXPECT_EQ(ReadFile(), c.after) << c.name;
        EXPECT_EQ(ReadCalculationNumber(counter), 5) << c.name;
    }
}

TEST_F(NumberingTest, UnwritableProgramFolderWarnsAndKeepsTheNumber) {
    WriteFile("[namber]\nn=4\n");
    // A folder that cannot exist: its parent is a plain file.
    EXPECT_FALSE(Write(5, counter / "sub"));
    EXPECT_EQ(ReadCalculationNumber(counter), 4);
    ASSERT_FALSE(prompter.Transcript().empty());
    EXPECT_EQ(prompter.Transcript()[0].caption, "Внимание!");
    EXPECT_EQ(prompter.Transcript()[0].icon, Icon::kWarning);
}

TEST_F(NumberingTest, ACounterThatIsNotAWritableFileIsLeftAsItIs) {
    // Read-only by its mode: refused even for root.
    WriteFile("[namber]\nkeep=x\nn=4\n");
    std::filesystem::permissions(counter, std::filesystem::perms::owner_read);
    EXPECT_FALSE(Write(5, dir));
    // A refused store must leave the text byte for byte, including the extra key.
    EXPECT_EQ(ReadFile(), "[namber]\nkeep=x\nn=4\n");
    EXPECT_EQ(ReadCalculationNumber(counter), 4);
    std::filesystem::remove(counter);

    // A folder under the counter's name reads as a fresh installation and is not replaced.
    std::filesystem::create_directory(counter);
    EXPECT_EQ(ReadCalculationNumber(counter), 1);
    EXPECT_FALSE(Write(2, dir));
    EXPECT_TRUE(std::filesystem::is_directory(counter));
    // The one entry left in the folder is the counter's directory, so no temporary or replacement
    // file was left beside it.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir), std::filesystem::directory_iterator()), 1);
}

// The name the next report takes: the counter's proposal unless anything holds that name already.
TEST(FreeReportNumber, NeverGivesANameThatIsTaken) {
    namespace fs = std::filesystem;
    struct Case {
        const char* name;
        std::vector<std::string> files, folders, dangling_links;
        std::int32_t wanted;
        std::optional<std::int32_t> expected;
    };
    // A taken proposal moves to one above the highest number found, not to the next gap: wanting 1
    // with 1 and 7 taken gives 8. Only calculation_<digits>.docx within int32 counts. Folders and
    // dangling links hold a name like files do. With the highest at 2147483647 there is no number
    // above it, so the result is nullopt.
    const Case cases[] = {
        {"EmptyFolder", {}, {}, {}, 1, 1},
        {"ProposalFree", {"calculation_3.docx"}, {}, {}, 5, 5},
        {"ProposalTakenGoesAboveTheHighest", {"calculation_1.docx", "calculation_7.docx"}, {}, {}, 1, 8},
        {"ProposalAboveTheHighestTakenByNothingElse", {"calculation_1.docx", "calculation_2.docx"}, {}, {}, 2, 3},
        {"FolderHoldsTheName", {}, {"calculation_1.docx"}, {}, 1, 2},
        {"DanglingLinkHoldsTheName", {}, {}, {"calculation_1.docx"}, 1, 2},
        {"OtherNamesDoNotCount",
         {"calculation_1.docx", "calculation_x.docx", "calculation_99.doc", "calculation_+50.docx", "xcalculation_40.docx",
          "calculation_99999999999.docx"},
         {}, {}, 1, 2},
        {"NoNumberLeft", {"calculation_2147483647.docx"}, {}, {}, 2147483647, std::nullopt},
    };
    for (const Case& c : cases) {
        test::TempFolder temp;
        for (const auto& f : c.files) std::ofstream(temp.path() / f) << "report";
        for (const auto& f : c.folders) fs::create_directory(temp.path() / f);
        // Each link points at a path that never exists, so only the link entry itself holds the
        // name.
        for (const auto& f : c.dangling_links) fs::create_symlink(temp.path() / "nowhere", temp.path() / f);
        EXPECT_EQ(FreeReportNumber(temp.path(), c.wanted), c.expected) << c.name;
    }
}

// Why the number could not be stored, for the user's message; nothing is touched in any case.
TEST_F(NumberingTest, StoringTellsWhyNothingWasWritten) {
    namespace fs = std::filesystem;
    struct Case {
        const char* name;
        // make prepares whatever lies at the counter's path and returns the path to store into.
        // unreadable is what the store should report about reading the counter.
        std::function<fs::path()> make;   // the counter's path, prepared
        bool folder_writable;
        FileError error;
        bool unreadable;
    };
    const Case cases[] = {
        {"FolderCheckFails", [&] { return counter; }, false, FileError::kPermissionDenied, false},
        // Read-only by its mode: refused even for root.
        {"ReadOnlyCounter",
         [&] {
             WriteFile("[namber]\nn=4\n");
             fs::permissions(counter, fs::perms::owner_read);
             return counter;
         },
         true, FileError::kReadOnly, false},
        {"FolderInItsPlace",
         [&] {
             fs::create_directory(counter);
             return counter;
         },
         true, FileError::kNotRegularFile, true},
        // Never opened: a pipe would wait for a writer.
        {"PipeInItsPlace",
         [&] {
             ::mkfifo(counter.c_str(), 0644);
             return counter;
         },
         true, FileError::kNotRegularFile, true},
        {"BelowAPlainFile",
         [&] {
             WriteFile("plain");
             // A path below a plain file, whose folder cannot exist.
             return counter / "veltor_nr_uzv.ini";
         },
         true, FileError::kMissingFolder, false},
    };
    for (const Case& c : cases) {
        // Clears whatever the previous case left at the counter's path: a file, a folder or a
        // pipe.
        fs::remove_all(counter);
        const fs::path path = c.make();
        // The entry count before and after must match: a failed store creates no file and removes
        // none.
        const auto before = std::distance(fs::directory_iterator(dir), fs::directory_iterator());
        // Starts as the opposite of the expected value, so the check proves the store sets the
        // flag either way.
        bool unreadable = !c.unreadable;
        const FileStatus status = StoreCalculationNumber(path, 5, [&] { return c.folder_writable; }, &unreadable);
        EXPECT_EQ(status.error, c.error) << c.name << ": " << status.message;
        EXPECT_EQ(unreadable, c.unreadable) << c.name;
        EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), before) << c.name;
    }
    // A link to the counter is followed: the number is stored in the file it names, the link stays.
    fs::remove_all(counter);
    const fs::path real = dir / "real.ini";
    std::ofstream(real) << "[namber]\nn=4\n";
    fs::create_symlink(real, counter);
    EXPECT_TRUE(StoreCalculationNumber(counter, 5, [] { return true; }).ok());
    EXPECT_TRUE(fs::is_symlink(counter));
    EXPECT_EQ(ReadCalculationNumber(real), 5);
}

}  // namespace
}  // namespace veltor
