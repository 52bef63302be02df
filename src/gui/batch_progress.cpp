#include "gui/batch_progress.h"

#include <QEventLoop>
#include <QProgressDialog>
#include <QPushButton>
#include <QTimer>
#include <atomic>
#include <thread>


namespace veltor {

BatchFileRun RunWithProgressDialog(QWidget* parent, TableReader& table, const std::optional<CalculationRequest>& base,
                                   const std::filesystem::path& output, const OutputFormat& format,
                                   BatchProgress& progress) {
    BatchFileRun run;
    std::atomic<bool> finished{false};
    const int jobs = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    std::thread worker([&] {
        run = RunBatchFile(table, base, output, format, jobs, progress);
        finished.store(true);
    });
    // The bar follows the part of the table read: the number of rows is known only at its end.
    constexpr int kSteps = 1000;
    QProgressDialog dialog(QStringLiteral("Рассчитано строк: 0"), QStringLiteral("Отмена"), 0, kSteps, parent);
    dialog.setObjectName(QStringLiteral("BatchProgress"));
    // Only a click stops a batch: Enter pressed for the dialog before it (the file chooser) must not.
    auto* cancel = new QPushButton(QStringLiteral("Отмена"), &dialog);
    cancel->setObjectName(QStringLiteral("Cancel"));
    cancel->setAutoDefault(false);
    cancel->setDefault(false);
    dialog.setCancelButton(cancel);
    dialog.setWindowTitle(QStringLiteral("Пакетный расчет"));
    dialog.setWindowModality(Qt::WindowModal);
    dialog.setMinimumDuration(300);
    dialog.setAutoClose(false);
    dialog.setAutoReset(false);
    QObject::connect(&dialog, &QProgressDialog::canceled, [&] { progress.cancel.store(true); });
    QEventLoop loop;
    QTimer timer;
    timer.setInterval(100);
    QObject::connect(&timer, &QTimer::timeout, [&] {
        dialog.setValue(static_cast<int>(kSteps * progress.read.load()));
        dialog.setLabelText(QStringLiteral("Рассчитано строк: %1").arg(progress.done.load()));
        if (finished.load()) loop.quit();
    });
    timer.start();
    loop.exec();
    worker.join();
    return run;
}

}  // namespace veltor
