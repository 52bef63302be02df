// The window as it opens: its first layout, settings and the update check.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "core/build_version.h"
#include "core/folders.h"
#include "forms/main_form.h"
#include "forms/prompter.h"

namespace veltor {

// Top-left corner of a window centred on a screen, 0 on an axis where the window is larger.
struct Position {
    int left = 0, top = 0;
    friend bool operator==(const Position&, const Position&) = default;
};
Position CentreOnScreen(int screen_width, int screen_height, int window_width, int window_height);

// The window's creation: caption, placement, initial state of the controls, device selection.
void FormCreate(MainForm& form, Prompter& prompter, const BuildVersion& version, int screen_width,
                int screen_height);

// Settings an older portable copy kept beside the program, taken into the user's folder the first
// time an installed copy runs: copied when the user's file is missing and the old one is readable.
void AdoptOlderSettings(const std::filesystem::path& beside_program, const std::filesystem::path& users);

// The report folder of the window (ChooseReportFolder) kept in OutputFolder.
bool ChooseOutputFolder(MainForm& form, Prompter& prompter, const std::filesystem::path& program_folder);

// The probe before a settings file is written into its folder; "Не удалось сохранить настройки
// программы!" and false when the folder takes no file (or no file is named).
bool CanWriteSettings(const std::filesystem::path& settings_file, Prompter& prompter);


}  // namespace veltor
