/*
 * Builds the main window as a Qt view of a MainForm model. Each control the model lists gets a Qt
 * widget, placed by a fixed table of drawn positions: inputs go in a fixed-size left sheet, and
 * results go in a right sheet placed through PlacedLayout. A user action on a widget calls a model
 * command (SelectItem, TypeText or Click) and then Render, which copies every control's state from
 * the model back into its widget. The rendering_ flag stops signals raised during that copy from
 * reaching the model again. The constructor must run BuildMenu, then BuildPanes, then Build,
 * because each step uses what the one before it made; Create then runs FormCreate and the first
 * Render.
 */
#include "gui/main_window.h"

#include <QAction>
#include <QMenu>

#include "forms/batch_menu.h"
#include "gui/batch_progress.h"
#include <QMenuBar>
#include <QMessageBox>

#include <QCheckBox>
#include <QClipboard>
#include <QGuiApplication>
#include <QComboBox>
#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTimer>
#include <QVBoxLayout>
#include <QHBoxLayout>
#include <QResizeEvent>
#include <QScrollArea>
#include <QSettings>
#include <QScrollBar>
#include <iterator>

#include "forms/about.h"
#include "forms/calculation_file.h"
#include "forms/result_views.h"
#include "forms/startup.h"
#include "gui/chart_view.h"
#include "gui/grid_view.h"
#include "gui/placed_layout.h"
#include "gui/result_text_view.h"
#include "gui/self_update_window.h"

