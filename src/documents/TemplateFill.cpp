/*
 * Replaces bracketed placeholders in a template's text with values from the client, vehicle and
 * rental rows and from the DocumentValues handed in. templatePlaceholders lists the known names,
 * and a name's position in that list selects its case in placeholderValue, so adding or reordering
 * names must be matched in the switch. fillTemplate scans the text once, left to right, and copies
 * any bracket that starts no known name, or whose value is null, as it stands. The file also
 * builds template file names, maps a vehicle kind and document kind to a DocumentKind, and applies
 * a kind's font, colour and alignment to a whole document.
 */
#include "documents/TemplateFill.h"

#include "data/Formats.h"

#include <QRegularExpression>
#include <QTextCursor>
#include <QTextDocument>

const QStringList &templatePlaceholders()
{
    // Built once on first use. Every name ends with ']', so a short name such as [DATA] can never
    // match the start of [DATA WYPOZYCZENIA], and the list's order does not change which name
    // matches.
    static const QStringList list = {
        QStringLiteral("[DANE KLIENTA]"),
        QStringLiteral("[FIRMA]"),
        QStringLiteral("[NIP KLIENTA]"),
        QStringLiteral("[PESEL KLIENTA]"),
        QStringLiteral("[ADRES KLIENTA]"),
        QStringLiteral("[NR DO KLIENTA]"),
        QStringLiteral("[ORGAN DO KLIENTA]"),
        QStringLiteral("[NR PJ KLIENTA]"),
        QStringLiteral("[ORGAN PJ KLIENTA]"),
        QStringLiteral("[TELEFON KLIENTA]"),
        QStringLiteral("[DATA]"),
        QStringLiteral("[MARKA I TYP]"),
        QStringLiteral("[NR REJESTRACYJNY]"),
        QStringLiteral("[NR NADWOZIA]"),
        QStringLiteral("[NR SILNIKA]"),
        QStringLiteral("[NR DOWODU]"),
        QStringLiteral("[STAN LICZNIKA]"),
        QStringLiteral("[TERMIN]"),
        QStringLiteral("[STAWKA]"),
        QStringLiteral("[OPLATA ZA KM]"),
        QStringLiteral("[DO ZAPLATY]"),
        QStringLiteral("[WPLACONO]"),
        QStringLiteral("[PRZEDPLATA]"),
        QStringLiteral("[POZOSTALO DO ZAPLATY]"),
        QStringLiteral("[KAUCJA]"),
        QStringLiteral("[KWOTA ZA NAJEM]"),
        QStringLiteral("[KWOTA ZA KM]"),
        QStringLiteral("[KWOTA DO ZWROTU]"),
        QStringLiteral("[NALEZNOSC LACZNA]"),
        QStringLiteral("[WPLATA LACZNA]"),
        QStringLiteral("[LIMIT]"),
        QStringLiteral("[TRASA]"),
        QStringLiteral("[GODZINA]"),
        QStringLiteral("[NR UMOWY]"),
        QStringLiteral("[OPLATY DODATKOWE]"),
        // The day and the reading of the renting, for the return protocol.
        QStringLiteral("[DATA WYPOZYCZENIA]"),
        QStringLiteral("[LICZNIK PRZY WYPOZYCZENIU]"),
        QStringLiteral("[RABAT]"),
        QStringLiteral("[ILOSC DNI]"),
    };
    return list;
}

const QStringList &carOnlyPlaceholders()
{
    // placeholderValue consults this list only for trailers.
    static const QStringList list = {QStringLiteral("[NR NADWOZIA]"), QStringLiteral("[NR SILNIKA]"),
                                     QStringLiteral("[STAN LICZNIKA]"), QStringLiteral("[LICZNIK PRZY WYPOZYCZENIU]")};
    return list;
}

namespace {

// A column as its default text: empty for NULL, numbers the Polish way.
QString columnText(const QVariantMap &row, const char *column)
{
    const QVariant v = row.value(QString::fromLatin1(column));
    // An absent column gives an invalid QVariant, which also counts as null, so a missing row or
    // column yields empty text.
    if (v.isNull())
        return QString();
    // Doubles go through fmt::general; integers, strings and other types use QVariant's own text.
    if (v.typeId() == QMetaType::Double)
        return fmt::general(v.toDouble());
    return v.toString();
}

QString money(const Money &m)
{
    // The grouped amount followed by the currency suffix " zł".
    return m.toGroupedString() + QStringLiteral(" zł");
}

} // namespace

