// A CSV table from anywhere, read, written as results and read again.
#include <cstddef>
#include <cstdint>
#include <fstream>

#include "table_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto path = veltor::fuzz::Scratch() / "in.csv";
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    veltor::fuzz::CheckRoundTrip(path, ".csv");
    return 0;
}
