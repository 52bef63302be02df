// A workbook whose first sheet is the input (its shared strings fixed), read, written as results and
// read again. A seed file that is itself a workbook (it starts "PK") is taken whole.
#include <zip.h>

#include <cstddef>
#include <cstdint>
#include <fstream>
#include <string>

#include "table_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto path = veltor::fuzz::Scratch() / "in.xlsx";
    const std::string input(reinterpret_cast<const char*>(data), size);
    if (input.starts_with("PK")) {
        std::ofstream(path, std::ios::binary) << input;
    } else {
        static const std::string strings =
            R"(<sst xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><si><t>pressure_mpa</t></si>)"
            R"(<si><t>medium</t></si><si><t>Воздух</t></si></sst>)";
        int error = 0;
        zip_t* archive = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
        if (!archive) return 0;
        zip_file_add(archive, "xl/sharedStrings.xml", zip_source_buffer(archive, strings.data(), strings.size(), 0), 0);
        zip_file_add(archive, "xl/worksheets/sheet1.xml", zip_source_buffer(archive, input.data(), input.size(), 0), 0);
        if (zip_close(archive) != 0) return 0;
    }
    veltor::fuzz::CheckRoundTrip(path, ".xlsx");
    return 0;
}
