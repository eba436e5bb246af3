/*
 * Drives a restore from the user's side. It picks an archive and lets Restore::check read it whole
 * before any question is asked, then asks for confirmation naming the date the archive was packed.
 * It then runs Restore::restore under a progress window and reports where the previous data was
 * saved. Each refusal or failure is shown to the user and ends in false.
 */
#include "maintenance/RestoreFlow.h"

#include "data/AppContext.h"
#include "data/Database.h"
#include "maintenance/Restore.h"
#include "maintenance/TfCopyBar.h"
#include "platform/Messages.h"

#include <QDir>
#include <QFileDialog>

namespace backup {

bool restoreWithQuestions(AppContext &ctx, QWidget *parent, const std::function<QString()> &chooseArchive)
{
    const QString archive =
        chooseArchive ? chooseArchive()
                      : QFileDialog::getOpenFileName(parent, QStringLiteral("Przywróć dane z kopii bezpieczeństwa"),
                                                     backupsFolder(ctx), QStringLiteral("Archiwum ZIP (*.zip)"));
    // An empty name means the dialog was cancelled or the chooser gave nothing; nothing is shown.
    if (archive.isEmpty())
        return false;
    Restore restore(ctx);
    const Restore::Check check = restore.check(archive);
    if (!check.ok) {
        ctx.messages->warn(
            QStringLiteral("Nie można przywrócić danych z pliku %1.\r").arg(QDir::toNativeSeparators(archive)) +
            check.error);
        return false;
    }
    const QString made = check.made.isValid() ? check.made.toString(QStringLiteral("dd.MM.yyyy hh:mm"))
                                              : QStringLiteral("(nieznana data)");
    QString question = QStringLiteral("Czy przywrócić dane z kopii bezpieczeństwa z dnia %1?\r"
                                      "Bieżące dane zostaną zastąpione danymi z archiwum; przedtem zostaną "
                                      "zapisane w osobnym archiwum.")
                           .arg(made);
    // With the server engine the archive replaces the data all workstations share, including what
    // they saved after the archive's date.
    if (ctx.db && ctx.db->engine() == Engine::Postgres)
        question += QStringLiteral("\rDane biura są na serwerze: zostaną zastąpione dane wszystkich stanowisk biura, "
                                   "także wszystko, co zapisały one od %1.")
                        .arg(made);
    if (!ctx.messages->ask(question, false))
        return false;
    // The bar lives until the function returns, so it outlives the restore that reports to it.
    TfCopyBar bar(parent);
    restore.setProgress(&bar);
    QString error;
    if (!restore.restore(archive, &error)) {
        ctx.messages->error(error);
        return false;
    }
    ctx.messages->inform(QStringLiteral("Dane zostały przywrócone z kopii bezpieczeństwa z dnia %1.\r"
                                        "Dane sprzed przywrócenia zapisano w archiwum %2.")
                             .arg(made, QDir::toNativeSeparators(restore.safetyArchive())));
    return true;
}

} // namespace backup
