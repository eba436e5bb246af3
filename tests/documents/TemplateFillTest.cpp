/*
 * Tests fillTemplate, which replaces bracketed placeholders in template text with values from a
 * TemplateData. Those values come from the client, vehicle and rental rows, keyed by column name,
 * and from the amounts and counts in its values part. The expected strings fix the formatting:
 * dates as dd.MM.yyyy, and money with a comma, a złoty sign and a non-breaking thousands
 * separator. Car-only placeholders stay untouched for a trailer. applyDocumentFormat is checked to
 * give every block the font, style, colour and alignment of a DocumentFormat.
 */
#include "documents/TemplateFill.h"

#include "support/QtPrinters.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <gtest/gtest.h>

namespace {

// Money amounts are grouped in thousands with this character.
const QChar nbsp(0x00A0);

// Car rows use a_ columns and trailer rows use p_ columns. The trailer row has no VIN, engine
// number or odometer.
TemplateData sample(bool isCar)
{
    TemplateData d;
    d.isCar = isCar;
    d.workingDate = QDate(2025, 5, 18);
    d.client = {{"k_nazwa", "Nowak Jan"},   {"k_firma", "Nowak Transport"}, {"k_nip", "123-456-78-90"},
                {"k_pesel", "80010112345"}, {"k_adres", "ul. Długa 1"},     {"k_kod", "30-001"},
                {"k_miasto", "Kraków"},     {"k_nr_do", "ABC123456"},       {"k_organ_do", "Prezydent Krakowa"},
                {"k_nr_pj", "PJ-99"},       {"k_organ_pj", "Starosta"},     {"k_telefon", "600 100 200"}};
    if (isCar)
        d.vehicle = {{"a_marka", "Skoda"},     {"a_model", "Octavia"}, {"a_nr_rej", "KR 12345"}, {"a_nr_vin", "VIN777"},
                     {"a_nr_silnika", "S-42"}, {"a_nr_dr", "DR/1"},    {"a_licznik", 12345.5}};
    else
        d.vehicle = {{"p_model", "Neptun N7"}, {"p_nr_rej", "KR 9P"}, {"p_nr_dr", "DR/P"}};
    d.rental = {{"w_trasa", "Kraków - Zakopane"}, {"w_godzina", "10:15:00"},   {"w_nr_umowy", 7},
                {"w_nr_umowy_temp", "05/2025"},   {"w_data_od", "2025-05-16"}, {"w_licznik1", 12000.0}};
    d.values.days = 3;
    // Amounts are in grosze, so 123450 is 1 234,50 zł.
    d.values.dailyRate = Money::fromGrosze(123450);
    d.values.pricePerKm = Money::fromGrosze(50);
    d.values.kmLimit = 300;
    d.values.deposit = Money::fromGrosze(50000);
    d.values.amountByRate = Money::fromGrosze(370350);
    d.values.amountDue = Money::fromGrosze(420350);
    d.values.paidNow = Money::fromGrosze(20000);
    // With these totals [POZOSTALO DO ZAPLATY] comes out as 500,00 − 200,00 = 300,00 zł.
    d.values.totalDue = Money::fromGrosze(50000);
    d.values.totalPaid = Money::fromGrosze(20000);
    d.values.feesText = "Fotelik 20,00 zł";
    d.values.discountPercent = 12.5;
    // chargedDays 2.5 differs from days 3, so [ILOSC DNI] shows which of the two is printed.
    d.values.chargedDays = 2.5;
    return d;
}

QString grouped(const char *text)
{
    // Expected money is written with '_' wherever the output has a non-breaking space.
    return QString::fromUtf8(text).replace(QLatin1Char('_'), nbsp);
}

} // namespace