namespace veltor {

namespace {

// Converts through QString::fromStdString, so the model's strings are read as UTF-8.
QString Q(const std::string& s) { return QString::fromStdString(s); }

// Markup of check boxes and radio items shown as plain text: breaks become new lines.
QString PlainText(const std::string& markup) {
    QString s = Q(markup);
    // Matches every spelling of a line break, such as <br>, <br/>, </br> or < BR / >, in any case,
    // so "A<br/>B" becomes "A" and "B" on two lines.
    s.replace(QRegularExpression(QStringLiteral("<\\s*/?\\s*br\\s*/?\\s*>"), QRegularExpression::CaseInsensitiveOption),
              QStringLiteral("\n"));
    // Runs after the break replacement, otherwise the breaks would be removed along with the other
    // tags; "<b>x</b>" becomes "x".
    s.remove(QRegularExpression(QStringLiteral("<[^>]*>")));
    // Also drops the new lines left by a break at either end of the markup.
    return s.trimmed();
}

// One drawn position. The name is matched against the model's control names. The coordinates are
// relative to the named group box when parent is set, and to the whole client drawing otherwise.
struct Place {
    const char* name;
    const char* parent;   // a group box, or nullptr for the window
    // Pixels of the drawing; for a place in the results, x is shifted left by kResultsLeft when it
    // is placed.
    int x, y, w, h;
};

// Positions in client pixels. Inputs on the left, results on the right. Controls that share a place
// are never shown together.
const Place kPlaces[] = {
    {"Label_CalculationType", nullptr, 10, 6, 210, 18},
    {"ComboBox_CalculationType", nullptr, 10, 24, 210, 24},
    {"Label_DeviceType", nullptr, 230, 6, 210, 18},
    {"ComboBox_DeviceType", nullptr, 230, 24, 210, 24},
    {"Label_DeviceModification", nullptr, 10, 52, 210, 18},
    {"ComboBox_DeviceModification", nullptr, 10, 70, 210, 24},
    {"Label_Dy1", nullptr, 230, 52, 210, 18},
    {"ComboBox_Dy", nullptr, 230, 70, 100, 24},
    {"Edit_SvoyDy", nullptr, 338, 70, 66, 24},
    {"HTMLabel_SvoyDy", nullptr, 408, 70, 32, 24},
    {"Label_Environment", nullptr, 10, 98, 430, 18},
    {"ComboBox_Environment", nullptr, 10, 116, 430, 24},
    {"Label_PEP", nullptr, 10, 146, 95, 24},
    {"ComboBox_PEP", nullptr, 105, 146, 60, 24},
    {"Label_veracity", nullptr, 186, 146, 110, 24},
    {"ComboBox_veracity", nullptr, 296, 146, 144, 24},
    {"RadioButton_SU", nullptr, 10, 176, 210, 22},
    {"RadioButton_RU", nullptr, 230, 176, 210, 22},
    {"VPAR_V", nullptr, 10, 200, 210, 22},
    {"VPAR_M", nullptr, 230, 200, 210, 22},
    {"Label_errorORrate1", nullptr, 10, 232, 150, 18},
    {"Label_errorORrate2", nullptr, 10, 250, 150, 18},
    {"AdvGroupBox_SetDiap", nullptr, 160, 224, 280, 48},
    {"RadioButton_G25", "AdvGroupBox_SetDiap", 10, 20, 60, 22},
    {"RadioButton_Diap100", "AdvGroupBox_SetDiap", 75, 20, 95, 22},
    {"RadioButton_Diap270", "AdvGroupBox_SetDiap", 175, 20, 95, 22},
    {"AGB_SetDiap_UK", nullptr, 160, 224, 280, 48},
    {"RB_UK_Diap100", "AGB_SetDiap_UK", 10, 20, 120, 22},
    {"RB_UK_Diap200", "AGB_SetDiap_UK", 140, 20, 120, 22},
    {"AdvGroupBox_RateUzv", nullptr, 160, 224, 280, 48},
    {"RadioButton_maxRate100", "AdvGroupBox_RateUzv", 10, 20, 120, 22},
    {"RadioButton_maxRate270", "AdvGroupBox_RateUzv", 140, 20, 120, 22},
    {"AdvGroupBox_ErrorUzv", nullptr, 160, 224, 280, 48},
    {"RadioButton_1protsent", "AdvGroupBox_ErrorUzv", 10, 20, 80, 22},
    {"RadioButton_09protsent", "AdvGroupBox_ErrorUzv", 10, 20, 80, 22},
    {"RadioButton_07protsent", "AdvGroupBox_ErrorUzv", 100, 20, 80, 22},
    {"RadioButton_06protsent", "AdvGroupBox_ErrorUzv", 100, 20, 80, 22},
    {"RadioButton_05protsent", "AdvGroupBox_ErrorUzv", 190, 20, 80, 22},
    {"Label_Pabs", nullptr, 10, 278, 430, 18},
    {"Label_P_ot", nullptr, 10, 298, 22, 24},
    {"Edit_Pabs", nullptr, 34, 298, 90, 24},
    {"Label_DimensionPabs", nullptr, 128, 298, 34, 24},
    {"Label_P_do", nullptr, 176, 298, 22, 24},
    {"Edit_Pabs_do", nullptr, 200, 298, 90, 24},
    {"Label_DimensionPabs_do", nullptr, 294, 298, 34, 24},
    {"Label_GCelsiya", nullptr, 10, 326, 430, 18},
    {"Label_T_ot", nullptr, 10, 346, 22, 24},
    {"Edit_T", nullptr, 34, 346, 90, 24},
    {"Label_Gradus", nullptr, 128, 342, 8, 18},
    {"Label_Celsiya", nullptr, 128, 346, 28, 24},
    {"Label_T_do", nullptr, 176, 346, 22, 24},
    {"Edit_T_do", nullptr, 200, 346, 90, 24},
    {"Label_Gradus_do", nullptr, 294, 342, 8, 18},
    {"Label_Celsiya_do", nullptr, 294, 346, 28, 24},
    {"CheckBox_DopError", nullptr, 10, 376, 430, 22},
    {"Label_Tsregy1", nullptr, 10, 400, 430, 18},
    {"Label_Tsredy", nullptr, 10, 420, 70, 24},
    {"Label_TsredyOt", nullptr, 82, 420, 22, 24},
    {"Edit_TsredyOt", nullptr, 106, 420, 60, 24},
    {"Label_TsredyGC", nullptr, 170, 420, 26, 24},
    {"Label_TsredyDo", nullptr, 204, 420, 22, 24},
    {"Edit_TsredyDo", nullptr, 228, 420, 60, 24},
    {"Label_TsredyC", nullptr, 292, 420, 26, 24},
    {"Label_Sig", nullptr, 330, 420, 12, 24},
    {"Label_SigSost", nullptr, 342, 420, 44, 24},
    {"Edit_SigSost", nullptr, 386, 420, 36, 24},
    {"Label_SigDvoet", nullptr, 424, 420, 16, 24},
    {"Label_SettingOptions", nullptr, 10, 450, 210, 18},
    {"Label_SettingRate", nullptr, 10, 470, 34, 24},
    {"Label_SettingError", nullptr, 10, 470, 34, 24},
    {"Label_PlusMinus", nullptr, 44, 470, 12, 24},
    {"Edit_Setting", nullptr, 58, 470, 90, 24},
    {"ComboBox_ISO_Err", nullptr, 58, 470, 90, 24},
    {"HTMLabel_DimensionCalc", nullptr, 152, 466, 68, 32},
    {"Label_SettingOptions_RU", nullptr, 230, 450, 210, 18},
    {"Label_SettingError_RU", nullptr, 230, 470, 34, 24},
    {"Label_PlusMinus_RU", nullptr, 264, 470, 12, 24},
    {"Edit_Setting_RU", nullptr, 278, 470, 90, 24},
    {"HTMLabel_DimensionCalc_RU", nullptr, 372, 466, 68, 32},
    {"BoundFlow", nullptr, 10, 502, 430, 84},
    {"HTMLabel5", "BoundFlow", 8, 22, 118, 24},
    {"EditPminOt", "BoundFlow", 128, 22, 80, 24},
    {"HTMLabel1", "BoundFlow", 212, 22, 84, 24},
    {"EditPminDo", "BoundFlow", 298, 22, 80, 24},
    {"HTMLabel3", "BoundFlow", 382, 22, 44, 24},
    {"HTMLabel6", "BoundFlow", 8, 52, 118, 24},
    {"EditPmaxOt", "BoundFlow", 128, 52, 80, 24},
    {"HTMLabel2", "BoundFlow", 212, 52, 84, 24},
    {"EditPmaxDo", "BoundFlow", 298, 52, 80, 24},
    {"HTMLabel4", "BoundFlow", 382, 52, 44, 24},
    {"CB_Tolerance", nullptr, 10, 502, 200, 36},
    {"Edit_Tolerance", nullptr, 214, 508, 50, 24},
    {"L_Tolerance", nullptr, 268, 508, 24, 24},
    {"CheckBox_Report", nullptr, 10, 594, 160, 24},
    {"CheckBox_FlowRange", nullptr, 172, 594, 174, 24},
    {"CheckBox_Speed", nullptr, 172, 594, 174, 24},
    {"CB_GAZStract", nullptr, 172, 594, 174, 24},
    {"Button_Calculate", nullptr, 350, 590, 90, 28},
    {"Label_TableName", nullptr, 450, 8, 570, 18},
    {"Label_TableName_RU_SU", nullptr, 450, 28, 570, 18},
    {"ZTableQ", nullptr, 458, 65, 489, 203},
    {"ZTableQ2", nullptr, 450, 60, 489, 153},
    {"Label_TableName3", nullptr, 450, 228, 570, 18},
    {"ZTableQ3", nullptr, 450, 250, 489, 53},
    {"Label_ErrorQpor", nullptr, 450, 320, 570, 18},
    {"Label_VlPar", nullptr, 450, 340, 570, 18},
    {"ChartError", nullptr, 450, 6, 571, 326},
    {"Label_Abbreviation", nullptr, 450, 336, 571, 18},
    {"RichEdit_Results", nullptr, 450, 360, 366, 258},
    {"RichEdit_Legend", nullptr, 822, 360, 199, 258},
    {"ResultChoice", nullptr, 450, 6, 571, 420},
    {"ApplicationType", nullptr, 450, 432, 571, 186},
    {"ComboBox_PressureKind", nullptr, 300, 274, 140, 24},
    {"Label_Patm", nullptr, 332, 298, 40, 24},
    {"Edit_Patm", nullptr, 372, 298, 68, 24},
    {"Button_Budget", nullptr, 240, 556, 200, 28},
    {"Button_Compare", nullptr, 186, 590, 156, 28},   // beside "Рассчитать": the flows box of a selection fills the row above
};

// The results start at this column of the drawing; everything left of it is an input.
constexpr int kResultsLeft = 450;
// Narrower than this the inputs scroll sideways; shorter than this the window does not get.
constexpr int kMinimumInputsWidth = 240;
// Used both as the panes' minimum height hint and, with the menu bar's height added, as the
// window's minimum height.
constexpr int kMinimumClientHeight = 300;

// The window's own settings of the user: ~/.config/veltor/veltor.ini.
QSettings UserSettings() {
    // Each call opens a new QSettings on the same file, so BuildMenu can read and write the option
    // without keeping a member.
    return QSettings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("veltor"), QStringLiteral("veltor"));
}

// Only top-level places count as results, because a group box child's x is relative to its box.
// For example, ChartError (x 450, no parent) is a result; RadioButton_G25 (parent set) is not; a
// null place is not, so Parent falls back to the inputs sheet.
bool InResults(const Place* p) { return p && !p->parent && p->x >= kResultsLeft; }

// A pane of the window that shows a sheet of controls drawn at a size: a window shorter than the
// sheet scrolls it, and the scroll bar then takes its own width beside the sheet instead of
// covering the controls. The inputs keep their drawn size and may also scroll sideways; the
// results never get narrower than their drawing and spread over any extra room.
class SheetScroll final : public QScrollArea {
public:
    // grows is true for the results pane: the sheet is resized to fill the viewport, there is no
    // horizontal bar, and the pane expands. For the inputs pane the sheet keeps its fixed size and
    // a horizontal bar appears as needed.
    SheetScroll(QWidget* sheet, bool grows, QWidget* parent) : QScrollArea(parent), grows_(grows) {
        setFrameShape(QFrame::NoFrame);
        setWidgetResizable(grows);
        setHorizontalScrollBarPolicy(grows ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAsNeeded);
        setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        setSizePolicy(grows ? QSizePolicy::Expanding : QSizePolicy::Preferred, QSizePolicy::Expanding);
        setWidget(sheet);
        // At height 0 the pane always counts as scrolling, so the width cap is the sheet's width
        // plus the vertical scroll bar's width.
        if (!grows) setMaximumWidth(Width(0));
    }
    // Asks for the sheet's full height, so the layout prefers to show the inputs without
    // scrolling.
    QSize sizeHint() const override { return {Width(height()), widget()->minimumHeight()}; }
    QSize minimumSizeHint() const override {
        // The results pane can never be narrower than its drawing (plus the bar when it scrolls),
        // while the inputs pane can shrink to kMinimumInputsWidth and scroll sideways.
        return {grows_ ? Width(height()) : kMinimumInputsWidth, kMinimumClientHeight};
    }

protected:
    // When the height crosses the sheet's height, Width changes by the scroll bar's width. For
    // example, a 450-wide sheet needs 450 plus the bar once the pane gets shorter than the sheet,
    // and updateGeometry makes the layout read the new hints.
    void resizeEvent(QResizeEvent* event) override {
        QScrollArea::resizeEvent(event);
        if (Width(event->size().height()) != Width(event->oldSize().height())) updateGeometry();
    }

private:
    // The sheet's width, and the scroll bar's beside it when the pane is shorter than the sheet.
    int Width(int height) const {
        // The vertical bar only takes room when the pane is shorter than the sheet's minimum
        // height.
        const bool scrolls = height < widget()->minimumHeight();
        return widget()->minimumWidth() + (scrolls ? verticalScrollBar()->sizeHint().width() : 0);
    }

