// Settings files beside the program may be damaged or edited by hand.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "core/ini_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    auto ini = veltor::IniFile::Parse(text);
    (void)ini.ReadFloat("prir_gaz", "p", 0.6833);
    (void)ini.ReadInteger("namber", "n", 0);
    (void)ini.ReadString("gaz", "gz1", "0");
    ini.WriteFloat("gaz", "gz18", 1.5);
    ini.WriteInteger("namber", "n", 7);
    // What was written reads back, whatever the file held before.
    const auto again = veltor::IniFile::Parse(ini.Text());
    if (again.ReadInteger("namber", "n", -1) != 7) __builtin_trap();
    return 0;
}