TEST(TemplateFill, ReplacesEveryPlaceholderOfTheTemplate)
{
    // In "[DATA [DATA]]" only the inner bracket is a placeholder, and a lower-case name is not
    // matched.
    const struct {
        const char *name;
        bool isCar;
        const char *text;
        QString expected;
    } cases[] = {
        {"every occurrence", true, "[DATA], [DATA] i [DATA]", "18.05.2025, 18.05.2025 i 18.05.2025"},
        {"no placeholders", true, "Zwykły tekst\nw dwóch wierszach",
         QString::fromUtf8("Zwykły tekst\nw dwóch wierszach")},
        {"unknown brackets kept", true, "[UWAGI] [data] [DATA [DATA]]", "[UWAGI] [data] [DATA 18.05.2025]"},
        {"money grouped", true, "[STAWKA]", grouped("1_234,50 zł")},
        {"limit with two decimals", true, "[LIMIT]", "300,00"},
        {"date of renting", true, "[DATA WYPOZYCZENIA]", "16.05.2025"},
        {"reading at renting", true, "[LICZNIK PRZY WYPOZYCZENIU]", "12000"},
        {"return-only value in a contract", true, "[KWOTA DO ZWROTU]", QString::fromUtf8("0,00 zł")},
        {"remaining to pay", true, "[POZOSTALO DO ZAPLATY]", QString::fromUtf8("300,00 zł")},
        {"due date", true, "[TERMIN]", "21.05.2025"},
        {"address", true, "[ADRES KLIENTA]", QString::fromUtf8("ul. Długa 1, 30-001 Kraków")},
        {"car make and model", true, "[MARKA I TYP]", "Skoda Octavia"},
        {"trailer model", false, "[MARKA I TYP] [NR DOWODU]", "Neptun N7 DR/P"},
        {"car-only values", true, "[NR NADWOZIA] [NR SILNIKA] [STAN LICZNIKA]", "VIN777 S-42 12345,5"},
        {"trailer keeps car-only placeholders", false, "[NR NADWOZIA] [NR SILNIKA] [STAN LICZNIKA]",
         "[NR NADWOZIA] [NR SILNIKA] [STAN LICZNIKA]"},
        {"contract number and time", true, "[NR UMOWY] [GODZINA]", "7/05/2025 10:15:00"},
        {"discount and days charged as the dialog shows them", true, "[RABAT] % [ILOSC DNI]", "12,5 % 2,5"},
        {"fees as given", true, "[OPLATY DODATKOWE]", QString::fromUtf8("Fotelik 20,00 zł")},
    };
    // [TERMIN] is the working date plus days, 18.05 + 3 = 21.05.2025, while [DATA WYPOZYCZENIA]
    // comes from w_data_od.
    for (const auto &c : cases)
        EXPECT_EQ(fillTemplate(QString::fromUtf8(c.text), sample(c.isCar)), c.expected) << c.name;
}

TEST(TemplateFill, ValuesArePrintedAsTypedEvenWhenTheyHoldPlaceholders)
{
    TemplateData d = sample(true);
    // Values that contain placeholder text are substituted once and not scanned again, so they
    // print literally.
    d.rental["w_trasa"] = "[TRASA] i [DATA]";
    d.client["k_nazwa"] = "[FIRMA]";
    d.values.feesText = "[OPLATY DODATKOWE][OPLATY DODATKOWE]";
    EXPECT_EQ(fillTemplate("Trasa: [TRASA]; [DANE KLIENTA] / [FIRMA]; [OPLATY DODATKOWE]", d),
              "Trasa: [TRASA] i [DATA]; [FIRMA] / Nowak Transport; [OPLATY DODATKOWE][OPLATY DODATKOWE]");
}

TEST(TemplateFill, AllPlaceholdersFilledForACarAndAllButThreeForATrailer)
{
    // Joining all 39 placeholders into one text lets a single fill show which ones remain.
    const QString all = templatePlaceholders().join(QLatin1Char('|'));
    ASSERT_EQ(templatePlaceholders().size(), 39);

    const QString car = fillTemplate(all, sample(true));
    for (const QString &p : templatePlaceholders())
        EXPECT_FALSE(car.contains(p)) << p.toStdString();

    const QString trailer = fillTemplate(all, sample(false));
    // A trailer must leave exactly the car-only placeholders, and every other placeholder must be
    // gone.
    for (const QString &p : templatePlaceholders())
        EXPECT_EQ(trailer.contains(p), carOnlyPlaceholders().contains(p)) << p.toStdString();

    // Missing rows leave empty values, never the placeholder.
    TemplateData empty;
    empty.workingDate = QDate(2025, 5, 18);
    // With no client, vehicle or rental rows, every placeholder here becomes an empty string. Only
    // workingDate is set.
    EXPECT_EQ(fillTemplate("<[DANE KLIENTA]><[TRASA]><[NR SILNIKA]>", empty), "<><><>");
}

TEST(TemplateFill, DocumentFormatCoversTheWholeText)
{
    QTextDocument doc;
    doc.setPlainText("Pierwszy akapit\nDrugi akapit");
    DocumentFormat f;
    f.fontName = "Arial";
    f.fontSize = 16;
    f.bold = true;
    f.italic = true;
    f.underline = true;
    // The expectation reads the lowest byte as red, so 0x0000FF must give QColor(255, 0, 0).
    f.color = 0x0000FF; // red
    // alignmentCode 3 is expected as right alignment.
    f.alignmentCode = 3;
    applyDocumentFormat(doc, f);
    // Every block must carry the format, not just the first.
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
        EXPECT_EQ(b.blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight);
        QTextCursor c(b);
        // charFormat() gives the format of the character before the cursor, so the cursor steps
        // past the first character.
        c.movePosition(QTextCursor::NextCharacter);
        const QTextCharFormat cf = c.charFormat();
        EXPECT_EQ(cf.fontFamilies().toStringList().value(0), "Arial");
        EXPECT_EQ(cf.fontPointSize(), 16);
        EXPECT_TRUE(cf.fontWeight() >= QFont::Bold);
        EXPECT_TRUE(cf.fontItalic());
        EXPECT_TRUE(cf.fontUnderline());
        // Strike-out stays off because the format did not set it.
        EXPECT_FALSE(cf.fontStrikeOut());
        EXPECT_EQ(cf.foreground().color(), QColor(255, 0, 0));
    }
}