    // Fixed at construction; it chooses between the inputs and results behaviour in
    // minimumSizeHint.
    bool grows_;
};

// Linear search by string contents, since string_view compares against the const char* by value.
// It returns the first match, or nullptr for a control that has no drawn place.
const Place* PlaceOf(std::string_view name) {
    for (const Place& p : kPlaces)
        if (name == p.name) return &p;
    return nullptr;
}

// Red and white are fixed colours, grey takes the palette's button colour, and kWindow or any
// value not listed falls through to the palette's base colour.
QColor ColourOf(Colour c, const QPalette& pal) {
    switch (c) {
        case Colour::kRed: return QColor(255, 0, 0);
        case Colour::kGrey: return pal.color(QPalette::Button);
        case Colour::kWhite: return QColor(255, 255, 255);
        case Colour::kWindow: break;
    }
    return pal.color(QPalette::Base);
}

// Shows a RadioGroup as a vertical column of small radio buttons. Buttons are added when a group
// has more items than before and are never removed.
class ApplicationTypeBox final : public QGroupBox {
public:
    // The layout is owned by the box, and every button added later goes into it.
    explicit ApplicationTypeBox(QWidget* parent) : QGroupBox(parent) { new QVBoxLayout(this); }
    void Render(const RadioGroup& g) {
        setTitle(Q(g.caption));
        while (static_cast<int>(buttons_.size()) < static_cast<int>(g.items.size())) {
            auto* b = new QRadioButton(this);
            // Exclusivity is not left to Qt; Render checks exactly the button that item_index
            // names.
            b->setAutoExclusive(false);
            QFont small = b->font();
            // The buttons use 85% of the default font size.
            small.setPointSizeF(small.pointSizeF() * 0.85);
            b->setFont(small);
            // Names follow the box's object name and the index, so the first button of the box
            // named ApplicationType becomes ApplicationType_0.
            b->setObjectName(QStringLiteral("%1_%2").arg(objectName()).arg(buttons_.size()));
            layout()->addWidget(b);
            buttons_.push_back(b);
        }
        for (std::size_t i = 0; i < buttons_.size(); ++i) {
            // Buttons beyond the group's current item count are kept but given empty text.
            buttons_[i]->setText(i < g.items.size() ? PlainText(g.items[i]) : QString());
            // An item_index of -1, or one past the buttons, leaves every button unchecked.
            buttons_[i]->setChecked(static_cast<int>(i) == g.item_index);
        }
    }
    // Public so that Build can connect each button's click to the model.
    std::vector<QRadioButton*> buttons_;
};

}  // namespace

