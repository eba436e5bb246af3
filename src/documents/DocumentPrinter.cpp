/*
 * Prints a rental contract or a return protocol from an RTF template kept in the database folder.
 * printFromTemplate first asks how many copies, then reads the template's plain text into the work
 * document. It fills the placeholders from the client, vehicle and rental rows plus the values
 * handed in, applies the document kind's stored formatting, and passes the result to a
 * preview-and-print page titled by jobTitle. The work document is either the caller's or one the
 * printer owns, and it keeps the filled text after printing.
 */
#include "documents/DocumentPrinter.h"

#include "data/AppContext.h"
#include "data/Database.h"
#include "data/Formats.h"
#include "data/Settings.h"
#include "documents/TfDrukUmowy.h"
#include "documents/TfKopie.h"
#include "platform/Messages.h"
#include "platform/report/Report.h"
#include "platform/rtf/Rtf.h"

#include <QFile>
#include <QFileInfo>
#include <QSqlQuery>
#include <QTextDocument>
#include <limits>

namespace {

// Runs a query with one bound id and returns its first row as a column map, or an empty map when
// no row matches; a missing record then yields empty placeholder texts rather than an error.
QVariantMap firstRow(Database &db, const QString &sql, int id)
{
    QSqlQuery q = db.OpenQuery(sql, {id});
    const report::Rows rows = report::readRows(q);
    return rows.isEmpty() ? QVariantMap() : rows.first();
}

} // namespace

bool DocumentPrinter::templateSaved(AppContext &ctx, bool isCar, int documentKind)
{
    if (QFile::exists(ctx.folders.databaseFolder + templateFileName(isCar, documentKind)))
        return true;
    // Any kind other than Contract gets the return protocol's warning, naming the options entry
    // that writes the missing template.
    const bool contract = documentKind == DocumentValues::Contract;
    if (contract)
        ctx.messages->warn(isCar ? QStringLiteral("Nie została zapisana umowa wypożyczenia samochodu. \rAby ją "
                                                  "zredagować uruchom Opcje > Umowa wypożyczenia samochodu.")
                                 : QStringLiteral("Nie została zapisana umowa wypożyczenia przyczepy. \rAby ją "
                                                  "zredagować uruchom Opcje > Umowa wypożyczenia przyczepy."));
    else
        ctx.messages->warn(isCar ? QStringLiteral("Nie zostało zapisane potwierdzenie zwrotu samochodu. \rAby je "
                                                  "zredagować uruchom Opcje > Potwierdzenie zwrotu samochodu.")
                                 : QStringLiteral("Nie zostało zapisane potwierdzenie zwrotu przyczepy. \rAby je "
                                                  "zredagować uruchom Opcje > Potwierdzenie zwrotu przyczepy."));
    return false;
}

QString DocumentPrinter::jobTitle(int kind, const QVariantMap &rental)
{
    // "Umowa 1-05-2025": the print job and the proposed file say which contract they hold.
    const QString what = kind == DocumentValues::Contract ? QStringLiteral("Umowa") : QStringLiteral("Zwrot");
    const QString number = rental.value(QStringLiteral("w_nr_umowy")).toString();
    // Without a contract number, only the word is returned. Slashes in the second part become
    // dashes, since the title also proposes a file name: number 7 with suffix "A/B" gives "Umowa
    // 7-A-B".
    if (number.isEmpty())
        return what;
    return what + QLatin1Char(' ') + number + QLatin1Char('-') +
           rental.value(QStringLiteral("w_nr_umowy_temp")).toString().replace(QLatin1Char('/'), QLatin1Char('-'));
}

DocumentPrinter::DocumentPrinter(AppContext &ctx, QTextDocument *workDocument, QWidget *dialogParent)
        : ctx_(ctx), work_(workDocument), dialogParent_(dialogParent)
{
    // Without a caller's document, the printer creates one it owns and points work_ at it, so
    // later code always has a document to write into.
    if (!work_) {
        ownWork_ = std::make_unique<QTextDocument>();
        work_ = ownWork_.get();
    }
    // The default question opens TfKopie with the context's messages and the dialog parent;
    // setCopiesQuestion can replace it.
    askCopies_ = [this](int proposed) { return TfKopie::ask(*ctx_.messages, proposed, dialogParent_); };
}

DocumentPrinter::~DocumentPrinter() = default;

int DocumentPrinter::copiesSetting(DocumentKind kind) const
{
    // The key is the kind's prefix followed by ILEEGZ.
    const auto stored = SettingsDictionary(*ctx_.db).read(SettingsDictionary::prefix(kind) + QStringLiteral("ILEEGZ"));
    const auto n = stored ? fmt::parseInteger(*stored) : std::nullopt;
    // A missing, unparseable, zero, negative or beyond-int value all give 1; a stored "3" gives 3.
    return n && *n > 0 && *n <= std::numeric_limits<int>::max() ? int(*n) : 1;
}

TemplateData DocumentPrinter::readData(bool isCar, int vehicleId, int clientId, const QDate &workingDate,
                                       const DocumentValues &values) const
{
    Database &db = *ctx_.db;
    TemplateData data;
    data.isCar = isCar;
    data.workingDate = workingDate;
    data.values = values;
    data.client = firstRow(db, QStringLiteral("SELECT * FROM klient WHERE k_id = ?"), clientId);
    data.vehicle = firstRow(db,
                            isCar ? QStringLiteral("SELECT * FROM auto WHERE a_id = ?")
                                  : QStringLiteral("SELECT * FROM przyczep WHERE p_id = ?"),
                            vehicleId);
    data.rental = firstRow(db, QStringLiteral("SELECT * FROM wypozycz WHERE w_id = ?"), values.rentalId);
    return data;
}

bool DocumentPrinter::printFromTemplate(bool isCar, int vehicleId, int clientId, const QDate &workingDate,
                                        const DocumentValues &values)
{
    const DocumentKind kind = documentKindOf(isCar, values.documentKind);
    // Copies are asked first, so cancelling there reads no template and no rows.
    const std::optional<int> copies = askCopies_(copiesSetting(kind));
    if (!copies)
        return false;

    // Only the template's text counts; its own formatting gives way to the document kind's.
    const QString path = ctx_.folders.databaseFolder + templateFileName(isCar, values.documentKind);
    QString error;
    bool read = false;
    // A missing file and a failed RTF read end in the same error message, with the reason
    // appended.
    if (!QFileInfo(path).isFile())
        error = QStringLiteral("Nie znaleziono pliku %1.").arg(path);
    else
        read = rtf::readFile(path, *work_, &error);
    if (!read) {
        ctx_.messages->error(QStringLiteral("Nie można wczytać szablonu dokumentu %1.\r")
                                 .arg(templateFileName(isCar, values.documentKind)) +
                             error);
        return false;
    }
    // Only the plain text is kept; clear and setPlainText below discard the RTF's own formatting.
    const QString text = work_->toPlainText();

    const TemplateData data = readData(isCar, vehicleId, clientId, workingDate, values);
    const QString filled = fillTemplate(text, data);
    work_->clear();
    work_->setPlainText(filled);
    // The formats are indexed by the value of the DocumentKind enum.
    applyDocumentFormat(*work_, ctx_.documentFormats[size_t(kind)]);

    TfDrukUmowy page(ctx_);
    page.report().title = jobTitle(values.documentKind, data.rental);
    page.loadLogo();
    page.loadLetterhead();
    page.setBody(*work_);
    page.setCopies(*copies);
    // The result is whatever the preview page reports about printing.
    return page.previewAndPrint();
}
