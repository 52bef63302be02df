#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "forms/main_form.h"
#include "forms/prompter.h"

namespace veltor {

// The program's version and release date as the build states them.
struct BuildVersion {
    std::string file_version;   // four numbers separated by points
    std::string release_date;   // DD.MM.YY
};
BuildVersion ThisBuildVersion();

// The file version as the caption shows it: at most 10 characters.
std::string VersionTextFrom(std::string_view file_version);

// Top-left corner of a window centred on a screen, 0 on an axis where the window is larger.
struct Position {
    int left = 0, top = 0;
    friend bool operator==(const Position&, const Position&) = default;
};
Position CentreOnScreen(int screen_width, int screen_height, int window_width, int window_height);

// The window's creation: caption, placement, initial state of the controls, device selection.
void FormCreate(MainForm& form, Prompter& prompter, const BuildVersion& version, int screen_width,
                int screen_height);

// Probes the program's folder with "temp.tp". True and OutputFolder = the folder with its trailing
// separator when it is writable; otherwise a warning, the save dialog, OutputFolder = the file chosen
// there (empty when cancelled), and false.
bool ChooseOutputFolder(MainForm& form, Prompter& prompter, const std::filesystem::path& program_folder);

}  // namespace veltor