// Uses the theme's icon named veltor when the desktop theme has one; otherwise it uses the
// built-in resource icons at six sizes.
QIcon ProgramIcon() {
    QIcon built_in;
    for (int size : {16, 32, 48, 64, 128, 256}) built_in.addFile(QStringLiteral(":/icons/veltor-%1.png").arg(size));
    return QIcon::fromTheme(QStringLiteral("veltor"), built_in);
}

// The prompter's before-modal hook renders the model, so a dialog opens over widgets that are up
// to date. It is skipped during a Render to avoid re-entering it.
MainWindow::MainWindow(QWidget* parent) : QWidget(parent) {
    setWindowIcon(ProgramIcon());
    qt_prompter_.SetParent(this);
    qt_prompter_.SetBeforeModal([this] {
        if (!rendering_) Render();
    });
    // The model is told the path of the running executable.
    form_.program_file = QCoreApplication::applicationFilePath().toStdString();
    setObjectName(QStringLiteral("TForm1"));
    // Must run first: BuildPanes puts menu_bar_ in the window layout and uses its height for the
    // minimum size.
    BuildMenu();
    BuildPanes();
    // Must come after BuildPanes, because Parent and the placement code use inputs_, results_ and
    // results_layout_.
    Build();
}

void MainWindow::BuildPanes() {
    auto* window_layout = new QVBoxLayout(this);
    window_layout->setContentsMargins(0, 0, 0, 0);
    window_layout->setSpacing(0);
    // The menu bar is placed above the client area, outside the layout's item list.
    window_layout->setMenuBar(menu_bar_);
    // The client area under the menu: the inputs as one sheet on the left, which scrolls when the
    // window is shorter than it, and the results on the right, which take whatever room is left.
    client_ = new QWidget(this);
    client_->setObjectName(QStringLiteral("ClientArea"));
    window_layout->addWidget(client_);
    auto* panes = new QHBoxLayout(client_);
    panes->setContentsMargins(0, 0, 0, 0);
    panes->setSpacing(0);
    inputs_ = new QWidget;
    inputs_->setObjectName(QStringLiteral("InputsPane"));
    // The inputs sheet keeps the drawing's exact size: all columns left of the results, and the
    // full drawn height.
    inputs_->setFixedSize(kResultsLeft, MainForm::kClientHeight);
    auto* inputs_scroll = new SheetScroll(inputs_, false, client_);
    inputs_scroll->setObjectName(QStringLiteral("InputsScroll"));
    panes->addWidget(inputs_scroll);
    results_ = new QWidget;
    results_->setObjectName(QStringLiteral("ResultsPane"));
    // The results sheet is the rest of the drawing's width; it may grow but never shrink below
    // this.
    const QSize results_sheet(MainForm::kClientWidth - kResultsLeft, MainForm::kClientHeight);
    results_->setMinimumSize(results_sheet);
    results_layout_ = new PlacedLayout(results_, results_sheet, results_sheet);
    auto* results_scroll = new SheetScroll(results_, true, client_);
    results_scroll->setObjectName(QStringLiteral("ResultsScroll"));
    // Stretch 1 gives all extra width to the results pane.
    panes->addWidget(results_scroll, 1);
    // The results pane's minimum includes a vertical bar once the window is short, so the window's
    // minimum width reserves room for that bar as well.
    const int scroll_bar = results_scroll->verticalScrollBar()->sizeHint().width();
    setMinimumSize(kMinimumInputsWidth + results_sheet.width() + scroll_bar,
                   kMinimumClientHeight + menu_bar_->sizeHint().height());
}

