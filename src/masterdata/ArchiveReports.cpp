/*
 * Builds the two printed archive reports, one listing a client's rentals and one listing a
 * vehicle's, on the shared report framework. Each constructor first lays down the page header
 * through pageHeader (letterhead, caption, date line, footer), then a framed title band of labels
 * filled from the ArchiveHeader, then the column header and detail bands that columns builds
 * together, and only then hands over the rows. Each detail field is bound to a row column by name,
 * so the field names in each column list must match the column names the rows carry.
 */
#include "masterdata/ArchiveReports.h"

#include "data/Formats.h"
#include "data/Letterhead.h"

#include <functional>

using report::Band;
using report::BandKind;

namespace {

// The printable width in millimetres: A4's 210 less two 10 mm margins; every column list below
// adds up to it.
constexpr double kWidth = 190;

QFont arialPt(double pt, bool bold = false)
{
    QFont f(QStringLiteral("Arial"));
    f.setPointSizeF(pt);
    f.setBold(bold);
    return f;
}

// Only bold labels get a font of their own, 12 pt bold Arial; the others are left with whatever
// font the label gets from the band.
report::Label *label(Band &band, const QString &name, const QRectF &rect, const QString &text, bool bold = false,
                     Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter)
{
    report::Label *l = band.addLabel(name, rect, text);
    l->alignment = alignment;
    if (bold)
        l->font = arialPt(12, true);
    return l;
}

// The header band is the letterhead's height plus 8 mm: the caption and the date share one 6 mm
// line starting 1 mm below the letterhead, the caption in the left 100 mm and the date
// right-aligned in the rest up to kWidth.
void pageHeader(report::Report &r, const QString &caption, const QDate &today)
{
    r.font = arialPt(10);
    Band &header = r.band(BandKind::PageHeader, letterhead::kHeightMm + 8);
    header.font = arialPt(10, true);
    letterhead::addTo(header);
    const double y = letterhead::kHeightMm + 1;
    label(header, QStringLiteral("qlNaglowek"), QRectF(0, y, 100, 6), caption);
    label(header, QStringLiteral("qlData"), QRectF(100, y, kWidth - 100, 6),
          QStringLiteral("Stan na dzień ") + fmt::date(today), false, Qt::AlignRight | Qt::AlignVCenter);
    // Eight points taken at 96 per inch: 8 × 96 / 72 ≈ 10.67.
    letterhead::addFooter(r, 8 * 96.0 / 72.0);
}

// One report column; width is in millimetres. When both money and date are set, money wins, since
// columns tests it first.
struct Column {
    QString title;
    QString field;
    double width;
    bool money = false;
    bool date = false;
    Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter;
};

// Lays the columns left to right, each header label and detail field inset 1 mm on both sides (x +
// 1, width − 2), and numbers the header labels qlKolumna1, qlKolumna2 and so on in list order.
// Example: the client report's widths 22 + 10 + 62 + 36 + 30 + 30 come to 190, so its last column
// ends exactly at kWidth.
void columns(report::Report &r, const std::vector<Column> &cols)
{
    Band &header = r.band(BandKind::ColumnHeader, 7);
    header.font = arialPt(10, true);
    header.frame = report::Frame::sidesAndBottom();
    Band &detail = r.band(BandKind::Detail, 5.5);
    double x = 0;
    int n = 1;
    for (const Column &c : cols) {
        label(header, QStringLiteral("qlKolumna%1").arg(n), QRectF(x + 1, 0, c.width - 2, 7), c.title, false,
              c.alignment);
        // The field takes the row column's name as both its own name and its binding, so a
        // misspelt field in a column list shows nothing.
        report::DataField *f = detail.addField(c.field, QRectF(x + 1, 0, c.width - 2, 5.5), c.field);
        f->alignment = c.alignment;
        if (c.money)
            f->format = [](const QVariant &v) { return Money::fromSql(v).toGroupedString(); };
        else if (c.date)
            f->format = [](const QVariant &v) { return fmt::date(fmt::fromSqlDate(v)); };
        x += c.width;
        ++n;
    }
}

} // namespace

