#pragma once

#include <string>

#include "core/device_info.h"
#include "forms/calculate.h"
#include "forms/main_form.h"
#include "forms/prompter.h"

namespace veltor {

// Device selection ("Подобрать прибор"): every size and variant of ВЕЛТОР-Сонар (the execution of
// the modification list) and, with that list at its first item, of ВЕЛТОР-ВХ7 is swept over the
// pressure and temperature range; those whose flow range at the required error covers the flows
// required at the lowest and at the highest pressure are kept in form.Candidates and listed in
// ResultChoice. When none fits, a second run with the tolerance on the required flows is offered.

// The whole run; the inputs have been accepted by ValidateSelection.
void RunDeviceSelection(MainForm& form, Prompter& prompter);

// Fills form.Device for one candidate of the family already in Device.device_type. first: the
// record is cleared (so the ВЕЛТОР-Сонар rules apply) and the gas-data dialog of the medium is
// opened; the gas data collected there serve every candidate of the run. For ВЕЛТОР-ВХ7 the
// variant is the execution (0 "ППС", 1 "ДДП"); for ВЕЛТОР-Сонар "Полнопроходная" DN50 it is the
// measuring range (0 G25, 1 100, 2 270 м3/ч). False when the gas-data dialog was cancelled.
bool BuildSelectionRecord(MainForm& form, Prompter& prompter, bool first, int dn, int group, int variant);

// Builds, sweeps and tests one candidate; a copy of Device goes into Candidates when it fits. A
// medium the family does not measure skips the candidate.
void TryCandidate(MainForm& form, Prompter& prompter, int dn, int variant, int group);

// The flows the candidate measures at the required error, from the standard-condition rows of its
// sweep (Qδ and Qнаиб): at the lower pressure over both temperatures, then at the upper pressure.
// Status kReadFailed when one of them is not defined.
BoundFlows CandidateBoundFlows(const DeviceInfo& rec);

// Merges the candidates that differ only in the accuracy group and lists them, or, with none,
// offers the tolerance run (or, after it, refers the user to the maker).
void ShowCandidates(MainForm& form, Prompter& prompter);

// The line of one candidate in the list; empty for the families selection does not try.
std::string CandidateText(const DeviceInfo& rec);

}  // namespace veltor
