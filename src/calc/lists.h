// The items of the window's lists and the keys they stand for: families, executions, media, sizes.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace veltor {

// The items of the main window's lists. Indices are meaningful: they are the device type,
// modification, medium position and DN index of the device record.
const std::vector<std::string>& CalculationTypeItems();
// The device families by DeviceType, and the short list of the external-inputs type.
extern const std::vector<std::string> kFullDeviceTypes;
extern const std::vector<std::string> kShortDeviceTypes;
const std::vector<std::string>& ModificationItems(int device_type);
// Media of a device and modification; the device-selection list when device_type is -1.
const std::vector<std::string>& MediumItems(int device_type, int modification);
// The DN list of a family and execution, from the sizes of its catalogue rows.
const std::vector<std::string>& DnItems(int device_type, int modification);
// Whether a DN item is "Другой", the own diameter typed beside the list.
bool IsOwnDnItem(const std::string& item);

// The medium code of an item of a device's medium list (kMediumLiquefiedGas for the liquefied gas
// no method covers); kMediumNotAllowed past the list.
std::uint8_t MediumCodeOf(int device_type, int modification, int medium_index);
// The item of a medium in a device's list (device_type -1: the device-selection list, by its key);
// -1 when the list has none.
int MediumIndexOf(int device_type, int modification, std::uint8_t medium);
// The key of an item of the device-selection list: the medium code of the first family that measures
// it; 0 past the list.
std::uint8_t SelectionMediumKey(int medium_index);
// The medium code of a selection medium (by its key) for the family and execution a candidate has
// (ВЕЛТОР-Сонар, or ВЕЛТОР-ВХ7 "ППС" or "ДДП"); kMediumNotAllowed where that device has none.
std::uint8_t SelectionMediumCode(int device_type, int modification, std::uint8_t medium);

// The DN list item of a size in mm, or of "Другой" when `own`; -1 when the list has none.
int DnIndexOf(int device_type, int modification, int dn_mm, bool own);
// The size of a DN item in mm; 0 for "Другой".
int DnMmOf(const std::string& item);
// The beam-count list: items "1", "2", "4" for 1, 2 and 4 beams; -1 and 0 for none.
const std::vector<std::string>& BeamItems();
int BeamItemOf(int beams);
int BeamsOfItem(int item);
// The beams of a ВЕЛТОР-Сонар size: "Полнопроходная" one at DN50, two at DN80 and DN100, four
// above; the other executions one.
int SonarBeams(int modification, int dn_mm);

// The measuring ranges of a family's DN50 variants, m3/h, in the order the window lists them
// (ВЕЛТОР-Сонар "Полнопроходная": G25, 100, 270; ВЕЛТОР-Сонар-М: 100, 200; ВЕЛТОР-ВХ7-Сонар: 100,
// 270); empty for the others.
std::span<const std::uint32_t> Dn50Ranges(int device_type);
// The accuracy groups of ВЕЛТОР-Сонар and ВЕЛТОР-Сонар-М by the request's accuracy_group: "обычная",
// "повышенная".
const std::vector<std::string>& AccuracyGroupItems();
const std::vector<std::string>& IsoErrorItems();
const std::vector<std::string>& ApplicationTypeItems();

inline constexpr int kSteamMediumIndex = 11;          // "Водяной пар" of the vortex ДДП list
// The key of "сжиженный углеводородный газ" of ВЕЛТОР-ВХ7-Сонар: listed, but no method computes it.
inline constexpr std::uint8_t kMediumLiquefiedGas = 22;

}  // namespace veltor