void MainWindow::BuildMenu() {
    menu_bar_ = new QMenuBar(this);
    menu_bar_->setObjectName(QStringLiteral("MenuBar"));
    QMenu* file = menu_bar_->addMenu(QStringLiteral("&Файл"));
    file->setObjectName(QStringLiteral("MenuFile"));
    QAction* open = file->addAction(QStringLiteral("&Открыть расчет…"));
    open->setObjectName(QStringLiteral("ActionOpenCalculation"));
    open->setShortcut(QKeySequence::Open);
    // Each file command runs on the model and then renders, so what the command changed becomes
    // visible.
    connect(open, &QAction::triggered, this, [this] {
        OpenCalculationCommand(form_, *prompter_);
        Render();
    });
    QAction* save = file->addAction(QStringLiteral("&Сохранить расчет…"));
    save->setObjectName(QStringLiteral("ActionSaveCalculation"));
    save->setShortcut(QKeySequence::Save);
    connect(save, &QAction::triggered, this, [this] {
        SaveCalculationCommand(form_, *prompter_);
        Render();
    });
    QAction* batch = file->addAction(QStringLiteral("&Пакетный расчет…"));
    batch->setObjectName(QStringLiteral("ActionBatch"));
    connect(batch, &QAction::triggered, this, [this] {
        // The callback runs the batch behind a progress dialog and returns its result to the
        // model's batch command.
        BatchMenuCommand(form_, *prompter_, [this](TableReader& table, const std::optional<CalculationRequest>& base,
                                                   const std::filesystem::path& output, const OutputFormat& format,
                                                   BatchProgress& progress) {
            return RunWithProgressDialog(this, table, base, output, format, progress);
        });
        Render();
    });
    file->addSeparator();
    // Kept in the user's settings of the program.
    QAction* open_reports = file->addAction(QStringLiteral("Открывать &отчет после формирования"));
    open_reports->setObjectName(QStringLiteral("ActionOpenReports"));
    open_reports->setCheckable(true);
    // Defaults to true when the settings file has no value yet.
    form_.open_reports = UserSettings().value(QStringLiteral("reports/open_after_writing"), true).toBool();
    open_reports->setChecked(form_.open_reports);
    // Connected after setChecked, so the initial check is not written back to the settings.
    connect(open_reports, &QAction::toggled, this, [this](bool on) {
        form_.open_reports = on;
        UserSettings().setValue(QStringLiteral("reports/open_after_writing"), on);
    });
    file->addSeparator();
    QAction* quit = file->addAction(QStringLiteral("В&ыход"));
    quit->setObjectName(QStringLiteral("ActionExit"));
    quit->setShortcut(QKeySequence::Quit);
    connect(quit, &QAction::triggered, this, &QWidget::close);
    QMenu* help = menu_bar_->addMenu(QStringLiteral("&Справка"));
    help->setObjectName(QStringLiteral("MenuHelp"));
    QAction* about = help->addAction(QStringLiteral("&О программе"));
    about->setObjectName(QStringLiteral("ActionAbout"));
    connect(about, &QAction::triggered, this, [this] {
        // A modal box showing the about text for this build, with the program icon at 64×64.
        QMessageBox box(QMessageBox::Information, QStringLiteral("О программе"),
                        QString::fromStdString(AboutText(ThisBuildVersion())), QMessageBox::Ok, this);
        box.setObjectName(QStringLiteral("AboutBox"));
        box.setIconPixmap(windowIcon().pixmap(64, 64));
        box.exec();
    });
    check_updates_ = help->addAction(QStringLiteral("&Проверить обновления"));
    check_updates_->setObjectName(QStringLiteral("ActionCheckUpdates"));
    // Stays disabled until SetUpdateSettings creates a SelfUpdate that can check.
    check_updates_->setEnabled(false);
    help->setToolTipsVisible(true);   // why "Проверить обновления" is unavailable
    connect(check_updates_, &QAction::triggered, this, [this] {
        // A check from the menu passes true; the check at start in showEvent passes false.
        if (self_update_) self_update_->Check(true);
    });
}

