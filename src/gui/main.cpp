// The desktop program: the main window on the primary screen.
//   veltor [--screenshot FILE [--type N]]
// --screenshot renders the window (in calculation type N when given), saves it as PNG and exits.
#include <QApplication>
#include <clocale>
#include <QIcon>
#include <QLibraryInfo>
#include <QLocale>
#include <QScreen>
#include <QStandardPaths>
#include <QTimer>
#include <QTranslator>
#include <cstdio>
#include <string>

#include "core/number_text.h"
#include "forms/calculation_file.h"
#include "forms/startup.h"
#include "gui/main_window.h"
#include "gui/screen_area.h"
#include "update/update_settings.h"

int main(int argc, char** argv) {
    // Answered before any window system is needed.
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--version") {
            const veltor::BuildVersion v = veltor::ThisBuildVersion();
            std::printf("veltor %s (%s)\n", v.file_version.c_str(), v.release_date.c_str());
            return 0;
        }
        if (arg == "--help" || arg == "-h") {
            std::printf("usage: veltor [CALCULATION.veltor.json [--calculate]] [--screenshot FILE [--type N] [--size WxH]]\n"
                        "              [--quit-when-shown] [--version] [--help]\n"
                        "  CALCULATION         open a saved calculation\n"
                        "  --calculate         press \"Рассчитать\" once it is open\n"
                        "  --screenshot FILE   save a picture of the window and exit\n"
                        "  --type N            with --screenshot: the calculation type 0..5\n"
                        "  --size WxH          with --screenshot: the window's size\n"
                        "  --quit-when-shown   exit once the window is shown (to time the start)\n");
            return 0;
        }
    }
    QApplication app(argc, argv);
    // Qt takes the desktop's locale for the C library too; the workbook library then writes its
    // numbers with that locale's decimal comma, which no spreadsheet reads as a number. The
    // program's own numbers follow the separator set below, never the C locale.
    std::setlocale(LC_NUMERIC, "C");
    QCoreApplication::setApplicationName(QStringLiteral("veltor"));
    // The standard buttons and dialogs read in Russian ("Да", "Нет", "Отмена").
    QTranslator qt_texts;
    if (qt_texts.load(QLocale(QLocale::Russian), QStringLiteral("qtbase"), QStringLiteral("_"),
                      QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(&qt_texts);
    QApplication::setWindowIcon(veltor::ProgramIcon());

    QString screenshot;
    QString calculation;
    QSize size;
    int type = -1;
    bool quit_when_shown = false;
    bool calculate = false;
    const QStringList args = app.arguments();
    for (int i = 1; i < args.size(); ++i) {
        if (args[i] == QLatin1String("--screenshot") && i + 1 < args.size()) {
            screenshot = args[++i];
        } else if (args[i] == QLatin1String("--quit-when-shown")) {
            quit_when_shown = true;
        } else if (args[i] == QLatin1String("--calculate")) {
            calculate = true;
        } else if (args[i] == QLatin1String("--size") && i + 1 < args.size()) {
            const QStringList wh = args[++i].split(QLatin1Char('x'));
            if (wh.size() == 2) size = QSize(wh[0].toInt(), wh[1].toInt());
            if (size.width() <= 0 || size.height() <= 0) {
                std::fprintf(stderr, "veltor: --size takes WIDTHxHEIGHT in pixels\n");
                return 2;
            }
        } else if (!args[i].startsWith(QLatin1Char('-')) && calculation.isEmpty()) {
            calculation = args[i];
        } else if (args[i] == QLatin1String("--type") && i + 1 < args.size()) {
            bool ok = false;
            type = args[++i].toInt(&ok);
            if (!ok || type < 0 || type > 5) {
                std::fprintf(stderr, "veltor: --type takes 0..5\n");
                return 2;
            }
        } else {
            std::fprintf(stderr, "veltor: unknown option '%s'; see veltor --help\n", args[i].toLocal8Bit().constData());
            return 2;
        }
    }

    // Numbers are read and printed with the system's decimal separator.
    const QString point = QLocale::system().decimalPoint();
    veltor::SetDecimalSeparator(point == QLatin1String(".") ? '.' : ',');

    veltor::MainWindow window;
    // A portable copy (its folder writable) keeps its settings, numbering and reports beside the
    // program; an installed one keeps settings and numbering in the user's configuration folder and
    // writes its reports into the user's documents.
    const std::filesystem::path program = QCoreApplication::applicationFilePath().toStdString();
    std::filesystem::path settings_base = program;
    if (!veltor::FolderIsWritable(program.parent_path())) {
        const std::filesystem::path config =
            QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation).toStdString();
        const std::filesystem::path documents =
            QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation).toStdString();
        if (!config.empty() && veltor::EnsureWritableFolder(config)) {
            window.Form().user_data_folder = config;
            settings_base = config / program.filename();
            for (const char* suffix : {"_pg.ini", "_gz.ini", "_nr_uzv.ini", "_p.ini"})
                veltor::AdoptOlderSettings(veltor::SettingsFileFor(program, suffix),
                                           veltor::SettingsFileFor(settings_base, suffix));
        }
        if (!documents.empty()) window.Form().user_reports_folder = documents / "Велтор-ПК";
    }
    window.Form().Form2.settings_file = veltor::SettingsFileFor(settings_base, "_pg.ini").string();
    window.Form().Form3.settings_file = veltor::SettingsFileFor(settings_base, "_gz.ini").string();
    window.Form().pressure_settings_file = veltor::SettingsFileFor(settings_base, "_p.ini").string();
    // The update check: its address and key in "<program>_update.ini"; none for a picture.
    if (screenshot.isEmpty()) {
        const veltor::update::UpdateSettings updates = veltor::update::LoadUpdateSettings(program);
        if (!updates.warning.empty()) std::fprintf(stderr, "veltor: %s\n", updates.warning.c_str());
        window.SetUpdateSettings(updates, program);
    }
    const QRect screen = veltor::AvailableScreen(QRect(0, 0, 1029, 625));
    window.Create(screen.width(), screen.height());
    if (type >= 0) {
        veltor::SelectItem(window.Form(), window.Prompt(), "ComboBox_CalculationType", type);
        window.Render();
    }
    if (size.isValid()) window.resize(size);
    window.show();
    // A calculation given on the command line (or by the desktop's "open with") opens once the window
    // is up, so that its messages have a parent.
    if (!calculation.isEmpty())
        QTimer::singleShot(0, &window, [&window, calculation, calculate] {
            if (veltor::OpenCalculation(window.Form(), window.Prompt(), calculation.toStdString()) && calculate)
                veltor::Click(window.Form(), window.Prompt(), "Button_Calculate");
            window.Render();
        });
    // The zero timer runs once the events of the first show, its paint included, are handled.
    if (quit_when_shown) QTimer::singleShot(0, &app, &QCoreApplication::quit);

    if (!screenshot.isEmpty()) {
        QTimer::singleShot(400, &window, [&] {
            const bool saved = window.grab().save(screenshot, "PNG");
            if (!saved) std::fprintf(stderr, "veltor: cannot write %s\n", screenshot.toLocal8Bit().constData());
            app.exit(saved ? 0 : 1);
        });
    }
    return app.exec();
}
