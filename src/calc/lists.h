#pragma once

#include <cstdint>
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

// The medium code of an item of a device's medium list; kMediumNotAllowed where the device has none.
std::uint8_t MediumCodeOf(int device_type, int modification, int medium_index);
// The medium code of an item of the selection list for the family and execution a candidate has
// (ВЕЛТОР-Сонар, or ВЕЛТОР-ВХ7 "ППС" or "ДДП"); kMediumNotAllowed where that device has none.
std::uint8_t SelectionMediumCode(int device_type, int modification, int medium_index);
const std::vector<std::string>& IsoErrorItems();
const std::vector<std::string>& ApplicationTypeItems();

inline constexpr int kSteamMediumIndex = 11;          // "Водяной пар" of the vortex ДДП list
inline constexpr int kOwnDnIndexInsert = 9;           // "Другой" of Сонар "Врезная"
inline constexpr int kOwnDnIndexImmersion = 12;       // "Другой" of Сонар "Погружная"

}  // namespace veltor
