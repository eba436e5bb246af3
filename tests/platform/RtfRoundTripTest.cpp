/*
 * Checks that documents read by rtf::read and written by rtf::write survive a second pass
 * unchanged, above all with font names that hold control or unusual characters, and that \plain
 * without a size falls back to 12 points.
 */
#include "platform/rtf/Rtf.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <gtest/gtest.h>

namespace {

// Lists the font families of each text fragment in document order, with several families of one
// fragment joined by commas.
QStringList fontsOf(const QTextDocument &doc)
{
    QStringList fonts;
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next())
        for (auto it = b.begin(); !it.atEnd(); ++it)
            fonts << it.fragment().charFormat().fontFamilies().toStringList().join(',');
    return fonts;
}

// What is written reads back the same: text, fonts and formats.
TEST(RtfRoundTrip, FontNamesWithCharactersTextCannotHoldSurvive)
{
    // Each input is read, written and read again, and text and written bytes must match between
    // the two passes; no font name may keep character 1, U+FFFC or a leading space.
    const char *cases[] = {
        "{\\rtf1{\\fonttbl{\\f0 Ari\\u1?al;}}\\f0 Tekst\\par}",
        "{\\rtf1{\\fonttbl{\\f0 Ari\\u-4?al;}}\\f0 Tekst\\par}", // U+FFFC
        "{\\rtf3i\\fonttbl\\f\\u32{\\fonttbl",                   // a font named by a space alone
        "{\\rtf1{\\fonttbl{\\f0 \\u9? ;}}\\f0 Tekst\\par}",
        "{\\rtf3i\\fonttbl\\f\\u07{\\fonttbl", // text set in a font still being named
    };
    for (const char *input : cases) {
        QTextDocument first;
        ASSERT_TRUE(rtf::read(QByteArray(input), first)) << input;
        QTextDocument second;
        ASSERT_TRUE(rtf::read(rtf::write(first), second)) << input;
        EXPECT_EQ(second.toPlainText(), first.toPlainText()) << input;
        EXPECT_EQ(rtf::write(second), rtf::write(first)) << input;
        for (const QString &f : fontsOf(first))
            EXPECT_FALSE(f.contains(QChar(1)) || f.contains(QChar(0xFFFC)) || f.startsWith(' ')) << input;
    }
    QTextDocument doc;
    ASSERT_TRUE(rtf::read("{\\rtf1{\\fonttbl{\\f0 Ari\\u1?al;}}\\f0 Tekst\\par}", doc));
    EXPECT_EQ(fontsOf(doc), QStringList({"Arial"}));
}

TEST(RtfRoundTrip, PlainWithoutASizeIsTwelvePoints)
{
    QTextDocument doc;
    doc.setDefaultFont(QFont("Arial", 9));
    // \fs20 is in half-points, so 10 pt; after \plain nothing sets a size, so the text gets 12 pt
    // rather than the document's 9 pt default.
    ASSERT_TRUE(
        rtf::read("{\\rtf1{\\fonttbl{\\f0 Arial;}}\\f0\\fs20 dziesi\\'ea\\plain\\f0  dwana\\'9ccie\\par}", doc));
    QTextCursor c(&doc);
    c.movePosition(QTextCursor::NextCharacter);
    EXPECT_EQ(c.charFormat().fontPointSize(), 10.0);
    c.movePosition(QTextCursor::End);
    EXPECT_EQ(c.charFormat().fontPointSize(), 12.0);
}

} // namespace
