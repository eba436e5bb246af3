/*
 * Checks the settings dictionary over a fresh test database. It covers the defaults given when the
 * slownik table is empty, and how grouped name/value rows are read back as document formats, date
 * checks and the logo. It also checks that saving replaces rows rather than adding them, and that
 * fee rows, kept in the same table, neither clash with settings nor vanish when deactivated. Each
 * test builds its own TestProgram, so nothing carries over between tests.
 */
#include "data/Settings.h"
#include "data/NextId.h"
#include "support/TestProgram.h"

#include <gtest/gtest.h>

TEST(Settings, EmptyTableGivesTheCatalogueDefaults)
{
    TestProgram p;
    SettingsDictionary s(p.db());
    DocumentFormats formats;
    // Every format in the list is filled from the same catalogue defaults, which the loop checks
    // one format at a time, so an empty table never leaves a format half set.
    s.loadDocumentFormats(formats);
    for (const DocumentFormat &f : formats) {
        EXPECT_EQ(f.fontName, "Courier New");
        EXPECT_EQ(f.fontSize, 11);
        EXPECT_EQ(f.color, 0);
        EXPECT_FALSE(f.bold || f.italic || f.underline || f.strikeOut);
        EXPECT_EQ(f.alignmentCode, 0);
        // Alignment code 0 maps to left alignment; the next test shows code 2 mapping to
        // horizontal centre.
        EXPECT_EQ(f.alignment(), Qt::AlignLeft);
        EXPECT_EQ(f.copies, "2");
    }
    for (const QString &name : SettingsDictionary::dateCheckNames())
        EXPECT_TRUE(s.dateCheckEnabled(name));
    // With no LOGO row, read gives no value at all rather than an empty string.
    EXPECT_FALSE(s.read("LOGO").has_value());
    EXPECT_TRUE(s.currentFees().isEmpty());
}

TEST(Settings, StoredValuesAreReadBackByKind)
{
    TestProgram p;
    SettingsDictionary s(p.db());
    // replaceGroup writes all names of one group in one call; the zwp group is the one
    // loadDocumentFormat reads for TrailerReturn, while CarContract keeps its defaults.
    ASSERT_TRUE(s.replaceGroup("zwp", {{"ZWP_FONT", "Arial"},
                                       {"ZWP_FONTSIZE", "16"},
                                       {"ZWP_FONTCOLOR", "255"},
                                       {"ZWP_ILEEGZ", "3"},
                                       {"ZWP_BOLD", "True"},
                                       {"ZWP_ITALIC", "False"},
                                       {"ZWP_UNDERLINE", "True"},
                                       {"ZWP_STRIKEOUT", "False"},
                                       {"ZWP_ALIGNMENT", "2"}}));
    const DocumentFormat f = s.loadDocumentFormat(DocumentKind::TrailerReturn);
    EXPECT_EQ(f.fontName, "Arial");
    EXPECT_EQ(f.fontSize, 16);
    // A stored colour of 255 comes back as pure red, so red is read from the low byte of the
    // number.
    EXPECT_EQ(f.qcolor(), QColor(255, 0, 0));
    EXPECT_EQ(f.copies, "3");
    EXPECT_TRUE(f.bold && f.underline && !f.italic && !f.strikeOut);
    EXPECT_EQ(f.alignment(), Qt::AlignHCenter);
    EXPECT_EQ(s.loadDocumentFormat(DocumentKind::CarContract).fontName, "Courier New");

    ASSERT_TRUE(s.replaceGroup("d", {{"DATA_AC", "True"}, {"DATA_OC", "False"}}));
    EXPECT_TRUE(s.dateCheckEnabled("DATA_AC"));
    EXPECT_FALSE(s.dateCheckEnabled("DATA_OC"));
    // A date check with no stored row stays enabled, just as in the empty table.
    EXPECT_TRUE(s.dateCheckEnabled("DATA_BTP"));
}

