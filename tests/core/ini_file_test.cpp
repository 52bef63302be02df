/*
 * Checks the settings-file reader and writer as a user meets them. Values are written, saved and
 * loaded back under both process decimal separators. A damaged line costs only its own key, and
 * editing keeps every other line, writing CRLF line ends. Saving replaces the file through a
 * temporary file without leaving that file behind, and refuses a read-only file, a folder or a
 * pipe in place of the settings.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include "core/ini_file.h"
#include "separator_guard.h"
#include "temp_folder.h"

namespace veltor {
namespace {

namespace fs = std::filesystem;

// Each test gets a fresh TempFolder. temp_ must stay declared before folder_: members are built in
// declaration order, so folder_ reads the path of a folder that already exists.
class IniFileTest : public ::testing::Test {
protected:
    // Binary mode keeps the CR LF bytes as written, so the expected texts can spell out each
    // "\r\n".
    static std::string ReadAll(const fs::path& p) {
        std::ifstream in(p, std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }
    test::TempFolder temp_;
    fs::path folder_ = temp_.path();
};

// Each separator gets its own guard and file. The saved text must use the process separator
// ("p=0,6833" or "p=0.6833"), and lookups ignore the case of sections and keys (PRIR_GAZ, N2).
TEST_F(IniFileTest, FloatsRoundTripWithTheProcessSeparator) {
    for (char sep : {',', '.'}) {
        test::SeparatorGuard guard(sep);
        const auto path = folder_ / "calc_pg.ini";
        IniFile ini;
        ini.WriteFloat("prir_gaz", "p", 0.6833f);
        ini.WriteFloat("prir_gaz", "n2", 0.12f);
        ini.WriteFloat("prir_gaz", "co2", 1e-7f);
        ini.WriteInteger("namber", "n", 42);
        ASSERT_TRUE(ini.Save(path));
        EXPECT_NE(ReadAll(path).find(std::string("p=0") + sep + "6833"), std::string::npos);

        const auto back = IniFile::Load(path);
        // ReadFloat gives a double. Exact equality after the cast to float means the written text
        // keeps enough digits to give back the same float, even for 1e-7.
        EXPECT_EQ(static_cast<float>(back.ReadFloat("prir_gaz", "p", -1)), 0.6833f);
        EXPECT_EQ(static_cast<float>(back.ReadFloat("PRIR_GAZ", "N2", -1)), 0.12f);
        EXPECT_EQ(static_cast<float>(back.ReadFloat("prir_gaz", "co2", -1)), 1e-7f);
        EXPECT_EQ(back.ReadInteger("namber", "n", -1), 42);
    }
}

// Each bad line costs only its own key: the document still parses and the other keys keep their
// values.
TEST_F(IniFileTest, DamagedOrMissingValuesGiveTheDefaultForThoseKeysOnly) {
    test::SeparatorGuard guard(',');
    const auto ini = IniFile::Parse(
        "garbage without equals\r\n"
        "orphan=before any section\r\n"
        "[namber]\r\n"
        "n=abc\r\n"
        "m=1,2,3\r\n"
        "k = 5 \r\n"
        "=7\r\n"
        "f=0,5\r\n"
        "big=99999999999999999999999\r\n"
        "[broken\r\n"
        "x=1\r\n");
    EXPECT_EQ(ini.ReadInteger("namber", "n", -1), -1);
    // "1,2,3" is not one number, so the default comes back instead of a partial 1.2.
    EXPECT_EQ(ini.ReadFloat("namber", "m", -1.0), -1.0);
    // Spaces around the key and the value are trimmed.
    EXPECT_EQ(ini.ReadInteger("namber", "k", -1), 5);
    EXPECT_EQ(ini.ReadFloat("namber", "f", -1.0), 0.5);
    // An integer read refuses a fraction rather than truncating 0,5 to 0.
    EXPECT_EQ(ini.ReadInteger("namber", "f", -1), -1);
    // A value past the integer range gives the default, not a wrapped or clamped number.
    EXPECT_EQ(ini.ReadInteger("namber", "big", -1), -1);
    // A key met before any section header belongs to no section, so it is not found under namber.
    EXPECT_EQ(ini.ReadString("namber", "orphan", "def"), "def");
    EXPECT_EQ(ini.ReadInteger("missing", "n", 7), 7);
    EXPECT_FALSE(ini.HasSection("missing"));
    EXPECT_TRUE(ini.HasSection("NAMBER"));

    // A missing file loads as an empty document, so every read gives its default.
    const auto missing = IniFile::Load(folder_ / "does_not_exist.ini");
    EXPECT_EQ(missing.ReadFloat("prir_gaz", "p", 0.6833), 0.6833);
}

// A changed key keeps its place, and a new key goes after the last key of its section, before the
// blank line. A new section is appended after an added blank line, and every line end becomes
// CRLF.
TEST_F(IniFileTest, WritingKeepsEveryOtherSectionKeyAndLine) {
    auto ini = IniFile::Parse("; comment\n[gaz]\ngz1=1\ngz2=2\n\n[namber]\nn=3\n");
    ini.WriteString("gaz", "gz2", "20");
    ini.WriteString("gaz", "gz3", "30");
    ini.WriteString("namber", "n", "4");
    ini.WriteString("info", "version", "1.0.0.0");
    EXPECT_EQ(ini.Text(),
              "; comment\r\n[gaz]\r\ngz1=1\r\ngz2=20\r\ngz3=30\r\n\r\n[namber]\r\nn=4\r\n\r\n[info]\r\nversion=1.0.0.0\r\n");
}

// Parsing strips one leading mark, so the first line still begins with a mark and is no header;
// n=bad belongs to no section and the write lands in the later [namber]. Keeping both marks in
// Text makes the reparse strip one again and read 7.
TEST_F(IniFileTest, AByteOrderMarkIsKeptSoThatTheNextReadingSeesTheSameLines) {
    // A second mark that belongs to the first line must not turn that line into a section header.
    auto ini = IniFile::Parse("\xEF\xBB\xBF\xEF\xBB\xBF[namber]\nn=bad\n[namber]\n");
    ini.WriteInteger("namber", "n", 7);
    const auto again = IniFile::Parse(ini.Text());
    EXPECT_EQ(ini.Text().rfind("\xEF\xBB\xBF\xEF\xBB\xBF[namber]", 0), 0u);
    EXPECT_EQ(again.ReadInteger("namber", "n", -1), 7);
}

// Exactly one directory entry afterwards shows that no temporary file remains beside the replaced
// file.
TEST_F(IniFileTest, SaveReplacesTheFileWholeAndLeavesNoTemporaryFiles) {
    const auto path = folder_ / "calc_nr_uzv.ini";
    {
        std::ofstream(path) << "[namber]\nn=1\n";
    }
    auto ini = IniFile::Load(path);
    ini.WriteInteger("namber", "n", 2);
    ASSERT_TRUE(ini.Save(path));
    EXPECT_EQ(IniFile::Load(path).ReadInteger("namber", "n", 0), 2);
    EXPECT_EQ(std::distance(fs::directory_iterator(folder_), fs::directory_iterator()), 1);
}

// The folder survives and is still the only entry, so the temporary file written first is removed
// when the rename fails.
TEST_F(IniFileTest, AFailedReplacementReportsFailureAndLeavesNoTemporaryFile) {
    // The settings name is taken by a folder: the rename fails after the temporary file was written.
    const auto path = folder_ / "calc_gz.ini";
    fs::create_directory(path);
    IniFile ini;
    ini.WriteString("gaz", "gz1", "6");
    EXPECT_FALSE(ini.Save(path));
    EXPECT_TRUE(fs::is_directory(path));
    EXPECT_EQ(std::distance(fs::directory_iterator(folder_), fs::directory_iterator()), 1);
}

// Save creates no missing parent folders; it only reports failure.
TEST_F(IniFileTest, SaveIntoAMissingFolderFails) {
    IniFile ini;
    ini.WriteString("gaz", "gz1", "6");
    EXPECT_FALSE(ini.Save(folder_ / "no_such_folder" / "calc_gz.ini"));
}

// Values are written as plain decimals with no exponent and no trailing zeros: 12345678 stays
// whole and 0.0001 is not 1e-04. Read under the comma separator, the '.' in the file is still
// accepted.
TEST_F(IniFileTest, NumbersArePlainDecimalsReadWithEitherSeparator) {
    const fs::path path = folder_ / "numbers.ini";
    {
        test::SeparatorGuard point('.');
        IniFile ini;
        ini.WriteFloat("gaz", "gz1", 80.0);
        ini.WriteFloat("gaz", "gz2", 0.0001);
        ini.WriteFloat("gaz", "gz3", 12345678.0);
        ASSERT_TRUE(ini.Save(path));
        EXPECT_EQ(ReadAll(path), "[gaz]\r\ngz1=80\r\ngz2=0.0001\r\ngz3=12345678\r\n");
    }
    // The same user in a locale with the comma.
    test::SeparatorGuard comma(',');
    const IniFile ini = IniFile::Load(path);
    EXPECT_EQ(ini.ReadFloat("gaz", "gz1", 0), 80.0);
    // 0.0001 has no exact binary value, so the float comparison allows a few ulps.
    EXPECT_FLOAT_EQ(static_cast<float>(ini.ReadFloat("gaz", "gz2", 0)), 0.0001f);
    EXPECT_EQ(ini.ReadFloat("gaz", "gz3", 0), 12345678.0);
}

// The whole permission set is compared at the end, so Save must neither write the file nor make it
// writable.
TEST_F(IniFileTest, AReadOnlySettingsFileIsLeftAsItIs) {
    const auto path = folder_ / "calc_pg.ini";
    std::ofstream(path) << "[prir_gaz]\np=0,6833\n";
    ASSERT_EQ(::chmod(path.c_str(), 0444), 0);
    auto ini = IniFile::Load(path);
    ini.WriteFloat("prir_gaz", "p", 0.7);
    FileStatus status;
    EXPECT_FALSE(ini.Save(path, &status));
    EXPECT_EQ(status.error, FileError::kReadOnly);
    EXPECT_EQ(ReadAll(path), "[prir_gaz]\np=0,6833\n");
    EXPECT_EQ(fs::status(path).permissions(), fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
}

// Load must learn the file type before opening. alarm(10) makes SIGALRM's default action end the
// process if Load blocks, and alarm(0) cancels it once Load returns.
TEST_F(IniFileTest, APipeInPlaceOfTheSettingsFileReadsAsAnEmptyDocument) {
    // Reading it as a file would wait for a writer for ever.
    const auto path = folder_ / "calc_gz.ini";
    ASSERT_EQ(::mkfifo(path.c_str(), 0644), 0);
    FileStatus status;
    ::alarm(10);   // a hang ends the test program instead of the whole run
    const auto ini = IniFile::Load(path, &status);
    ::alarm(0);
    EXPECT_EQ(status.error, FileError::kNotRegularFile);
    EXPECT_FALSE(ini.HasSection("gaz"));
    EXPECT_EQ(ini.Text(), "");
}

}  // namespace
}  // namespace veltor
