/*
 * Tests WriteFileSafely, WriteFileSafelyWith and ReadRegularFile against real files in a fresh
 * mkdtemp folder for each test. The SafeFileTest fixture makes that folder in SetUp, and
 * MakeFolder makes any extra ones; all are recorded in made_ so that TearDown removes them. Each
 * write rule runs through both entries of kForms: writing a string directly, and writing through a
 * callback that is given a temporary path. Checks compare the content, the permission bits read
 * with lstat and the folder's whole listing, so a stray temporary file or a followed link fails
 * the test. Calls that could open a pipe run under WithoutBlocking, so a hang ends the program
 * instead of stalling the run.
 */
#include "core/safe_file.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <future>
#include <ostream>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>

#include <csignal>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace veltor {

// Lets gtest print FileError values by name in failure messages. The array is indexed by the
// enum's integer value, so its order has to follow the enum's declaration order, with kNone at 0.
void PrintTo(FileError e, std::ostream* os) {
    static const char* const names[] = {"kNone",   "kMissing", "kMissingFolder", "kNotRegularFile", "kReadOnly",
                                        "kPermissionDenied", "kNoSpace", "kIoError", "kWriterFailed"};
    *os << names[static_cast<int>(e)];
}

namespace {

namespace fs = std::filesystem;

// Runs a file operation that must not wait on a pipe; a hung one ends the test program at once
// instead of hanging the whole test run.
template <class F>
auto WithoutBlocking(F f) -> decltype(f()) {
    // std::launch::async runs f on its own thread, so the timeout can be observed from here while
    // f is still stuck.
    auto result = std::async(std::launch::async, f);
    if (result.wait_for(std::chrono::seconds(5)) == std::future_status::timeout) {
        std::fprintf(stderr, "the file operation is blocked on a pipe\n");
        // _Exit skips destructors. Returning or throwing would destroy the std::async future, and
        // its destructor waits for the hung thread, so the program would block anyway.
        std::_Exit(1);
    }
    return result.get();
}

class UmaskGuard {
public:
    // umask returns the previous mask; it is saved so the destructor can put it back. The mask is
    // process-wide and applies to every file created while the guard lives.
    explicit UmaskGuard(mode_t mask) : saved_(::umask(mask)) {}
    ~UmaskGuard() { ::umask(saved_); }
    UmaskGuard(const UmaskGuard&) = delete;
    UmaskGuard& operator=(const UmaskGuard&) = delete;

private:
    mode_t saved_;
};

class SafeFileTest : public ::testing::Test {
protected:
    void SetUp() override { folder_ = MakeFolder(); }
    void TearDown() override {
        // Removes every folder in made_, including extra ones a test body created through
        // MakeFolder.
        for (const auto& f : made_) fs::remove_all(f);
    }

