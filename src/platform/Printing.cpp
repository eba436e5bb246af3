/*
 * Sends reports either to the system's printers or to numbered PDF files, and createPrinting picks
 * which by an environment variable. SystemPrinting falls back to a save dialog and a PDF when no
 * printer is installed, and reports failures through Messages. PdfPrinting writes each print job
 * to a new file in its folder and records it in jobs_, while its preview only paginates and
 * counts. Both write files through report::writePdf, whose error text is what gets shown.
 */
#include "platform/Printing.h"

#include "platform/Messages.h"
#include "platform/report/Output.h"
#include "platform/report/Report.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QRegularExpression>
#include <QStandardPaths>

namespace {

QString pdfFileName(const QString &title)
{
    QString name = title.trimmed();
    // Each run of characters forbidden in file names becomes one underscore: "Umowa 1/2" gives
    // "Umowa 1_2"; an empty or blank title gives "wydruk".
    name.replace(QRegularExpression(QStringLiteral("[\\\\/:*?\"<>|]+")), QStringLiteral("_"));
    return name.isEmpty() ? QStringLiteral("wydruk") : name;
}

} // namespace

// --- SystemPrinting

void SystemPrinting::preview(report::Report &report)
{
    // The preview only shows the pages: every caller asks "Czy rozpocząć drukowanie?" after it,
    // so a print button here would let the same document be printed twice.
    report::PreviewDialog dialog(report, parent_);
    dialog.exec();
}

bool SystemPrinting::print(report::Report &report, int copies)
{
    if (QPrinterInfo::availablePrinters().isEmpty()) {
        // Answering No, or cancelling the save dialog below, returns false: nothing was printed.
        if (!messages_.ask(QStringLiteral("Nie znaleziono żadnej drukarki.\rCzy zapisać dokument do pliku PDF?")))
            return false;
        const QString start = QDir(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation))
                                  .filePath(pdfFileName(report.title) + QStringLiteral(".pdf"));
        const QString path = QFileDialog::getSaveFileName(parent_, QStringLiteral("Zapisz jako PDF"), start,
                                                          QStringLiteral("Dokumenty PDF (*.pdf)"));
        if (path.isEmpty())
            return false;
        return savePdf(report, path);
    }
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(report.title);
    printer.setPageSize(QPageSize(report.pageSizeMm, QPageSize::Millimeter));
    printer.setPageOrientation(QPageLayout::Portrait);
    // Zero or negative copies still print once.
    printer.setCopyCount(std::max(1, copies));
    QPrintDialog dialog(&printer, parent_);
    dialog.setWindowTitle(QStringLiteral("Drukowanie"));
    if (dialog.exec() != QDialog::Accepted)
        return false;
    if (!report::paintOnPrinter(report, printer)) {
        messages_.error(QStringLiteral("Nie udało się wydrukować dokumentu."));
        return false;
    }
    return true;
}

bool SystemPrinting::savePdf(report::Report &report, const QString &path)
{
    QString error;
    if (!report::writePdf(report, path, &error)) {
        messages_.error(error);
        return false;
    }
    return true;
}

// --- PdfPrinting

PdfPrinting::PdfPrinting(const QString &folder, Messages *messages) : folder_(folder), messages_(messages)
{
    QDir().mkpath(folder_);
}

void PdfPrinting::preview(report::Report &report)
{
    // The report is only paginated and no window opens; previews_ lets a test check that a preview
    // was asked for.
    report.paginate();
    ++previews_;
}

bool PdfPrinting::print(report::Report &report, int copies)
{
    copies = std::max(1, copies);
    const QDir dir(folder_);
    QString path;
    // The search starts one above the number of jobs so far and skips names already on disk: after
    // two jobs, with 003-Umowa-kopie2.pdf left from an earlier run, the third job of "Umowa" in
    // two copies goes to 004-Umowa-kopie2.pdf.
    for (int n = int(jobs_.size()) + 1;; ++n) {
        path = dir.filePath(QStringLiteral("%1-%2-kopie%3.pdf")
                                .arg(n, 3, 10, QLatin1Char('0'))
                                .arg(pdfFileName(report.title))
                                .arg(copies));
        if (!QFileInfo::exists(path))
            break;
    }
    if (!savePdf(report, path))
        return false;
    // Only a file that was written becomes a job.
    jobs_.append({path, report.title, copies});
    return true;
}

bool PdfPrinting::savePdf(report::Report &report, const QString &path)
{
    QString error;
    if (!report::writePdf(report, path, &error)) {
        // Without a Messages service the failure is only returned.
        if (messages_)
            messages_->error(error);
        return false;
    }
    return true;
}

std::unique_ptr<Printing> createPrinting(Messages &messages, QWidget *parent)
{
    const QString folder = qEnvironmentVariable("DRIVANA_PRINT_TO_PDF");
    if (!folder.isEmpty())
        return std::make_unique<PdfPrinting>(folder, &messages);
    return std::make_unique<SystemPrinting>(messages, parent);
}
