/*
 * Fills the letterhead of printed documents: addTo places a logo picture and a rich-text header on
 * a band under fixed names, and load later finds those items by the same names and fills them from
 * the office's logo file and the naglowek.rtf file in the database folder. A missing or unreadable
 * file gives a warning and the print goes on without that part. addFooter adds a page footer with
 * the program line and the page number.
 */
#include "data/Letterhead.h"

#include "data/AppContext.h"
#include "data/Settings.h"
#include "platform/Messages.h"
#include "platform/report/Report.h"
#include "platform/rtf/Rtf.h"

#include <QDir>
#include <QFileInfo>
#include <QImageReader>
#include <QTextDocument>

namespace letterhead {

QString missingLogoText()
{
    return QStringLiteral(
        "Brak pliku graficznego zawierającego logo firmy.\rAby zapisać logo wybierz Opcje > Papier firmowy.");
}

QString missingLetterheadText()
{
    return QStringLiteral("Nie zdefiniowano nagłówka dokumentów.\rAby go zapisać wybierz Opcje > Papier firmowy.");
}

void addTo(report::Band &band)
{
    band.addPicture(QStringLiteral("qiLogo"), QRectF(0, 0, 80.70, 39.95));
    band.addRichText(QStringLiteral("qrtNaglowek"), QRectF(89.96, 0, 99.75, 39.95));
}

void loadLogo(AppContext &ctx, report::Picture &logo)
{
    // Cleared first, so a failed load prints no logo rather than one left from an earlier print.
    logo.image = QImage();
    const auto path = SettingsDictionary(*ctx.db).logoPath(ctx.folders.databaseFolder);
    if (!path || path->isEmpty() || !QFileInfo(*path).isFile()) {
        ctx.messages->warn(missingLogoText());
        return;
    }
    QImageReader reader(*path);
    // Applies the orientation stored in the image's metadata.
    reader.setAutoTransform(true);
    const QImage image = reader.read();
    if (image.isNull()) {
        ctx.messages->warn(
            QStringLiteral("Nie można odczytać logo firmy z pliku %1 (%2).\rWydruk zostanie wykonany bez logo.")
                .arg(QDir::toNativeSeparators(*path), reader.errorString()));
        return;
    }
    logo.image = image;
}

void loadText(AppContext &ctx, report::RichText &letterhead)
{
    letterhead.clear();
    const QString path = ctx.folders.databaseFolder + QStringLiteral("naglowek.rtf");
    if (!QFileInfo(path).isFile()) {
        ctx.messages->warn(missingLetterheadText());
        return;
    }
    QTextDocument doc;
    // Text of the file without a font of its own is set in Arial 10.
    doc.setDefaultFont(QFont(QStringLiteral("Arial"), 10));
    QString error;
    if (!rtf::readFile(path, doc, &error)) {
        ctx.messages->warn(QStringLiteral("Nie można odczytać nagłówka dokumentów z pliku %1.\r%2\rWydruk zostanie "
                                          "wykonany bez nagłówka.")
                               .arg(QDir::toNativeSeparators(path), error));
        return;
    }
    letterhead.setDocument(doc);
}

void load(AppContext &ctx, report::Report &report)
{
    // Items are found by the names addTo gives them; a report without them is left alone.
    if (auto *logo = report.find<report::Picture>(QStringLiteral("qiLogo")))
        loadLogo(ctx, *logo);
    if (auto *text = report.find<report::RichText>(QStringLiteral("qrtNaglowek")))
        loadText(ctx, *text);
}

QFont arial(double px, bool bold, bool italic)
{
    QFont f(QStringLiteral("Arial"));
    // Pixels at 96 per inch to points at 72: 12 px gives 9 pt.
    f.setPointSizeF(px * 72.0 / 96.0);
    f.setBold(bold);
    f.setItalic(italic);
    return f;
}

void addFooter(report::Report &report, double fontPx)
{
    report::Band &footer = report.band(report::BandKind::PageFooter, 6);
    footer.font = arial(fontPx);
    // Printable width; the label fills the right half up to 32 before the edge, the page number
    // the last 30, leaving a gap of 2. For a width of 190: label from 95 to 158, number from 160
    // to 190.
    const double width = report.pageSizeMm.width() - report.marginsMm.left() - report.marginsMm.right();
    auto *line = footer.addLabel(QStringLiteral("qlWydruk"), QRectF(width / 2, 1, width / 2 - 32, 5),
                                 QStringLiteral("Wydruk z programu Drivana"));
    line->alignment = Qt::AlignRight | Qt::AlignVCenter;
    auto *page = footer.addPageNumber(QStringLiteral("qlStrona"), QRectF(width - 30, 1, 30, 5));
    page->alignment = Qt::AlignRight | Qt::AlignVCenter;
}

} // namespace letterhead
