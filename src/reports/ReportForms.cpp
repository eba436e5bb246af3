/*
 * Builds the five printed forms from report bands. Each constructor sets the font and footer, adds
 * the letterhead header with a caption and the day, and adds a framed title band where there is
 * one. It then adds the column titles and detail fields from one list of Column entries and hands
 * over the rows last. Every column list adds up to kWidth, 190 mm, and columns lays the entries
 * side by side from x = 0. The price list also gets a summary band with the fees, which setFees
 * lays out through tab stops.
 */
#include "reports/ReportForms.h"

#include "data/Formats.h"
#include "data/Letterhead.h"
#include "reports/ReportRows.h"

#include <QFontMetricsF>
#include <QTextBlockFormat>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextOption>
#include <algorithm>
#include <functional>
#include <vector>

using report::Band;
using report::BandKind;

namespace {

constexpr double kWidth = 190; // A4 less the margins, in millimetres
constexpr double kLine = 6;    // a line of 13-pixel text

const Qt::Alignment kLeft = Qt::AlignLeft | Qt::AlignVCenter;
const Qt::Alignment kRight = Qt::AlignRight | Qt::AlignVCenter;
const Qt::Alignment kCentre = Qt::AlignHCenter | Qt::AlignVCenter;

using Format = std::function<QString(const QVariant &)>;
const Format asDate = [](const QVariant &v) { return reportrows::date(v); };
const Format asMoney = [](const QVariant &v) { return reportrows::money(v); };

// One printed column: its title, the row field shown under it and its width in millimetres. When
// compute is set, the field name is not used.
struct Column {
    QString title;
    QString field;
    double width;
    Qt::Alignment alignment = kLeft;
    Format format = nullptr;
    // A value computed from the whole row instead of one field.
    std::function<QString(const report::Row &)> compute = nullptr;
};

// The fees text, "name<tab><tab>amount" a line, with its amounts right-aligned in one column just
// after the longest name, however long the names are.
void setFees(report::RichText &fees, const QString &text, const QFont &font)
{
    QTextDocument doc;
    doc.setDefaultFont(font);
    doc.setPlainText(text);
    // Tab positions count in pixels of 96 per inch.
    const double pageWidth = kWidth / 25.4 * 96 - 4;
    const QFontMetricsF metrics(font);
    // The room for an amount is measured on a sample of the widest expected form, so the right
    // stop sits that far past the left one.
    const double amountWidth = metrics.horizontalAdvance(QStringLiteral("000 000,00 zł"));
    double widest = 0;
    // Only lines with a tab carry a fee, so the heading line does not widen the name column. The
    // name is the text before the first tab.
    for (const QString &line : text.split(QLatin1Char('\n')))
        if (line.contains(QLatin1Char('\t')))
            widest = std::max(widest, metrics.horizontalAdvance(line.section(QLatin1Char('\t'), 0, 0)));
    // The amount column starts three spaces after the widest name, but never so late that it would
    // run past the page. With names 200 px wide and spaces of 12 px, the left stop is at 212 and
    // the right stop at 212 plus the amount width. With a name 700 px wide, the left stop falls
    // back to about 714 less the amount width.
    const double nameEnd = std::min(widest + metrics.horizontalAdvance(QStringLiteral("   ")), pageWidth - amountWidth);
    QTextBlockFormat block;
    // In each line the first tab jumps to the left stop and the second right-aligns the amount on
    // the end stop.
    block.setTabPositions({QTextOption::Tab(nameEnd, QTextOption::LeftTab),
                           QTextOption::Tab(nameEnd + amountWidth, QTextOption::RightTab)});
    QTextCursor cursor(&doc);
    // The block format is merged into every paragraph of the document, so all lines share the same
    // stops.
    cursor.select(QTextCursor::Document);
    cursor.mergeBlockFormat(block);
    fees.setDocument(doc);
}

report::Label *label(Band &band, const QString &name, const QRectF &rect, const QString &text,
                     Qt::Alignment alignment = kLeft)
{
    // Returns the label so callers can set more on it, as columns does with word wrap.
    report::Label *l = band.addLabel(name, rect, text);
    l->alignment = alignment;
    return l;
}

void setUpPage(report::Report &r)
{
    r.font = letterhead::arial(13);
    letterhead::addFooter(r);
}

// The letterhead, and one line of bold text below it: a caption at the left (when given) and the
// date of the printout at the right.
Band &pageHeader(report::Report &r, const QString &caption, const QString &dateText,
                 const QString &captionName = QStringLiteral("qlNaglowek"))
{
    // The band's height is the letterhead, 2 mm of space and one text line. The line sits 1 mm
    // below the letterhead, with the caption in the left 120 mm and the date right-aligned in the
    // remaining 70 mm.
    Band &header = r.band(BandKind::PageHeader, letterhead::kHeightMm + 2 + kLine);
    header.font = letterhead::arial(13, true);
    letterhead::addTo(header);
    const double y = letterhead::kHeightMm + 1;
    // With an empty caption, as on the rentals list, only the date is printed.
    if (!caption.isEmpty())
        label(header, captionName, QRectF(0, y, 120, kLine), caption);
    label(header, QStringLiteral("qlData"), QRectF(120, y, kWidth - 120, kLine), dateText, kRight);
    return header;
}

// Column titles framed below and at the sides, and the detail band with a field under each.
// Titles are named titlePrefix + 1, 2, ... and fields fieldPrefix + 1, 2, ...
void columns(report::Report &r, const std::vector<Column> &cols, double detailHeight, double headerHeight = 7,
             report::Frame headerFrame = report::Frame::sidesAndBottom(), report::Frame detailFrame = {},
             const QString &titlePrefix = QStringLiteral("qlKolumna"),
             const QString &fieldPrefix = QStringLiteral("qtKolumna"))
{
    Band &header = r.band(BandKind::ColumnHeader, headerHeight);
    header.font = letterhead::arial(13, true);
    header.frame = headerFrame;
    Band &detail = r.band(BandKind::Detail, detailHeight);
    detail.frame = detailFrame;
    double x = 0;
    int n = 1;
    for (const Column &c : cols) {
        // Each cell is inset 1 mm at both sides of its column, so a 24 mm column gets a 22 mm
        // label starting at x + 1. Titles wrap, so long ones can use a taller header.
        report::Label *title = label(header, titlePrefix + QString::number(n),
                                     QRectF(x + 1, 0, c.width - 2, headerHeight), c.title, c.alignment);
        title->wordWrap = true;
        const QRectF cell(x + 1, 0, c.width - 2, detailHeight);
        // A computed column gets an expression over the whole row; any other column binds its
        // field and its formatter.
        if (c.compute) {
            detail.addExpression(fieldPrefix + QString::number(n), cell, c.compute)->alignment = c.alignment;
        } else {
            report::DataField *f = detail.addField(fieldPrefix + QString::number(n), cell, c.field);
            f->alignment = c.alignment;
            f->format = c.format;
        }
        x += c.width;
        ++n;
    }
}

} // namespace