QString placeholderValue(const QString &placeholder, const TemplateData &data)
{
    const QVariantMap &k = data.client;
    const QVariantMap &v = data.vehicle;
    const QVariantMap &w = data.rental;
    const DocumentValues &d = data.values;
    const bool car = data.isCar;
    // A null result keeps the placeholder, so an empty column must still give a non-null text.
    auto nonNull = [](QString s) { return s.isNull() ? QStringLiteral("") : s; };

    // For a trailer, a car-only name returns a null string, which fillTemplate handles like an
    // unknown name.
    if (!car && carOnlyPlaceholders().contains(placeholder))
        return QString();

    // The case numbers are positions in templatePlaceholders: [DANE KLIENTA] is 0, [FIRMA] is 1,
    // and so on up to [ILOSC DNI] at 38.
    const int index = int(templatePlaceholders().indexOf(placeholder));
    QString value;
    switch (index) {
    case 0: value = columnText(k, "k_nazwa"); break;
    case 1: value = columnText(k, "k_firma"); break;
    case 2: value = columnText(k, "k_nip"); break;
    case 3: value = columnText(k, "k_pesel"); break;
    case 4: {
        // "street, postcode town"; a part left empty leaves no stray comma or space behind.
        const QString town = QStringList({columnText(k, "k_kod"), columnText(k, "k_miasto")})
                                 .filter(QRegularExpression(QStringLiteral("\\S")))
                                 .join(QLatin1Char(' '));
        // The filter drops parts with no non-space character: address "Polna 1", an empty postcode
        // and town "Kraków" give "Polna 1, Kraków".
        value = QStringList({columnText(k, "k_adres"), town})
                    .filter(QRegularExpression(QStringLiteral("\\S")))
                    .join(QStringLiteral(", "));
        break;
    }
    case 5: value = columnText(k, "k_nr_do"); break;
    case 6: value = columnText(k, "k_organ_do"); break;
    case 7: value = columnText(k, "k_nr_pj"); break;
    case 8: value = columnText(k, "k_organ_pj"); break;
    case 9: value = columnText(k, "k_telefon"); break;
    case 10: value = fmt::date(data.workingDate); break;
    case 11:
        // Cars give brand, a space and model; trailers give the model only.
        value = car ? columnText(v, "a_marka") + QLatin1Char(' ') + columnText(v, "a_model") : columnText(v, "p_model");
        break;
    case 12: value = columnText(v, car ? "a_nr_rej" : "p_nr_rej"); break;
    case 13: value = columnText(v, "a_nr_vin"); break;
    case 14: value = columnText(v, "a_nr_silnika"); break;
    case 15: value = columnText(v, car ? "a_nr_dr" : "p_nr_dr"); break;
    case 16: value = columnText(v, "a_licznik"); break;
    // The due date is the working date moved forward by the day count handed in.
    case 17: value = fmt::date(data.workingDate.addDays(d.days)); break;
    case 18: value = money(d.dailyRate); break;
    case 19: value = money(d.pricePerKm); break;
    case 20: value = money(d.amountDue); break;
    case 21: value = money(d.paidNow); break;
    case 22: value = money(d.prepayment); break;
    // Total due less total paid: 500 due and 200 paid gives 300 before formatting.
    case 23: value = money(d.totalDue - d.totalPaid); break;
    case 24: value = money(d.deposit); break;
    case 25: value = money(d.amountByRate); break;
    case 26: value = money(d.amountForKm); break;
    case 27: value = money(d.amountToRefund); break;
    case 28: value = money(d.totalDue); break;
    case 29: value = money(d.totalPaid); break;
    case 30:
        // Offices' templates follow it with their own unit ("300,00 km"), so the two decimals stay.
        value = fmt::grouped2(d.kmLimit);
        break;
    case 31: value = columnText(w, "w_trasa"); break;
    case 32: {
        // If the stored time cannot be read as a time, the column's raw text is used instead.
        const QTime t = fmt::fromSqlTime(w.value(QStringLiteral("w_godzina")));
        value = t.isValid() ? fmt::time(t) : columnText(w, "w_godzina");
        break;
    }
    // The two contract-number columns are joined with '/', so two empty columns still give "/".
    case 33: value = columnText(w, "w_nr_umowy") + QLatin1Char('/') + columnText(w, "w_nr_umowy_temp"); break;
    case 34: value = d.feesText; break;
    case 35: value = fmt::date(fmt::fromSqlDate(w.value(QStringLiteral("w_data_od")))); break;
    case 36:
        if (car)
            value = columnText(w, "w_licznik1");
        break;
    case 37: value = fmt::general(d.discountPercent); break;
    case 38: value = fmt::general(d.chargedDays); break;
    // A name outside the list gives a null string, which fillTemplate treats as no match.
    default: return QString();
    }
    return nonNull(value);
}

