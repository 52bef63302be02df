#pragma once

#include <ostream>
#include <span>
#include <string_view>

#include "medium/calc_context.h"

namespace veltor::cli {

// Each command takes its arguments (without the command word) and returns the exit status:
// 0 on success, 2 on bad arguments (one line on err, nothing on out).
int RunCatalogue(std::span<const std::string_view> args, std::ostream& out, std::ostream& err);

// veltor-calc medium: the medium's record and its state at one point (p kPa, T K), as the device
// models obtain them. Exit status 1 when K cannot be computed at the point (the state is printed
// with k_ratio = -1 and the warning goes to err).
int RunMedium(std::span<const std::string_view> args, std::ostream& out, std::ostream& err,
              const GasMethodLookup& gas_methods = &GasMethodFor);

// veltor-calc run SCENARIO [--json] [--decimal-separator C]: drives the main window as the scenario's
// user does and prints the transcript and the results. Exit status 2 for a malformed scenario or
// bad arguments (one line on err), 0 otherwise, a refused calculation included.
int RunScenarioCommand(std::span<const std::string_view> args, std::ostream& out, std::ostream& err);

// veltor-calc calc FILE [--json] [--decimal-separator C]: opens a saved calculation and presses
// "Рассчитать", printing what `run` prints for the same inputs. Exit status 2 for an unreadable or
// invalid file or bad arguments (one line on err), 0 otherwise, a refused calculation included.
int RunCalculationCommand(std::span<const std::string_view> args, std::ostream& out, std::ostream& err);

// veltor-calc update [--url URL] [--check-only] [--yes] [--public-key HEX] [--program PATH]: the
// program's update check without a window. Exit status 0 when installed or up to date, 1 otherwise.
int RunUpdate(std::span<const std::string_view> args, std::ostream& out, std::ostream& err);

// veltor-calc batch INPUT [-o OUTPUT] [--jobs N] [--base FILE] [--decimal-separator C]: one
// calculation per row of a table, on several threads, into a table of results. Exit status 2 for bad
// arguments, an unreadable input or base file, or unknown columns; 1 when the results cannot be
// written; 0 otherwise, refused rows included.
int RunBatchCommand(std::span<const std::string_view> args, std::ostream& out, std::ostream& err);

// The decimal separator of the user's locale, '.' when the environment names none that exists.
char LocaleSeparator();

// Takes "--decimal-separator C" standing at args[i] and advances i past it; false (with a line on
// err) when the value is not "," or ".".
bool TakeDecimalSeparator(std::span<const std::string_view> args, std::size_t& i, std::ostream& err);

}  // namespace veltor::cli