// The title band is 16 mm: two 7 mm lines at y 1 and y 8, with the transaction count at the right
// of the first line.
TfDrukArchiwumKlient::TfDrukArchiwumKlient(report::Rows rows, const ArchiveHeader &client, const QDate &today)
        : Report(QStringLiteral("Drivana - Archiwum klienta"))
{
    pageHeader(*this, QStringLiteral("Archiwum klienta"), today);

    Band &titleBand = band(BandKind::Title, 16);
    titleBand.font = arialPt(12);
    titleBand.frame = report::Frame::all();
    label(titleBand, QStringLiteral("qlNrN"), QRectF(2, 1, 30, 7), QStringLiteral("Numer:"));
    label(titleBand, QStringLiteral("qlNr"), QRectF(32, 1, 40, 7), client.nr, true);
    label(titleBand, QStringLiteral("qlKlientN"), QRectF(2, 8, 30, 7), QStringLiteral("Klient, firma:"));
    label(titleBand, QStringLiteral("qlKlient"), QRectF(32, 8, 110, 7),
          client.name + QStringLiteral(", ") + client.company, true);
    label(titleBand, QStringLiteral("qlIleTransN"), QRectF(130, 1, 40, 7), QStringLiteral("Ilość transakcji:"));
    // The count sits right-aligned in an 18 mm box ending at 188 mm, 2 mm inside the frame.
    label(titleBand, QStringLiteral("qlIleTrans"), QRectF(170, 1, 18, 7), QString::number(client.transactions), true,
          Qt::AlignRight | Qt::AlignVCenter);

    const auto right = Qt::AlignRight | Qt::AlignVCenter;
    columns(*this, {{QStringLiteral("Nr pojazdu"), QStringLiteral("NR"), 22},
                    {QStringLiteral("Typ"), QStringLiteral("TYP"), 10},
                    {QStringLiteral("Model pojazdu"), QStringLiteral("MODEL"), 62},
                    {QStringLiteral("Data wypożyczenia"), QStringLiteral("W_DATA_OD"), 36, false, true},
                    {QStringLiteral("Data zwrotu"), QStringLiteral("W_DATA_ZWROTU"), 30, false, true},
                    {QStringLiteral("Płatność"), QStringLiteral("W_WPLATA"), 30, true, false, right}});
    setRows(std::move(rows));
}

// isCar picks the caption and label texts; the title band is 23 mm for three 7 mm lines at y 1, 8
// and 15.
TfDrukArchiwumAP::TfDrukArchiwumAP(report::Rows rows, bool isCar, const ArchiveHeader &vehicle, Money takings,
                                   const QDate &today)
        : Report(QStringLiteral("Drivana - Archiwum pojazdu"))
{
    pageHeader(*this, isCar ? QStringLiteral("Archiwum samochodu") : QStringLiteral("Archiwum przyczepy"), today);

    Band &titleBand = band(BandKind::Title, 23);
    titleBand.font = arialPt(12);
    titleBand.frame = report::Frame::all();
    label(titleBand, QStringLiteral("qlNrN"), QRectF(2, 1, 58, 7),
          isCar ? QStringLiteral("Nr samochodu:") : QStringLiteral("Nr przyczepy:"));
    label(titleBand, QStringLiteral("qlNr"), QRectF(60, 1, 60, 7), vehicle.nr, true);
    label(titleBand, QStringLiteral("qlNrRejN"), QRectF(2, 8, 58, 7), QStringLiteral("Nr rejestracyjny:"));
    label(titleBand, QStringLiteral("qlNrRej"), QRectF(60, 8, 60, 7), vehicle.name, true);
    label(titleBand, QStringLiteral("qlModelN"), QRectF(2, 15, 58, 7),
          isCar ? QStringLiteral("Marka i model samochodu:") : QStringLiteral("Model przyczepy:"));
    // A car shows make and model; a trailer shows its model alone, since its ArchiveHeader carries
    // no make.
    label(titleBand, QStringLiteral("qlModel"), QRectF(60, 15, 80, 7),
          isCar ? vehicle.company + QStringLiteral(" ") + vehicle.model : vehicle.model, true);
    label(titleBand, QStringLiteral("qlWplywyN"), QRectF(125, 1, 20, 7), QStringLiteral("Wpływy:"));
    label(titleBand, QStringLiteral("qlWplywy"), QRectF(145, 1, 43, 7),
          takings.toGroupedString() + QStringLiteral(" zł"), true, Qt::AlignRight | Qt::AlignVCenter);

    columns(*this, {{QStringLiteral("Nr klienta"), QStringLiteral("K_NR"), 25},
                    {QStringLiteral("Klient, firma"), QStringLiteral("KLIENT"), 69},
                    {QStringLiteral("Data wypożyczenia"), QStringLiteral("W_DATA_OD"), 36, false, true},
                    {QStringLiteral("Data zwrotu"), QStringLiteral("W_DATA_ZWROTU"), 30, false, true},
                    {QStringLiteral("Płatność"), QStringLiteral("W_WPLATA"), 30, true, false,
                     Qt::AlignRight | Qt::AlignVCenter}});
    setRows(std::move(rows));
}
