/*
 * Tests the update module's helpers: version comparison and format checks, reading an update offer
 * from INI-style text, the canonical text a signature covers, date checks, SHA-256 hashing and
 * Ed25519 verification against known vectors. The last test writes a settings file for a program
 * path in a temporary folder and changes its permission bits between loads. It checks that the
 * address and key are kept only when group and others cannot write; otherwise the build's key
 * stays and a warning names the file. Table-driven loops tag each failure with its input.
 */
#include <gtest/gtest.h>

#include "update/signature.h"
#include "update/update_info.h"

namespace veltor::update {
namespace {

// Expected is the sign of the comparison: 1 when a is newer, -1 when older, 0 when equal. The last
// case checks that components wider than 32 bits still order correctly, so 4294967296 beats
// 4294967295.
TEST(CompareVersions, ComparesFourNumbersFromTheFirst) {
    struct Case {
        const char* a;
        const char* b;
        int expected;
    };
    const Case cases[] = {
        {"2.0.0.0", "1.9.9.9", 1},
        {"1.9.9.9", "2.0.0.0", -1},
        {"1.10.0.0", "1.9.0.0", 1},     // numbers, not text
        {"1.9.0.0", "1.10.0.0", -1},
        {"1.0.0.10", "1.0.0.9", 1},
        {"1.0.0.0", "1.0.0.0", 0},
        {"1.0.0.0", "01.00.0.0", 0},    // the same numbers written differently
        {"1.2", "1.2.0.0", 0},          // components not read count as 0
        {"1.2.x.4", "1.2.0.0", 0},      // reading stops at the first non-number
        {"", "0.0.0.0", 0},
        {"0.0.0.1", "", 1},
        {"4294967296.0.0.0", "4294967295.0.0.0", 1},   // beyond 32 bits
    };
    for (const Case& c : cases) EXPECT_EQ(CompareVersions(c.a, c.b), c.expected) << c.a << " vs " << c.b;
}

// This check is strict, unlike CompareVersions, which tolerates short or odd text. Only exactly
// four dot-separated digit runs pass, so a leading space, a sign, an empty component, a fifth
// component or a ten-digit component all fail.
TEST(IsVersionText, AcceptsOnlyFourDecimalNumbers) {
    for (const char* good : {"2.0.0.0", "1.10.100.1000", "0.0.0.0"}) EXPECT_TRUE(IsVersionText(good)) << good;
    for (const char* bad : {"", "2.0", "2.0.0", "2.0.0.0.0", "2..0.0", "2.0.0.0b", " 2.0.0.0", "-1.0.0.0", "2.0.0.",
                            "1234567890.0.0.0"})
        EXPECT_FALSE(IsVersionText(bad)) << bad;
}

TEST(UpdateInfo, ReadsTheKeysOfSectionInfo) {
    // The input uses CRLF line ends and spaces around one equals sign. The Cyrillic change text
    // must come back byte for byte.
    const UpdateInfo info = ParseUpdateInfo(
        "[Info]\r\nUpdate Version = 2.0.0.0\r\nUpdate File=https://updates.example/veltor\r\n"
        "Update DLL=https://updates.example/lib.so\r\nUpdate Changes=Новые приборы\r\nUpdate Signature=c2ln\r\n");
    EXPECT_EQ(info.version, "2.0.0.0");
    EXPECT_EQ(info.file_url, "https://updates.example/veltor");
    EXPECT_EQ(info.dll_url, "https://updates.example/lib.so");
    EXPECT_EQ(info.changes, "Новые приборы");
    EXPECT_EQ(info.signature, "c2ln");
}

TEST(UpdateSignature, SignedTextBindsEveryFieldOfTheOffer) {
    UpdateInfo info;
    info.version = "2.0.0.0";
    info.file_url = "https://updates.example/veltor";   // where it lies is not signed: mirrors may differ
    info.arch = "amd64";
    info.size = "20";
    info.sha256 = "ab42";
    info.changes = "Новые приборы";
    // The canonical text is a header line, then one key=value line per field in a fixed order. The
    // file line carries the name passed in, not the URL, and an unset expires still yields an
    // empty expires= line, so the line count does not change.
    EXPECT_EQ(CanonicalUpdateText(info, "veltor"),
              "veltor-update 2\nversion=2.0.0.0\nfile=veltor\narch=amd64\nsize=20\nsha256=ab42\nexpires=\n"
              "changes=Новые приборы\n");
    info.expires = "2027-12-31";
    // Setting expires and passing another name alters only the file and expires lines.
    EXPECT_EQ(CanonicalUpdateText(info, "veltor-calc"),
              "veltor-update 2\nversion=2.0.0.0\nfile=veltor-calc\narch=amd64\nsize=20\nsha256=ab42\n"
              "expires=2027-12-31\nchanges=Новые приборы\n");
}

TEST(UpdateInfo, DatesAreCalendarDays) {
    // Leap days follow the Gregorian rule: 2000 is divisible by 400 and so has February 29, 1900
    // is divisible by 100 but not 400, and 2027 is not divisible by 4. An unpadded month and
    // trailing space are rejected too.
    for (const char* good : {"2027-12-31", "2028-02-29", "2000-02-29"}) EXPECT_TRUE(IsDateText(good)) << good;
    for (const char* bad : {"", "2027-02-29", "1900-02-29", "2027-13-01", "2027-00-10", "2027-1-1", "31.12.2027",
                            "2027-12-31 "})
        EXPECT_FALSE(IsDateText(bad)) << bad;
}

TEST(UpdateSignature, Sha256OfThePublishedExample) {
    // FIPS 180-2, appendix B.1.
    EXPECT_EQ(Sha256Hex("abc"), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    // Feeding the bytes in two Update calls must give the same digest as one call, so input split
    // across calls is hashed as one stream.
    Sha256 pieces;
    pieces.Update("a", 1);
    pieces.Update("bc", 2);
    EXPECT_EQ(pieces.HexDigest(), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
}

TEST(UpdateSignature, VerifiesThePublishedEd25519Example) {
    // RFC 8032, section 7.1, TEST 1: the empty message.
    const auto key = PublicKeyFromHex("d75a980182b10ab7d54bfed3c964073a0ee172f3daa62325af021a68f707511a");
    ASSERT_TRUE(key);
    // e5564300...7a100b in base64.
    const std::string signature =
        "5VZDAMNgrHKQhuLMgG6CioSHfx645dl02HPgZSJJAVVfuIIVkKM7rMYeOXAc+bRr0lv18FlbviRlUUFDjnoQCw==";
    EXPECT_TRUE(VerifySignature("", signature, *key));
    // The same signature must fail for a changed message, a truncated signature and text that is
    // not base64.
    EXPECT_FALSE(VerifySignature("x", signature, *key));
    EXPECT_FALSE(VerifySignature("", signature.substr(0, 40), *key));
    EXPECT_FALSE(VerifySignature("", "not base64!", *key));
    // A key must be exactly 64 hex characters; short or non-hex text gives an empty result.
    EXPECT_FALSE(PublicKeyFromHex("d75a98"));
    EXPECT_FALSE(PublicKeyFromHex(std::string(64, 'g')));
}

}  // namespace
}  // namespace veltor::update

#include <sys/stat.h>
#include <unistd.h>

#include <fstream>

#include "../core/temp_folder.h"
#include "update/update_settings.h"

namespace veltor::update {
namespace {

// The address and the key decide which program gets installed: a settings file anyone else can
// change (or another user owns) gives neither, and says so; the build's key stays.
TEST(UpdateSettingsFile, AddressAndKeyOnlyFromAFileNoOneElseCanChange) {
    const test::TempFolder folder;
    const std::filesystem::path program = folder.path() / "veltor";
    const std::filesystem::path ini = UpdateSettingsFile(program);
    // The file sets a URL, a 64-character key and check_at_start=0, so each case can tell which
    // values were kept.
    std::ofstream(ini) << "[update]\nurl=http://updates.example/update.inf\npublic_key=" << std::string(64, 'a')
                       << "\ncheck_at_start=0\n";
    struct Case {
        const char* what;
        mode_t mode;
        bool trusted;
    };
    // Only the group and others write bits decide trust: 0644 is accepted, while 0664 and 0646
    // each add one write bit and are rejected.
    const Case cases[] = {
        {"private to its owner", 0600, true},
        {"readable by all", 0644, true},
        {"writable by the group", 0664, false},
        {"writable by anyone", 0646, false},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(::chmod(ini.c_str(), c.mode), 0);
        const UpdateSettings s = LoadUpdateSettings(program);
        EXPECT_EQ(s.url.empty(), !c.trusted) << c.what;
        EXPECT_EQ(s.public_key_hex == std::string(64, 'a'), c.trusted) << c.what;
        EXPECT_EQ(s.warning.empty(), c.trusted) << c.what;
        // check_at_start stays false whether or not the file is trusted.
        EXPECT_FALSE(s.check_at_start) << c.what;
        if (!c.trusted) {
            EXPECT_EQ(s.public_key_hex, BuildPublicKeyHex()) << c.what;
            EXPECT_NE(s.warning.find(ini.string()), std::string::npos) << c.what;
        }
    }
    // Another owner: only root can hand a file to someone else.
    ASSERT_EQ(::chmod(ini.c_str(), 0644), 0);
    // The mode is reset to 0644 first so that only ownership can make the file untrusted. Changing
    // the owner needs root, so this part is skipped otherwise.
    if (::geteuid() != 0) GTEST_SKIP() << "changing the owner needs root";
    ASSERT_EQ(::chown(ini.c_str(), 65534, 65534), 0);
    const UpdateSettings foreign = LoadUpdateSettings(program);
    EXPECT_TRUE(foreign.url.empty());
    // The warning must name the ownership problem.
    EXPECT_NE(foreign.warning.find("владелец"), std::string::npos);
}

}  // namespace
}  // namespace veltor::update