TfDrukRapOkresowy::TfDrukRapOkresowy(report::Rows lines, const QDate &from, const QDate &to, Money takings,
                                     const QDate &today)
        : Report(QStringLiteral("Drivana - Raport okresowy"))
{
    setUpPage(*this);
    pageHeader(*this, QStringLiteral("Raport wypożyczeń"), fmt::date(today), QStringLiteral("qlRaport"));

    Band &titleBand = band(BandKind::Title, 16);
    titleBand.font = letterhead::arial(16, true);
    titleBand.frame = report::Frame::all();
    label(titleBand, QStringLiteral("qlTytul"), QRectF(2, 1, kWidth - 4, 7),
          QStringLiteral("Raport wypożyczeń za okres od %1 do %2").arg(fmt::date(from), fmt::date(to)));
    label(titleBand, QStringLiteral("qlWplywyN"), QRectF(2, 8, 25, 7), QStringLiteral("Wpływy:"));
    label(titleBand, QStringLiteral("qlWplywy"), QRectF(27, 8, 80, 7),
          takings.toGroupedString() + QStringLiteral(" zł"));

    // The widths are 24 + 64 + 45 + 32 + 25 = 190 mm, the full width.
    columns(*this,
            {{QStringLiteral("Nr klienta"), QStringLiteral("K_NR"), 24},
             {QStringLiteral("Klient"), QStringLiteral("KLIENT"), 64},
             {QStringLiteral("Pojazd"), QStringLiteral("POJAZD"), 45},
             {QStringLiteral("Nr rejestracyjny"), QStringLiteral("NR_REJ"), 32},
             {QStringLiteral("Płatność"), QStringLiteral("W_WPLATA"), 25, kRight, asMoney}},
            10.58);
    setRows(std::move(lines));
}

TfDrukWypozyczenia::TfDrukWypozyczenia(report::Rows lines, bool overdueOnly, const QDate &today)
        : Report(QStringLiteral("Drivana - Raport wypożyczeń"))
{
    setUpPage(*this);
    pageHeader(*this, {}, QStringLiteral("Stan na dzień ") + fmt::date(today));

    Band &titleBand = band(BandKind::Title, 9);
    titleBand.font = letterhead::arial(16, true);
    titleBand.frame = report::Frame::all();
    label(titleBand, QStringLiteral("qlTytul"), QRectF(2, 1, kWidth - 4, 7),
          overdueOnly ? QStringLiteral("Wypożyczenia przeterminowane") : QStringLiteral("Aktualne wypożyczenia"));

    columns(*this,
            {{QStringLiteral("Pojazd"), QStringLiteral("POJAZD"), 70},
             {QStringLiteral("Klient"), QStringLiteral("KLIENT"), 70},
             {QStringLiteral("Data wypożyczenia"), QStringLiteral("W_DATA_OD"), 25, kLeft, asDate},
             {QStringLiteral("Termin zwrotu"), QStringLiteral("W_DATA_DO"), 25, kLeft, asDate}},
            kLine, 11);
    setRows(std::move(lines));
}

