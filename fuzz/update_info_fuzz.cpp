// The update-information file comes from the network: any text parses, and the fields it gives,
// written back as a file of their own, parse to the same fields.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "update/update_info.h"

namespace {

bool Plain(const std::string& value) {
    return value.find_first_of("\r\n") == std::string::npos &&
           (value.empty() || (value.front() != ' ' && value.front() != '\t' && value.back() != ' ' && value.back() != '\t'));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace veltor::update;
    const UpdateInfo info = ParseUpdateInfo(std::string_view(reinterpret_cast<const char*>(data), size));
    const std::string fields[] = {info.version, info.file_url, info.dll_url, info.changes, info.signature};
    for (const std::string& f : fields)
        if (!Plain(f)) return 0;   // not writable as one INI line unchanged
    const std::string file = "[Info]\nUpdate Version=" + info.version + "\nUpdate File=" + info.file_url +
                             "\nUpdate DLL=" + info.dll_url + "\nUpdate Changes=" + info.changes +
                             "\nUpdate Signature=" + info.signature + "\n";
    const UpdateInfo again = ParseUpdateInfo(file);
    if (again.version != info.version || again.file_url != info.file_url || again.dll_url != info.dll_url ||
        again.changes != info.changes || again.signature != info.signature)
        std::abort();
    return 0;
}
