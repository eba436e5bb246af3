/*
 * A modal window for importing old Paradox tables into an empty database. Choosing a folder
 * describes its contents and runs a dry-run import, and the report of that dry run decides whether
 * the import button is enabled. The import itself runs the same importer for real and feeds a
 * percentage bar. It then sets imported_, which decides how the window closes and what
 * importWithWindow returns.
 */
#include "maintenance/TfWczytajTabele.h"

#include "data/AppContext.h"
#include "data/Database.h"
#include "maintenance/ParadoxImport.h"
#include "platform/Messages.h"

#include <QCoreApplication>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Builds the importer's settings from the chosen folder and from the context's database and
// program folders; dryRun separates the trial read from the real import.
paradoximport::Options optionsFor(const AppContext &ctx, const QString &folder, bool dryRun)
{
    paradoximport::Options o;
    o.folder = folder;
    o.dryRun = dryRun;
    o.databaseFolder = ctx.folders.databaseFolder;
    o.programFolder = ctx.folders.programFolder;
    return o;
}

} // namespace

TfWczytajTabele::TfWczytajTabele(AppContext &ctx, QWidget *parent, std::function<QString()> chooseFolder)
        : QDialog(parent), ctx_(ctx), chooseFolder_(std::move(chooseFolder))
{
    setObjectName(QStringLiteral("TfWczytajTabele"));
    setWindowTitle(QStringLiteral("Wczytaj dane z tabel Paradox"));
    resize(760, 520);
    auto *note = new QLabel(QStringLiteral("Wskaż folder z tabelami dotychczasowego programu (klient.db, "
                                           "wypozycz.db, ...). Tabele są tylko czytane; dane trafiają do pustej "
                                           "bazy tego programu w jednej transakcji."),
                            this);
    note->setWordWrap(true);
    eFolder_ = new QLineEdit(this);
    eFolder_->setObjectName(QStringLiteral("eFolder"));
    eFolder_->setReadOnly(true);
    auto *bWybierz = new QPushButton(QStringLiteral("Wybierz folder..."), this);
    bWybierz->setObjectName(QStringLiteral("bWybierz"));
    mOpis_ = new QPlainTextEdit(this);
    mOpis_->setObjectName(QStringLiteral("mOpis"));
    mOpis_->setReadOnly(true);
    pbPostep_ = new QProgressBar(this);
    pbPostep_->setObjectName(QStringLiteral("pbPostep"));
    pbPostep_->setRange(0, 100);
    pbPostep_->setValue(0);
    bWczytaj_ = new QPushButton(QStringLiteral("Wczytaj"), this);
    bWczytaj_->setObjectName(QStringLiteral("bWczytaj"));
    bWczytaj_->setEnabled(false);
    bZamknij_ = new QPushButton(QStringLiteral("Zamknij"), this);
    bZamknij_->setObjectName(QStringLiteral("bZamknij"));

    auto *folderRow = new QHBoxLayout;
    folderRow->addWidget(eFolder_, 1);
    folderRow->addWidget(bWybierz);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(pbPostep_, 1);
    buttons->addWidget(bWczytaj_);
    buttons->addWidget(bZamknij_);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(note);
    layout->addLayout(folderRow);
    layout->addWidget(mOpis_, 1);
    layout->addLayout(buttons);

    connect(bWybierz, &QPushButton::clicked, this, &TfWczytajTabele::bWybierzClick);
    connect(bWczytaj_, &QPushButton::clicked, this, &TfWczytajTabele::bWczytajClick);
    // Closing reports acceptance only after a successful import, so the result of exec matches
    // imported().
    connect(bZamknij_, &QPushButton::clicked, this, [this] { imported_ ? accept() : reject(); });
}

void TfWczytajTabele::bWybierzClick()
{
    const QString folder =
        chooseFolder_
            ? chooseFolder_()
            : QFileDialog::getExistingDirectory(this, QStringLiteral("Folder z tabelami Paradox"), eFolder_->text());
    if (!folder.isEmpty())
        setFolder(folder);
}

void TfWczytajTabele::setFolder(const QString &folder)
{
    eFolder_->setText(folder);
    pbPostep_->setValue(0);
    QStringList lines = paradoximport::describeFolder(folder);
    lines << QString() << QStringLiteral("Próbne wczytanie:");
    mOpis_->setPlainText(lines.join(QLatin1Char('\n')));
    // Lets the folder description appear before the trial read, which blocks the window until it
    // finishes.
    QCoreApplication::processEvents();
    const paradoximport::Outcome trial = paradoximport::importInto(*ctx_.db, optionsFor(ctx_, folder, true));
    lines << trial.report;
    mOpis_->setPlainText(lines.join(QLatin1Char('\n')));
    // Once the import has been done, choosing another folder still shows its trial but never
    // offers a second import.
    bWczytaj_->setEnabled(trial.ok && !imported_);
}

void TfWczytajTabele::bWczytajClick()
{
    // Disabled before importing because processEvents in the progress callback could otherwise
    // deliver a second click; on failure it stays disabled until a folder is chosen again.
    bWczytaj_->setEnabled(false);
    const auto progress = [this](qint64 done, qint64 total) {
        // For example, done 30 of total 120 shows 25, and a total of 0 shows a full bar.
        pbPostep_->setValue(total > 0 ? int(done * 100 / total) : 100);
        QCoreApplication::processEvents();
    };
    const paradoximport::Outcome outcome =
        paradoximport::importInto(*ctx_.db, optionsFor(ctx_, eFolder_->text(), false), progress);
    // The report file's name is added only after a successful import that wrote one.
    mOpis_->setPlainText(outcome.ok && !outcome.reportFile.isEmpty()
                             ? outcome.report +
                                   QStringLiteral("\n\nRaport zapisano w pliku %1.").arg(outcome.reportFile)
                             : outcome.report);
    if (!outcome.ok) {
        // Only the report's first line goes into the message; the full report stays in the window.
        ctx_.messages->error(QStringLiteral("Nie wczytano danych.\r") +
                             outcome.report.section(QLatin1Char('\n'), 0, 0));
        return;
    }
    pbPostep_->setValue(100);
    imported_ = true;
    ctx_.messages->inform(QStringLiteral("Dane biura zostały wczytane. Raport wczytania jest w oknie i w pliku %1.")
                              .arg(outcome.reportFile));
}

namespace paradoximport {

bool importWithWindow(AppContext &ctx, QWidget *parent, std::function<QString()> chooseFolder)
{
    // While holdsOffice reports data, the window is never opened and false is returned.
    if (holdsOffice(*ctx.db)) {
        ctx.messages->warn(QStringLiteral("Dane z tabel Paradox można wczytać tylko do pustej bazy, a ta baza "
                                          "zawiera już klientów, pojazdy, wypożyczenia lub rezerwacje."));
        return false;
    }
    TfWczytajTabele window(ctx, parent, std::move(chooseFolder));
    // exec blocks until the window closes; the result is read from imported() rather than from the
    // return value of exec.
    window.exec();
    return window.imported();
}

} // namespace paradoximport