    fs::path MakeFolder() {
        // mkdtemp rewrites the trailing XXXXXX in place, so it needs the string's own writable
        // buffer.
        std::string name = (fs::temp_directory_path() / "veltor_safe_file_XXXXXX").string();
        if (!::mkdtemp(name.data())) throw std::runtime_error("mkdtemp failed");
        made_.emplace_back(name);
        return name;
    }
    // The temporary ofstream is closed at the end of its statement, so chmod runs on a complete
    // file. The mode passed here, not the umask, decides the final bits; for example 0444 or 0
    // plant unwritable targets.
    static void Put(const fs::path& p, const std::string& text, mode_t mode = 0644) {
        std::ofstream(p, std::ios::binary) << text;
        ::chmod(p.c_str(), mode);
    }
    static std::string Slurp(const fs::path& p) {
        std::ifstream in(p, std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }
    static mode_t ModeOf(const fs::path& p) {
        struct stat st {};
        ::lstat(p.c_str(), &st);
        // Masking with 07777 keeps the permission, setuid, setgid and sticky bits and drops the
        // file-type bits, so the result compares directly with values such as 0640.
        return st.st_mode & 07777;
    }
    // A set compares without regard to order, and any leftover temporary file shows up as an extra
    // name.
    static std::set<std::string> Entries(const fs::path& folder) {
        std::set<std::string> names;
        for (const auto& e : fs::directory_iterator(folder)) names.insert(e.path().filename().string());
        return names;
    }

    fs::path folder_;
    std::vector<fs::path> made_;
};

// Both ways of writing, so that every rule is checked for each.
struct Form {
    const char* name;
    FileStatus (*write)(const fs::path&, const std::string&);
};
const Form kForms[] = {
    {"text", [](const fs::path& p, const std::string& text) { return WriteFileSafely(p, text); }},
    {"by name", [](const fs::path& p, const std::string& text) {
         // The writer streams into the given temporary path and reports failure by returning a
         // message.
         return WriteFileSafelyWith(p, [&](const fs::path& temp) -> std::optional<std::string> {
             std::ofstream out(temp, std::ios::binary | std::ios::trunc);
             out << text;
             out.close();
             // Checks the stream after close, so a failed final flush also counts as a writer
             // failure.
             if (!out) return "the writer failed";
             return std::nullopt;
         });
     }},
};

// Expected mode is 0666 with the umask bits cleared: 022 gives 0644, 077 gives 0600 and 027 gives
// 0640. The CRLF content must come back byte for byte, and the folder must hold only the target
// afterwards.
TEST_F(SafeFileTest, ANewFileGetsTheContentAndTheUmaskModeAndNothingElseIsLeft) {
    struct Case { mode_t umask, expected; };
    for (const auto& form : kForms) {
        for (const Case c : {Case{022, 0644}, Case{077, 0600}, Case{027, 0640}}) {
            const auto path = folder_ / "calc_pg.ini";
            // Removing the file first makes each case create a new file; replacing an existing one
            // would keep its old mode.
            fs::remove(path);
            UmaskGuard guard(c.umask);
            const auto status = form.write(path, "[prir_gaz]\r\np=0,6833\r\n");
            ASSERT_TRUE(status.ok()) << form.name << ": " << status.message;
            EXPECT_EQ(Slurp(path), "[prir_gaz]\r\np=0,6833\r\n") << form.name;
            EXPECT_EQ(ModeOf(path), c.expected) << form.name << " umask " << std::oct << c.umask;
            EXPECT_EQ(Entries(folder_), std::set<std::string>{"calc_pg.ini"}) << form.name;
        }
    }
}

// A replaced file keeps its own bits, such as 0640 or 0604, whatever the current umask would give
// a new one.
TEST_F(SafeFileTest, AReplacedFileKeepsItsMode) {
    for (const auto& form : kForms) {
        for (const mode_t mode : {0640, 0604}) {
            const auto path = folder_ / "calc_nr_uzv.ini";
            Put(path, "[namber]\nn=4\n", mode);
            ASSERT_TRUE(form.write(path, "[namber]\r\nn=5\r\n").ok()) << form.name;
            EXPECT_EQ(Slurp(path), "[namber]\r\nn=5\r\n") << form.name;
            EXPECT_EQ(ModeOf(path), mode) << form.name;
            EXPECT_EQ(Entries(folder_).size(), 1u) << form.name;
        }
    }
}

TEST_F(SafeFileTest, TargetsThatMayNotBeWrittenAreRefusedAndLeftAsTheyWere) {
    Put(folder_ / "plain", "keep");
    struct Case {
        const char* what;
        void (*plant)(const fs::path& target);   // nullptr: nothing at the target
        fs::path target;
        FileError expected;
    };
    const Case cases[] = {
        {"a folder", [](const fs::path& t) { fs::create_directory(t); }, folder_ / "calc.ini",
         FileError::kNotRegularFile},
        {"a pipe", [](const fs::path& t) { ::mkfifo(t.c_str(), 0644); }, folder_ / "calc.ini",
         FileError::kNotRegularFile},
        {"a read-only file", [](const fs::path& t) { Put(t, "[gaz]\ngz1=6\n", 0444); }, folder_ / "calc.ini",
         FileError::kReadOnly},
        {"a file without any permission", [](const fs::path& t) { Put(t, "[gaz]\ngz1=6\n", 0); },
         folder_ / "calc.ini", FileError::kReadOnly},
        {"a name below a plain file", nullptr, folder_ / "plain" / "calc.ini", FileError::kMissingFolder},
        {"a missing folder", nullptr, folder_ / "missing" / "calc.ini", FileError::kMissingFolder},
    };
    for (const auto& form : kForms) {
        for (const auto& c : cases) {
            std::error_code ec;
            // The error_code overload keeps a missing target from throwing.
            fs::remove_all(c.target, ec);
            if (c.plant) c.plant(c.target);
            // Listing, mode and content are captured before the write so the test can show that a
            // refused write changed none of them.
            const auto before = Entries(folder_);
            const auto mode = ModeOf(c.target);
            const auto content = fs::is_regular_file(c.target) ? Slurp(c.target) : "";

            // Opening the pipe case as a file would wait for a writer; WithoutBlocking turns that
            // into a quick exit.
            const auto status = WithoutBlocking([&] { return form.write(c.target, "new"); });
            EXPECT_EQ(status.error, c.expected) << form.name << ", " << c.what << ": " << status.message;
            EXPECT_FALSE(status.message.empty()) << c.what;
            EXPECT_EQ(Entries(folder_), before) << form.name << ", " << c.what;
            EXPECT_EQ(ModeOf(c.target), mode) << form.name << ", " << c.what;
            if (fs::is_regular_file(c.target)) {
                EXPECT_EQ(Slurp(c.target), content) << form.name << ", " << c.what;
            }
            fs::remove_all(c.target, ec);
        }
    }
    // The plain file that served as the parent in the below-a-file case must still hold its text.
    EXPECT_EQ(Slurp(folder_ / "plain"), "keep");
}

TEST_F(SafeFileTest, LinksPlantedUnderTemporaryNamesAreNeverFollowed) {
    const auto elsewhere = MakeFolder();
    Put(elsewhere / "victim", "victim");
    // The names a fixed temporary-file scheme would use, some pointing at a file of someone else's,
    // some at a name that does not exist yet and must not come to exist.
    const char* names[] = {".calc.ini.XXXXXX", "calc.ini.XXXXXX", "calc.ini.part", "calc.ini.tmp",
                           ".calc.ini.tmp",    "calc.ini~",       ".calc.ini.swp"};
    // Even positions link to an existing victim file; odd positions link to names in elsewhere
    // that do not exist, and would appear there if a link were followed and written through.
    for (int i = 0; const char* name : names) {
        const auto aim = (i++ % 2 == 0) ? elsewhere / "victim" : elsewhere / ("created_" + std::string(name));
        fs::create_symlink(aim, folder_ / name);
    }
    for (const auto& form : kForms) {
        ASSERT_TRUE(form.write(folder_ / "calc.ini", form.name).ok()) << form.name;
        EXPECT_EQ(Slurp(folder_ / "calc.ini"), form.name);
        EXPECT_FALSE(fs::is_symlink(folder_ / "calc.ini"));
    }
    EXPECT_EQ(Slurp(elsewhere / "victim"), "victim");
    EXPECT_EQ(Entries(elsewhere), std::set<std::string>{"victim"});
    for (const char* name : names) EXPECT_TRUE(fs::is_symlink(folder_ / name)) << name;
    // Only calc.ini is added; every planted link is left in place.
    EXPECT_EQ(Entries(folder_).size(), std::size(names) + 1);
}

// The link itself must stay a link, and the file it names must get the new content with its 0640
// mode. Neither folder may keep a temporary file.
TEST_F(SafeFileTest, ALinkAsTheTargetStaysAndTheFileItNamesIsReplaced) {
    const auto real_folder = MakeFolder();
    Put(real_folder / "calc_gz.ini", "old", 0640);
    fs::create_symlink(real_folder / "calc_gz.ini", folder_ / "calc_gz.ini");
    for (const auto& form : kForms) {
        ASSERT_TRUE(form.write(folder_ / "calc_gz.ini", form.name).ok()) << form.name;
        EXPECT_TRUE(fs::is_symlink(folder_ / "calc_gz.ini"));
        EXPECT_EQ(Slurp(real_folder / "calc_gz.ini"), form.name);
        EXPECT_EQ(ModeOf(real_folder / "calc_gz.ini"), 0640u);
        EXPECT_EQ(Entries(real_folder).size(), 1u);
        EXPECT_EQ(Entries(folder_).size(), 1u);
    }
}

TEST_F(SafeFileTest, AFailedWriteLeavesTheOldFileAndNoTemporaryFile) {
    const auto path = folder_ / "calculation_7.docx";
    Put(path, "the old report", 0640);
    const auto unchanged = [&](const char* how) {
        EXPECT_EQ(Slurp(path), "the old report") << how;
        EXPECT_EQ(ModeOf(path), 0640u) << how;
        EXPECT_EQ(Entries(folder_), std::set<std::string>{"calculation_7.docx"}) << how;
    };

    // A library that wrote half a document before giving up.
    const auto gave_up = WriteFileSafelyWith(path, [](const fs::path& temp) -> std::optional<std::string> {
        std::ofstream(temp, std::ios::binary) << "half a report";
        return "archive error";
    });
    EXPECT_EQ(gave_up.error, FileError::kWriterFailed);
    // The message is the target path, then ": ", then the writer's own text.
    EXPECT_EQ(gave_up.message, path.string() + ": archive error");
    unchanged("writer failed");

    // An exception from the writer must propagate out unchanged while the old file stays
    // untouched.
    EXPECT_THROW((void)WriteFileSafelyWith(path,
                                           [](const fs::path& temp) -> std::optional<std::string> {
                                               std::ofstream(temp, std::ios::binary) << "half";
                                               throw std::runtime_error("out of memory");
                                           }),
                 std::runtime_error);
    unchanged("writer threw");

    // A full disk, played by a file-size limit that even root is held to.
    struct rlimit saved {};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    // Going past RLIMIT_FSIZE raises SIGXFSZ, which would kill the process by default. Ignoring it
    // makes the write fail with an error instead.
    const auto old_handler = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = saved;
    small.rlim_cur = 4;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    const auto full = WriteFileSafely(path, std::string(100000, 'x'));
    ::setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, old_handler);
    EXPECT_EQ(full.error, FileError::kNoSpace) << full.message;
    unchanged("disk full");
}

// The temporary path must be an empty regular file in the target's folder. Whether the writer
// truncates it or renames its own file onto it, that content is what ends up at the target.
TEST_F(SafeFileTest, AWriterMayTruncateOrReplaceTheTemporaryFileItIsGiven) {
    UmaskGuard guard(022);
    const auto path = folder_ / "amount.xlsx";
    for (const bool replace : {false, true}) {
        fs::remove(path);
        const auto status = WriteFileSafelyWith(path, [&](const fs::path& temp) -> std::optional<std::string> {
            // Ours, empty and beside the target, so that the rename stays on one file system.
            EXPECT_EQ(temp.parent_path(), folder_);
            EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(temp)));
            EXPECT_EQ(fs::file_size(temp), 0u);
            if (replace) {   // as an archive library does: a file of its own renamed onto the name
                Put(folder_ / "zip_own", "PK replaced", 0600);
                fs::rename(folder_ / "zip_own", temp);
            } else {
                std::ofstream(temp, std::ios::binary | std::ios::trunc) << "PK truncated";
            }
            return std::nullopt;
        });
        ASSERT_TRUE(status.ok()) << status.message;
        EXPECT_EQ(Slurp(path), replace ? "PK replaced" : "PK truncated");
        // The final mode is 0644 from umask 022 even when the writer renamed a 0600 file onto the
        // temporary name, so the temporary file's own mode is not what the target ends up with.
        EXPECT_EQ(ModeOf(path), 0644u);
        EXPECT_EQ(Entries(folder_), std::set<std::string>{"amount.xlsx"});
    }
}

