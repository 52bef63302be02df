#include "gui/batch_progress.h"

#include <QEventLoop>
#include <QProgressDialog>
#include <QPushButton>
#include <QTimer>
#include <atomic>
#include <thread>

#include "core/number_text.h"

namespace veltor {

std::vector<std::optional<RowOutcome>> RunWithProgressDialog(QWidget* parent, const std::vector<RowRequest>& rows,
                                                             BatchProgress& progress) {
    std::vector<std::optional<RowOutcome>> outcomes;
    std::atomic<bool> finished{false};
    const char separator = DecimalSeparator();
    const int jobs = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    std::thread worker([&] {
        outcomes = RunBatch(rows, jobs, separator, progress);
        finished.store(true);
    });
    const int total = static_cast<int>(rows.size());
    QProgressDialog dialog(QStringLiteral("Рассчитано строк: 0 из %1").arg(total), QStringLiteral("Отмена"), 0, total,
                           parent);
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
        const int done = static_cast<int>(progress.done.load());
        dialog.setValue(done);
        dialog.setLabelText(QStringLiteral("Рассчитано строк: %1 из %2").arg(done).arg(total));
        if (finished.load()) loop.quit();
    });
    timer.start();
    loop.exec();
    worker.join();
    return outcomes;
}

}  // namespace veltor
