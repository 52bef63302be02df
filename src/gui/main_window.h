// The Qt view of the main window.
#pragma once

#include <QIcon>
#include <QWidget>
#include <filesystem>
#include <map>
#include <string>

#include "forms/main_form.h"
#include "gui/qt_prompter.h"
#include "update/update_settings.h"

class QAction;
class QMenuBar;

namespace veltor {

class PlacedLayout;
class SelfUpdate;

// The program's icon: the installed one of the icon theme, else the one built into the program.
QIcon ProgramIcon();

// The main window: one widget per control of the model, named like it. After every handler the
// model is rendered into the widgets; every user event goes to the model's handler. No rules here.
class MainWindow final : public QWidget {
public:
    explicit MainWindow(QWidget* parent = nullptr);

    MainForm& Form() { return form_; }
    Prompter& Prompt() { return *prompter_; }
    // Lets tests and scripted runs answer the window's messages themselves.
    void SetPrompter(Prompter* prompter) { prompter_ = prompter ? prompter : &qt_prompter_; }
    // FormCreate on the given screen size, then the first rendering.
    void Create(int screen_width, int screen_height);
    void Render();
    // The update check: half a second after the window is first shown (unless switched off), and
    // "Справка → Проверить обновления". Without an address there is no check.
    void SetUpdateSettings(const update::UpdateSettings& settings, const std::filesystem::path& program);
    SelfUpdate* Updates() const { return self_update_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void Build();
    void BuildMenu();
    void BuildPanes();
    QWidget* Parent(std::string_view name);

    MainForm form_;
    QtPrompter qt_prompter_;
    Prompter* prompter_ = &qt_prompter_;
    std::map<std::string, QWidget*, std::less<>> widgets_;
    bool rendering_ = false;
    QMenuBar* menu_bar_ = nullptr;
    QWidget* client_ = nullptr;
    QWidget* inputs_ = nullptr;
    QWidget* results_ = nullptr;
    PlacedLayout* results_layout_ = nullptr;
    SelfUpdate* self_update_ = nullptr;
    QAction* check_updates_ = nullptr;
    bool check_at_start_ = false;
    bool shown_ = false;
};

}  // namespace veltor