TEST_F(SafeFileTest, ABareNameIsWrittenAndReadInTheCurrentFolder) {
    const auto saved = fs::current_path();
    fs::current_path(folder_);
    const auto written = WriteFileSafely("calc_pg.ini", "[prir_gaz]\n");
    const auto read = ReadRegularFile("calc_pg.ini");
    // The working folder is restored before any ASSERT can return early, because TearDown deletes
    // this folder.
    fs::current_path(saved);
    ASSERT_TRUE(written.ok()) << written.message;
    EXPECT_EQ(Slurp(folder_ / "calc_pg.ini"), "[prir_gaz]\n");
    EXPECT_EQ(Entries(folder_), std::set<std::string>{"calc_pg.ini"});
    ASSERT_TRUE(read.status.ok()) << read.status.message;
    EXPECT_EQ(read.data, "[prir_gaz]\n");
}

TEST_F(SafeFileTest, ReadingGivesTheWholeFileAndTellsAMissingOneFromAnUnreadableOne) {
    // Longer than one read and with zero bytes inside.
    std::string big;
    // Each entry is "n=", the number, a zero byte and CRLF; 30000 entries come to 288890 bytes.
    // Building with std::string keeps the '\0' as content instead of a terminator.
    for (int i = 0; i < 30000; ++i) big += std::string("n=") + std::to_string(i) + '\0' + "\r\n";
    Put(folder_ / "big", big);
    fs::create_directory(folder_ / "folder");
    ::mkfifo((folder_ / "pipe").c_str(), 0644);

    struct Case {
        fs::path path;
        FileError expected;
    };
    const Case cases[] = {
        {folder_ / "missing.ini", FileError::kMissing},
        {folder_ / "big" / "below_a_file.ini", FileError::kMissing},
        {folder_ / "folder", FileError::kNotRegularFile},
        {folder_ / "pipe", FileError::kNotRegularFile},
        {"/dev/null", FileError::kNotRegularFile},
    };
    for (const auto& c : cases) {
        const auto got = WithoutBlocking([&] { return ReadRegularFile(c.path); });
        EXPECT_EQ(got.status.error, c.expected) << c.path << ": " << got.status.message;
        // Every failed read must also leave data empty.
        EXPECT_TRUE(got.data.empty()) << c.path;
    }
    const auto whole = ReadRegularFile(folder_ / "big");
    ASSERT_TRUE(whole.status.ok()) << whole.status.message;
    EXPECT_EQ(whole.data, big);
}

}  // namespace
}  // namespace veltor