TEST(Settings, SavingTwiceLeavesOneRowPerNameAndOneLogo)
{
    TestProgram p;
    SettingsDictionary s(p.db());
    // Running the same saves twice proves they replace rows: after two rounds there is still one
    // LOGO row and one NG_FONT row, and the um group holds its two names once each.
    for (int i = 0; i < 2; ++i) {
        ASSERT_TRUE(s.setLogo("/biuro/logo.png"));
        ASSERT_TRUE(s.replaceGroup("nagl", {{"NG_FONT", "Arial"}, {"NG_FONTSIZE", "12"}}));
        ASSERT_TRUE(s.replaceGroup("um", {{"UMA_FONT", "Arial"}, {"UMA_ALIGNMENT", "0"}}));
    }
    EXPECT_EQ(p.value("SELECT COUNT(*) FROM slownik WHERE sl_nazwa = 'LOGO'").toInt(), 1);
    EXPECT_EQ(p.value("SELECT COUNT(*) FROM slownik WHERE sl_nazwa = 'NG_FONT'").toInt(), 1);
    EXPECT_EQ(p.value("SELECT COUNT(*) FROM slownik WHERE sl_grupa = 'um'").toInt(), 2);
    EXPECT_EQ(s.read("LOGO").value(), "/biuro/logo.png");
    EXPECT_EQ(s.loadDocumentFormat(DocumentKind::CarContract).alignmentCode, 0);

    // An empty path removes the LOGO row instead of storing an empty value, and leaves other
    // groups untouched.
    ASSERT_TRUE(s.setLogo(""));
    EXPECT_EQ(p.value("SELECT COUNT(*) FROM slownik WHERE sl_nazwa = 'LOGO'").toInt(), 0);
    EXPECT_EQ(p.value("SELECT COUNT(*) FROM slownik WHERE sl_nazwa = 'NG_FONT'").toInt(), 1);
}

TEST(Settings, AFeeTitledLikeASettingIsNeverTakenForIt)
{
    TestProgram p;
    SettingsDictionary s(p.db());
    // Fees share the slownik table and keep their title in sl_nazwa, so a fee titled like a
    // setting must still be kept apart from it by group.
    ASSERT_TRUE(s.insertFee(NextId(p.db(), "SLOWNIK"), "LOGO", "50,00"));
    ASSERT_TRUE(s.insertFee(NextId(p.db(), "SLOWNIK"), "DATA_OC", "10,00"));
    EXPECT_FALSE(s.read("LOGO").has_value());
    EXPECT_TRUE(s.dateCheckEnabled("DATA_OC"));
    ASSERT_TRUE(s.setLogo(""));
    EXPECT_EQ(s.currentFees().size(), 2); // clearing the logo leaves the fee alone
}

TEST(Settings, DeletedFeeLeavesTheListButKeepsItsAmount)
{
    TestProgram p;
    SettingsDictionary s(p.db());
    const int wash = NextId(p.db(), "SLOWNIK");
    const int seat = NextId(p.db(), "SLOWNIK");
    ASSERT_TRUE(s.insertFee(wash, "Mycie \"premium\"", "50,00"));
    ASSERT_TRUE(s.insertFee(seat, "Fotelik", "15,50"));
    // Deactivating hides the fee from currentFees but keeps its row, so its amount and title can
    // still be read by id.
    ASSERT_TRUE(s.deactivateFee(wash));
    const QList<FeeRow> fees = s.currentFees();
    ASSERT_EQ(fees.size(), 1);
    EXPECT_EQ(fees[0].title, "Fotelik");
    // Amounts are typed with a decimal comma and held in grosze: 15,50 becomes 1550.
    EXPECT_EQ(fees[0].amount().grosze(), 1550);
    EXPECT_EQ(s.feeAmount(wash)->grosze(), 5000);
    ASSERT_TRUE(s.updateFee(seat, "Fotelik dziecięcy", "20,00"));
    EXPECT_EQ(s.currentFees()[0].title, "Fotelik dziecięcy");
    // The title with embedded quotes is stored exactly as typed.
    EXPECT_EQ(p.value("SELECT sl_nazwa FROM slownik WHERE sl_id = ?", {wash}).toString(), "Mycie \"premium\"");
}