// A group box child goes into its box's widget once that box has been built. Every other control
// goes into the results or inputs sheet by InResults; a control with no place goes into the inputs
// sheet.
QWidget* MainWindow::Parent(std::string_view name) {
    const Place* p = PlaceOf(name);
    if (p && p->parent) {
        const auto it = widgets_.find(std::string_view(p->parent));
        if (it != widgets_.end()) return it->second;
    }
    return InResults(p) ? results_ : inputs_;
}


// Two passes over the model's controls: the first creates only group boxes and radio groups, so
// the second can put buttons inside them.
void MainWindow::Build() {
    // Group boxes first, so that their buttons can be placed inside them.
    form_.ForEachControl([&](std::string_view name, auto& control) {
        using T = std::decay_t<decltype(control)>;
        QWidget* w = nullptr;
        const std::string key(name);
        if constexpr (std::is_same_v<T, GroupBox>) {
            // Both containers are recorded in widgets_ so that the second pass reuses them and
            // Parent can find them.
            w = new QGroupBox(Parent(name));
        } else if constexpr (std::is_same_v<T, RadioGroup>) {
            w = new ApplicationTypeBox(Parent(name));
        }
        if (w) widgets_[key] = w;
    });
    form_.ForEachControl([&](std::string_view name, auto& control) {
        using T = std::decay_t<decltype(control)>;
        const std::string key(name);
        QWidget* parent = Parent(name);
        QWidget* w = nullptr;
        if constexpr (std::is_same_v<T, ComboBox>) {
            auto* box = new QComboBox(parent);
            // activated fires only on a user's choice, not on setCurrentIndex; the guard still
            // stops any signal raised during Render.
            QObject::connect(box, &QComboBox::activated, this, [this, key](int index) {
                if (rendering_) return;
                SelectItem(form_, *prompter_, key, index);
                Render();
            });
            w = box;
        } else if constexpr (std::is_same_v<T, Edit>) {
            auto* edit = new QLineEdit(parent);
            // textEdited does not fire on setText, so Render's own updates do not reach TypeText.
            QObject::connect(edit, &QLineEdit::textEdited, this, [this, key](const QString& text) {
                if (rendering_) return;
                TypeText(form_, *prompter_, key, text.toStdString());
                Render();
            });
            // A mouse press on this field is reported to the model as a click on it; see
            // eventFilter.
            if (key == "Edit_Setting_RU") edit->installEventFilter(this);
            // Enter in an input field presses "Рассчитать".
            QObject::connect(edit, &QLineEdit::returnPressed, this, [this] {
                if (rendering_) return;
                Click(form_, *prompter_, "Button_Calculate");
                Render();
            });
            w = edit;
        } else if constexpr (std::is_same_v<T, CheckBox> || std::is_same_v<T, RadioButton>) {
            QAbstractButton* button = nullptr;
            if constexpr (std::is_same_v<T, CheckBox>) {
                button = new QCheckBox(parent);
            } else {
                auto* radio = new QRadioButton(parent);
                radio->setAutoExclusive(false);   // the model keeps the groups
                button = radio;
            }
            // clicked fires before the model is told, and Render then sets the checked state the
            // model decided, which may differ from Qt's toggle.
            QObject::connect(button, &QAbstractButton::clicked, this, [this, key](bool) {
                if (rendering_) return;
                Click(form_, *prompter_, key);
                Render();
            });
            w = button;
        } else if constexpr (std::is_same_v<T, Label>) {
            auto* label = new QLabel(parent);
            label->setWordWrap(false);
            label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
            w = label;
        } else if constexpr (std::is_same_v<T, Button>) {
            // Only these three buttons get a click handler here; any other Button has none in this
            // file.
            auto* push = new QPushButton(parent);   // the commands are connected as they are built
            if (key == "Button_Calculate" || key == "Button_Budget" || key == "Button_Compare")
                QObject::connect(push, &QAbstractButton::clicked, this, [this, key](bool) {
                    if (rendering_) return;
                    Click(form_, *prompter_, key);
                    Render();
                });
            w = push;
        } else if constexpr (std::is_same_v<T, RichText>) {
            auto* text = new ResultTextView(parent);
            // The two results views offer their text for copying; the legend does not.
            const auto prompt = key == "RichEdit_Results" ? RichEdit_ResultsMouseActivate
                                : key == "ResultChoice"    ? ResultChoiceMouseActivate
                                                           : nullptr;
            if (prompt)
                text->OnRightClick([this, prompt] {
                    if (const auto copied = prompt(form_, *prompter_, MouseButton::kRight))
                        QGuiApplication::clipboard()->setText(QString::fromStdString(*copied));
                });
            w = text;
        } else if constexpr (std::is_same_v<T, Grid>) {
            w = new GridView(parent);
        } else if constexpr (std::is_same_v<T, Chart>) {
            w = new ChartView(parent);
        } else {
            // Group boxes and radio groups reuse the first pass's widget; at throws for any other
            // control type that has no widget.
            w = widgets_.at(key);
        }
        // The object name is set before ApplicationTypeBox::Render below, whose button names are
        // built from it.
        w->setObjectName(Q(key));
        widgets_[key] = w;
        // A control with no drawn place gets an empty rectangle. A result is placed through the
        // layout with x shifted, so ChartError at 450,6 lands at 0,6 in the results sheet. An
        // input or group box child gets its drawn rectangle directly.
        if (const Place* p = PlaceOf(name); !p)
            w->setGeometry(0, 0, 0, 0);
        else if (InResults(p))
            results_layout_->Place(w, QRect(p->x - kResultsLeft, p->y, p->w, p->h));
        else
            w->setGeometry(p->x, p->y, p->w, p->h);
    });
    // The cast holds because the first pass built ApplicationType as an ApplicationTypeBox.
    // Rendering it here creates its buttons so the loop below can connect them.
    if (auto* app = static_cast<ApplicationTypeBox*>(widgets_.at("ApplicationType")))
        app->Render(form_.ApplicationType);
    auto* app_box = static_cast<ApplicationTypeBox*>(widgets_.at("ApplicationType"));
    for (std::size_t i = 0; i < app_box->buttons_.size(); ++i)
        QObject::connect(app_box->buttons_[i], &QAbstractButton::clicked, this, [this, i](bool) {
            if (rendering_) return;
            // The choice is written straight into the model's item_index, without a model command;
            // Render then checks only that button.
            form_.ApplicationType.item_index = static_cast<int>(i);
            Render();
        });
    // The symbol of the setting labels reads better a little larger.
    for (const char* name : {"Label_SettingError", "Label_SettingError_RU", "Label_PlusMinus", "Label_PlusMinus_RU",
                             "Label_SettingRate"}) {
        // The fonts are set once here; Render changes only the text of these labels.
        QFont f = widgets_.at(name)->font();
        f.setBold(true);
        widgets_.at(name)->setFont(f);
    }
    QFont title = widgets_.at("Label_TableName")->font();
    title.setBold(true);
    widgets_.at("Label_TableName")->setFont(title);
    // The tab order follows the inputs as a calculation is set up, top to bottom, then the press.
    static constexpr const char* kTabOrder[] = {
        "ComboBox_CalculationType", "ComboBox_DeviceType", "ComboBox_DeviceModification", "ComboBox_Dy", "Edit_SvoyDy",
        "ComboBox_Environment", "ComboBox_PEP", "ComboBox_veracity", "RadioButton_SU", "RadioButton_RU",
        "VPAR_V", "VPAR_M", "RadioButton_G25", "RadioButton_Diap100", "RadioButton_Diap270", "RB_UK_Diap100",
        "RB_UK_Diap200", "RadioButton_maxRate100", "RadioButton_maxRate270", "RadioButton_1protsent",
        "RadioButton_07protsent", "RadioButton_09protsent", "RadioButton_06protsent", "Edit_Pabs", "Edit_Pabs_do",
        "Edit_T", "Edit_T_do", "CheckBox_DopError", "Edit_TsredyOt", "Edit_TsredyDo", "Edit_Setting",
        "ComboBox_ISO_Err", "EditPminOt", "EditPminDo", "EditPmaxOt", "EditPmaxDo", "CB_Tolerance", "Edit_Tolerance",
        "CheckBox_Report", "CheckBox_FlowRange", "CheckBox_Speed", "Button_Calculate"};
    // Links each name to the next, so Tab moves through the list in order; at throws if a listed
    // name is not a control.
    for (std::size_t i = 1; i < std::size(kTabOrder); ++i)
        QWidget::setTabOrder(widgets_.at(kTabOrder[i - 1]), widgets_.at(kTabOrder[i]));
}