TfDrukCennik::TfDrukCennik(report::Rows rates, const QString &feesText, const QDate &today)
        : Report(QStringLiteral("Drivana - Cennik"))
{
    setUpPage(*this);
    pageHeader(*this, QStringLiteral("Cennik"), fmt::date(today), QStringLiteral("qlCennik"));

    // A NULL limit prints blank instead of a number.
    const Format limit = [](const QVariant &v) { return v.isNull() ? QString() : fmt::general(v.toDouble()); };
    columns(*this,
            {{QStringLiteral("Grupa pojazdów"), QStringLiteral("S_GRUPA"), 28, kCentre},
             {QStringLiteral("Czas"), QStringLiteral("S_OKRES"), 34},
             {QStringLiteral("Stawka za dobę"), QStringLiteral("S_KWOTA"), 30, kRight, asMoney},
             {QStringLiteral("Kaucja"), QStringLiteral("S_KAUCJA"), 30, kRight, asMoney},
             {QStringLiteral("Limit [km]"), QStringLiteral("S_LIMIT"), 30, kRight, limit},
             {QStringLiteral("Opłata za km ponad limit"), QStringLiteral("S_KM_PONAD_LIMIT"), 38, kRight, asMoney}},
            kLine, 11, report::Frame::all(), report::Frame::sidesAndBottom());

    if (!feesText.isEmpty()) {
        // There is one line more than there are newlines. The heading and two fees, with two
        // newlines, make 3 lines, giving a 22.5 mm band and a 17.5 mm text box starting 4 mm down.
        const int lineCount = int(feesText.count(QLatin1Char('\n'))) + 1;
        Band &summary = band(BandKind::Summary, 6 + 5.5 * lineCount);
        report::RichText *fees =
            summary.addRichText(QStringLiteral("qrtOplaty"), QRectF(0, 4, kWidth, 5.5 * lineCount + 1));
        fees->setDefaultFont(letterhead::arial(12, false, true));
        setFees(*fees, feesText, letterhead::arial(12, false, true));
    }
    setRows(std::move(rates));
}

TfDrukZysk::TfDrukZysk(report::Rows lines, bool isCar, const QDate &from, const QDate &to, Money total,
                       const QDate &today)
        : Report(QStringLiteral("Drivana- Raport zysków"))
{
    setUpPage(*this);
    pageHeader(*this, isCar ? QStringLiteral("Raport zysków - SAMOCHODY") : QStringLiteral("Raport zysków - PRZYCZEPY"),
               fmt::date(today));

    Band &titleBand = band(BandKind::Title, 9);
    titleBand.font = letterhead::arial(16, true);
    titleBand.frame = report::Frame::all();
    label(titleBand, QStringLiteral("qlTytul"), QRectF(2, 1, 120, 7),
          QStringLiteral("Raport zysków za okres od %1 do %2").arg(fmt::date(from), fmt::date(to)));
    label(titleBand, QStringLiteral("qlWplywyN"), QRectF(124, 1, 24, 7), QStringLiteral("Wpływy:"));
    label(titleBand, QStringLiteral("qlWplywy"), QRectF(148, 1, kWidth - 150, 7), total.toGroupedString(), kRight);

    // Make and model of a car with two blanks between; a trailer's model.
    auto model = [isCar](const report::Row &row) {
        const QString m = report::fieldValue(row, QStringLiteral("MODEL")).toString();
        return isCar ? report::fieldValue(row, QStringLiteral("MARKA")).toString() + QStringLiteral("  ") + m : m;
    };
    columns(*this,
            {{QStringLiteral("Nr"), QStringLiteral("NR"), 24},
             {QStringLiteral("Nr rejestracyjny"), QStringLiteral("NR_REJ"), 36},
             {QStringLiteral("Marka i model"), QString(), 95, kLeft, nullptr, model},
             {QStringLiteral("Wpływy"), QStringLiteral("WPLYWY"), 35, kRight, asMoney}},
            kLine);
    setRows(std::move(lines));
}

TfDrukDaty::TfDrukDaty(report::Rows lines, bool isCar, WatchedDate leading, const QDate &today)
        : Report(QStringLiteral("Drivana - Ważne daty"))
{
    setUpPage(*this);
    pageHeader(*this, isCar ? QStringLiteral("Ważne daty - samochody") : QStringLiteral("Ważność daty - przyczepy"),
               fmt::date(today));

    // Model takes 65 mm and each of the five dates 25 mm, 190 mm in all. The leading date is the
    // first date column.
    std::vector<Column> cols{{QStringLiteral("Model"), QStringLiteral("P1"), 65}};
    for (const auto &[header, field] : DateChecks::dateColumns(leading))
        cols.push_back({header, field, 25, kLeft, asDate});
    // The short prefixes name the titles ql1 to ql6 and the fields qt1 to qt6.
    columns(*this, cols, kLine, 7, report::Frame::all(), {}, QStringLiteral("ql"), QStringLiteral("qt"));
    setRows(std::move(lines));
}
