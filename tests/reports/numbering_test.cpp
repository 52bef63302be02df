#include "reports/numbering.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdlib.h>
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
    std::filesystem::path counter = SettingsFileFor(dir / "veltor", kNumberingSuffix);
    MainForm form;
    ScriptedPrompter prompter;

    bool Write(std::int32_t n, const std::filesystem::path& folder) {
        return WriteCalculationNumber(counter, n, [&] { return ChooseOutputFolder(form, prompter, folder); });
    }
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
    for (int expected = 1; expected <= 2; ++expected) {
        const std::int32_t n = ReadCalculationNumber(counter);
        EXPECT_EQ(n, expected);
        ASSERT_TRUE(Write(n + 1, dir));
    }
    EXPECT_EQ(ReadCalculationNumber(counter), 3);
    EXPECT_TRUE(prompter.Transcript().empty());
    std::filesystem::remove(counter);
    EXPECT_EQ(ReadCalculationNumber(counter), 1);
}

TEST_F(NumberingTest, DamagedOrMissingValueGivesOne) {
    for (const char* text : {"[namber]\nother=5\n", "[namber]\nn=abc\n", "[namber]\nn=7.5\n", "[namber]\nn=\n",
                             "[namber]\nn=3000000000\n", "[other]\nn=9\n", "\x01\x02 garbage"}) {
        WriteFile(text);
        EXPECT_EQ(ReadCalculationNumber(counter), 1) << text;
    }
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
    EXPECT_EQ(ReadFile(), "[namber]\nkeep=x\nn=4\n");
    EXPECT_EQ(ReadCalculationNumber(counter), 4);
    std::filesystem::remove(counter);

    // A folder under the counter's name reads as a fresh installation and is not replaced.
    std::filesystem::create_directory(counter);
    EXPECT_EQ(ReadCalculationNumber(counter), 1);
    EXPECT_FALSE(Write(2, dir));
    EXPECT_TRUE(std::filesystem::is_directory(counter));
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir), std::filesystem::directory_iterator()), 1);
}

}  // namespace
}  // namespace veltor