// Only Edit_Setting_RU is watched. A press is passed to the model as a click on the widget's
// object name, and Render runs only when Click reports it was handled.
bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonPress && !rendering_) {
        const std::string name = watched->objectName().toStdString();
        if (Click(form_, *prompter_, name)) Render();
    }
    // The press is still passed on, so the field receives focus and places its cursor as usual.
    return QWidget::eventFilter(watched, event);
}

void MainWindow::SetUpdateSettings(const update::UpdateSettings& settings, const std::filesystem::path& program) {
    // Calling this again replaces the previous SelfUpdate.
    delete self_update_;
    // The prompter is looked up on each use through the lambda, not taken once here.
    self_update_ = new SelfUpdate(this, [this]() -> Prompter& { return *prompter_; }, settings, program);
    check_updates_->setEnabled(self_update_->CanCheck());
    check_updates_->setToolTip(self_update_->CanCheck() ? QString()
                                                        : QStringLiteral("Адрес обновлений не задан: ключ url в файле "
                                                                         "настроек обновления."));
    // Read by showEvent on the first show.
    check_at_start_ = settings.check_at_start;
}

void MainWindow::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Only the first show starts the check, not later shows after hiding or restoring the window.
    if (shown_) return;
    shown_ = true;
    // The single-shot timer runs the check from the event loop half a second after the first show,
    // not inside the show event.
    if (check_at_start_ && self_update_ && self_update_->CanCheck())
        QTimer::singleShot(500, this, [this] { self_update_->Check(false); });
}

