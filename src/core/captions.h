// The captions of message boxes and the messages said in more than one place.
#pragma once

#include <string_view>

namespace veltor {

// The captions of the program's message boxes and the messages said in more than one place, as the
// user reads them.
inline constexpr std::string_view kCaptionWarning = "Внимание!";
inline constexpr std::string_view kCaptionError = "Ошибка";
inline constexpr std::string_view kCaptionConfirm = "Подтверждение";

inline constexpr std::string_view kTextT20NoStandard = "Особенность прибора Т20: погрешность при СУ не нормирована.";
inline constexpr std::string_view kTextNoDeviceData = "Не указаны данные прибора! ";
inline constexpr std::string_view kTextBadAmbientTemperature = "Некорректно указана T!";
inline constexpr std::string_view kTextBadParameters = "Необходимо корректно указать значения параметров! ";
inline constexpr std::string_view kTextSettingsNotSaved = "Не удалось сохранить настройки программы!";

}  // namespace veltor