QString fillTemplate(const QString &text, const TemplateData &data)
{
    // For example, "Data: [DATA] [X]" gets the working date in place of [DATA], while "[X]" is
    // copied unchanged.
    QString out;
    // Room for half as much again is only an estimate; longer output simply grows the string.
    out.reserve(text.size() + text.size() / 2);
    qsizetype i = 0;
    while (i < text.size()) {
        const qsizetype open = text.indexOf(QLatin1Char('['), i);
        if (open < 0) {
            out += QStringView(text).mid(i);
            break;
        }
        out += QStringView(text).mid(i, open - i);
        QString value;
        qsizetype length = 0;
        // The first listed name that begins at this '[' wins; the scan then continues after it.
        // Inserted values are never rescanned, so a value containing a placeholder name stays
        // literal.
        for (const QString &p : templatePlaceholders()) {
            if (QStringView(text).mid(open).startsWith(p)) {
                value = placeholderValue(p, data);
                length = p.size();
                break;
            }
        }
        if (length > 0 && !value.isNull()) {
            out += value;
            i = open + length;
        } else {
            // With no match, only the '[' is copied and the scan resumes at the next character, so
            // text after a stray bracket is still searched.
            out += QLatin1Char('[');
            i = open + 1;
        }
    }
    return out;
}

QString templateFileName(bool isCar, int documentKind)
{
    // Car contract gives "umowaA.rtf" and trailer return gives "zwrotP.rtf"; any kind other than
    // ReturnProtocol is treated as a contract.
    const QString base =
        documentKind == DocumentValues::ReturnProtocol ? QStringLiteral("zwrot") : QStringLiteral("umowa");
    return base + (isCar ? QStringLiteral("A.rtf") : QStringLiteral("P.rtf"));
}

DocumentKind documentKindOf(bool isCar, int documentKind)
{
    // Any kind other than ReturnProtocol maps to the contract kinds.
    if (documentKind == DocumentValues::ReturnProtocol)
        return isCar ? DocumentKind::CarReturn : DocumentKind::TrailerReturn;
    return isCar ? DocumentKind::CarContract : DocumentKind::TrailerContract;
}

void applyDocumentFormat(QTextDocument &doc, const DocumentFormat &format)
{
    // The font is set as the document default first, so text added later starts from it.
    QFont font(format.fontName);
    font.setPointSize(format.fontSize);
    font.setBold(format.bold);
    font.setItalic(format.italic);
    font.setUnderline(format.underline);
    font.setStrikeOut(format.strikeOut);
    doc.setDefaultFont(font);

    QTextCharFormat chars;
    chars.setFont(font, QTextCharFormat::FontPropertiesAll);
    chars.setForeground(format.qcolor());
    QTextBlockFormat blocks;
    blocks.setAlignment(format.alignment());

    QTextCursor cursor(&doc);
    cursor.select(QTextCursor::Document);
    cursor.mergeBlockFormat(blocks);
    // setCharFormat replaces, rather than merges, whatever character formatting the text already
    // had, so the template's own fonts and colours do not survive.
    cursor.setCharFormat(chars);
    // Text typed at the end takes the same format.
    cursor.setBlockCharFormat(chars);
}
