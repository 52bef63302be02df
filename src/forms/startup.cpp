/*
 * Sets up the main window as it opens and handles the settings file and report folder around it.
 * FormCreate builds the caption from the build version, centres the window with CentreOnScreen,
 * empties the results and hides the optional controls, and only then selects device calculation
 * and restores the pressure kind. CanWriteSettings probes the folder of a settings file and warns
 * when it cannot be written. AdoptOlderSettings copies an older settings file into the user's
 * place only when the user has none. ChooseOutputFolder sends the folder choice through a
 * PrompterReportHost so that its questions reach the prompter.
 */
#include "forms/startup.h"


#include <system_error>

#include "calc/input_labels.h"
#include "core/captions.h"
#include "core/safe_file.h"
#include "forms/pressure_and_budget.h"
#include "forms/window_reports.h"

namespace veltor {


Position CentreOnScreen(int screen_width, int screen_height, int window_width, int window_height) {
    // A window larger than the screen on an axis goes to 0 there; otherwise half the spare room,
    // rounded down by integer division. Example: screen 1921 and window 800 give (1921 - 800) / 2
    // = 560. A window exactly as large as the screen gives 0.
    const auto axis = [](int screen, int window) { return window > screen ? 0 : (screen - window) / 2; };
    return {axis(screen_width, window_width), axis(screen_height, window_height)};
}

void FormCreate(MainForm& f, Prompter& prompter, const BuildVersion& version, int screen_width,
                int screen_height) {
    // The caption with the version and release date.
    f.VersionText = VersionTextFrom(version.file_version);
    f.Caption = "Велтор-ПК. Расчет погрешности. V" + f.VersionText + " от " + version.release_date;
    f.BaseCaption = f.Caption;
    // Centred on the screen.
    const Position at = CentreOnScreen(screen_width, screen_height, MainForm::kClientWidth, MainForm::kClientHeight);
    f.Left = at.left;
    f.Top = at.top;
    // Empty results and the lists, labels and groups hidden until a choice shows them.
    f.ChartError.ClearData();
    f.RichEdit_Legend.visible = false;
    // Index -1 leaves each of these four boxes with no item selected.
    for (ComboBox* box : {&f.ComboBox_DeviceType, &f.ComboBox_DeviceModification, &f.ComboBox_Environment,
                          &f.ComboBox_Dy})
        box->Select(-1);
    f.Label_SettingError.visible = false;
    f.Label_PlusMinus.visible = false;
    f.Label_errorORrate1.text.clear();
    f.Label_errorORrate2.text.clear();
    f.AdvGroupBox_ErrorUzv.visible = false;
    f.FlowUnit = kFlowUnitVolume;
    f.Label_SettingOptions.text = kLabelErrorSettingSu;
    f.RadioButton_SU.visible = f.RadioButton_RU.visible = false;
    f.AdvGroupBox_SetDiap.visible = f.AGB_SetDiap_UK.visible = f.AdvGroupBox_RateUzv.visible = false;
    f.HTMLabel_SvoyDy.visible = false;
    f.Edit_SvoyDy.visible = false;
    f.ComboBox_PEP.visible = f.Label_PEP.visible = false;
    f.ComboBox_veracity.visible = f.Label_veracity.visible = false;
    f.VPAR_V.visible = f.VPAR_M.visible = false;
    f.Label_VlPar.text = "* - влажный пар.";
    f.Label_VlPar.visible = false;
    ApplyPointRuBox(f);
    f.CB_GAZStract.visible = false;
    // Developer controls, never shown.
    for (Edit* e : {&f.Edit1, &f.Edit2, &f.Edit3, &f.Edit4, &f.Edit5, &f.Edit6, &f.Edit7, &f.Edit8, &f.Edit9,
                    &f.Edit10, &f.Edit11, &f.Edit12, &f.Edit13, &f.Edit14, &f.Edit15, &f.Edit16, &f.Edit17,
                    &f.Edit18, &f.Edit19, &f.Edit20, &f.Edit21})
        e->visible = false;
    f.Button1.visible = false;
    f.CB_TableConsumption.visible = f.CB_TableGOST2.visible = f.CB_TableGOST3.visible =
        f.CB_TableParDDP.visible = false;
    // The window opens on device selection, with the kind of pressure last calculated with.
    SetCalculationType(f, prompter, SelectDevice);
    RestorePressureKind(f, prompter);
}


bool CanWriteSettings(const std::filesystem::path& settings_file, Prompter& prompter) {
    // An empty path skips the probe and goes straight to the warning. A bare file name has no
    // parent, so the current folder "." is probed instead.
    if (!settings_file.empty()) {
        const std::filesystem::path folder = settings_file.has_parent_path() ? settings_file.parent_path() : ".";
        if (FolderIsWritable(folder)) return true;
    }
    // The warning is shown on every false result, including the empty-path case.
    prompter.Message(kCaptionWarning, kTextSettingsNotSaved, Icon::kWarning);
    return false;
}



void AdoptOlderSettings(const std::filesystem::path& beside_program, const std::filesystem::path& users) {
    std::error_code ec;
    // The error_code overloads report filesystem failures through ec instead of throwing. An
    // existing user file is never overwritten, and nothing happens when the old file is not a
    // regular file.
    if (std::filesystem::exists(users, ec) || !std::filesystem::is_regular_file(beside_program, ec)) return;
    const FileContent old = ReadRegularFile(beside_program);
    if (!old.status.ok()) return;
    // Folder creation and the write are best-effort: neither failure is reported to the caller.
    std::filesystem::create_directories(users.parent_path(), ec);
    (void)WriteFileSafely(users, old.data);
}

bool ChooseOutputFolder(MainForm& f, Prompter& prompter, const std::filesystem::path& program_folder) {
    // The host lives only for this call, and ChooseReportFolder works on the window's
    // OutputFolder.
    PrompterReportHost host(prompter);
    return ChooseReportFolder(f.OutputFolder, host, program_folder);
}

}  // namespace veltor