void MainWindow::Create(int screen_width, int screen_height) {
    // The model is set up for the screen size before the window is sized and placed from its
    // values.
    FormCreate(form_, *prompter_, ThisBuildVersion(), screen_width, screen_height);
    // The drawn size where the screen has room for it, else as much of the screen as it offers.
    const QSize drawn(MainForm::kClientWidth, MainForm::kClientHeight + menu_bar_->sizeHint().height());
    // The window gets the drawn size, cut to the screen and then raised to the minimum. For
    // example, a drawn 1000×700 on a 1366×600 screen gives 1000×600, and any side below
    // minimumSize is raised to it.
    resize(drawn.boundedTo(QSize(screen_width, screen_height)).expandedTo(minimumSize()));
    // The position comes from the model's Left and Top after FormCreate.
    move(form_.Left, form_.Top);
    Render();
}

void MainWindow::Render() {
    // While this is set, every widget handler returns early, so changes Render makes do not go
    // back to the model.
    rendering_ = true;
    setWindowTitle(Q(form_.Caption));
    form_.ForEachControl([&](std::string_view name, auto& control) {
        using T = std::decay_t<decltype(control)>;
        QWidget* w = widgets_.at(std::string(name));
        if constexpr (std::is_same_v<T, ComboBox>) {
            auto* box = static_cast<QComboBox*>(w);
            QStringList items;
            for (const auto& i : control.items) items << Q(i);
            QStringList current;
            for (int i = 0; i < box->count(); ++i) current << box->itemText(i);
            // The list is rebuilt only when the items changed, because clear() drops the current
            // selection and the open list state.
            if (current != items) {
                box->clear();
                box->addItems(items);
            }
            // An item_index of -1 leaves the box with no selection.
            box->setCurrentIndex(control.item_index);
            box->setEnabled(control.enabled);
            QPalette pal = box->palette();
            // Both colour roles are set, so the model's colour shows whichever role the style
            // draws the box with; the window's palette supplies the grey and default colours.
            pal.setColor(QPalette::Base, ColourOf(control.colour, palette()));
            pal.setColor(QPalette::Button, ColourOf(control.colour, palette()));
            box->setPalette(pal);
        } else if constexpr (std::is_same_v<T, Edit>) {
            auto* edit = static_cast<QLineEdit*>(w);
            // The text is set only when it differs, because setText moves the cursor to the end
            // and would disturb typing after each TypeText.
            if (edit->text() != Q(control.text)) edit->setText(Q(control.text));
            edit->setReadOnly(control.read_only);
            edit->setEnabled(control.enabled);
            if (edit->toolTip() != Q(control.hint)) edit->setToolTip(Q(control.hint));
            QPalette pal = edit->palette();
            pal.setColor(QPalette::Base, ColourOf(control.colour, palette()));
            edit->setPalette(pal);
        } else if constexpr (std::is_same_v<T, CheckBox> || std::is_same_v<T, RadioButton>) {
            auto* button = static_cast<QAbstractButton*>(w);
            button->setText(PlainText(control.caption));
            button->setChecked(control.checked);
            button->setEnabled(control.enabled);
        } else if constexpr (std::is_same_v<T, Label>) {
            auto* label = static_cast<QLabel*>(w);
            // Any '<' in a label's text makes Qt read it as markup; text without one is shown as
            // is.
            const bool rich = control.text.find('<') != std::string::npos;
            label->setTextFormat(rich ? Qt::RichText : Qt::PlainText);
            label->setText(Q(control.text));
            // A top of 0 or more moves the label vertically, and a negative top keeps its drawn
            // place. Results labels are moved through the layout so the layout keeps the new top.
            if (control.top >= 0) {
                if (w->parentWidget() == results_)
                    results_layout_->MoveTop(w, control.top);
                else
                    label->move(label->x(), control.top);
            }
        } else if constexpr (std::is_same_v<T, GroupBox>) {
            static_cast<QGroupBox*>(w)->setTitle(Q(control.caption));
        } else if constexpr (std::is_same_v<T, RadioGroup>) {
            static_cast<ApplicationTypeBox*>(w)->Render(control);
        } else if constexpr (std::is_same_v<T, Button>) {
            static_cast<QPushButton*>(w)->setText(Q(control.caption));
            w->setEnabled(control.enabled);
        } else if constexpr (std::is_same_v<T, RichText>) {
            static_cast<ResultTextView*>(w)->Render(control);
        } else if constexpr (std::is_same_v<T, Grid>) {
            static_cast<GridView*>(w)->Render(control);
        } else if constexpr (std::is_same_v<T, Chart>) {
            static_cast<ChartView*>(w)->Render(control);
        }
        // Visibility is set last, for every control type, from the model.
        w->setVisible(control.visible);
    });
    // Cleared only after every control is updated; signals from later user actions reach the model
    // again.
    rendering_ = false;
}

}  // namespace veltor
