#pragma once

#include <ostream>
#include <span>
#include <string_view>

namespace veltor::cli {

// Each command takes its arguments (without the command word) and returns the exit status:
// 0 on success, 2 on bad arguments (one line on err, nothing on out).
int RunCatalogue(std::span<const std::string_view> args, std::ostream& out, std::ostream& err);

// Takes "--decimal-separator C" standing at args[i] and advances i past it; false (with a line on
// err) when the value is not one character.
bool TakeDecimalSeparator(std::span<const std::string_view> args, std::size_t& i, std::ostream& err);

}  // namespace veltor::cli
