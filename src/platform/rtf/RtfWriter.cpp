/*
 * Turns a QTextDocument into RTF that the reader in this program reads back to the same text and
 * formatting. Writer::run walks each block and its fragments. Each paragraph gets its \pard words,
 * and a full \plain style string is written whenever the resolved style differs from the last one
 * written. Fonts and colours are numbered as they are met, so the font and colour tables are built
 * after the body and then placed in front of it. The document font is registered first, which
 * makes it \f0, the font the header names with \deff0.
 */
#include "platform/rtf/CodePages.h"
#include "platform/rtf/Rtf.h"

#include <QTextBlock>
#include <QTextDocument>
#include <QTextFragment>

#include <vector>

// Writes what the reader reads back: every paragraph states its own paragraph format, and every
// change of character format states the whole format, so no property depends on what came before.
namespace rtf {

namespace {

constexpr double TwipsPerPixel = 15.0; // document units are pixels at 96 dpi

// The character format resolved against the document's font, holding only what styleWords writes.
struct Style {
    QString family;
    int halfPoints = 24;
    bool bold = false;
    bool italic = false;
    bool strike = false;
    QTextCharFormat::UnderlineStyle underline = QTextCharFormat::NoUnderline;
    QTextCharFormat::VerticalAlignment vertical = QTextCharFormat::AlignNormal;
    QColor color;      // invalid: automatic
    QColor background; // invalid: none
};

// The format as it shows: what the character format leaves open comes from the document's font.
Style styleOf(const QTextCharFormat &format, const QFont &base)
{
    Style s;
    const QFont f = format.font().resolve(base);
    s.family = f.family();
    // Half-points are rounded and clamped like the reader's \fs, so 10.5 points gives 21. A size
    // given only in pixels has no point size and is written as 12 points.
    s.halfPoints = f.pointSizeF() > 0 ? std::clamp(qRound(f.pointSizeF() * 2), 2, 3276) : 24;
    // Any weight from DemiBold up is written as bold, because \b is only on or off.
    s.bold = f.weight() >= QFont::DemiBold;
    s.italic = f.italic();
    s.strike = f.strikeOut();
    // The underline comes from the format only when the format sets one. Otherwise it comes from
    // the document font.
    if (format.hasProperty(QTextFormat::TextUnderlineStyle))
        s.underline = format.underlineStyle();
    else if (base.underline())
        s.underline = QTextCharFormat::SingleUnderline;
    // A spell-check underline is written as no underline.
    if (s.underline == QTextCharFormat::SpellCheckUnderline)
        s.underline = QTextCharFormat::NoUnderline;
    const auto vertical = format.verticalAlignment();
    if (vertical == QTextCharFormat::AlignSuperScript || vertical == QTextCharFormat::AlignSubScript)
        s.vertical = vertical;
    // A brush with no style counts as no colour.
    if (format.hasProperty(QTextFormat::ForegroundBrush) && format.foreground().style() != Qt::NoBrush)
        s.color = format.foreground().color();
    if (format.hasProperty(QTextFormat::BackgroundBrush) && format.background().style() != Qt::NoBrush)
        s.background = format.background().color();
    return s;
}

// Text in code page 1250 where it has the character, otherwise as \uN with a '?' for old readers.
void appendText(QByteArray &out, QStringView text)
{
    for (const QChar qc : text) {
        const char16_t c = qc.unicode();
        if (c == '\\' || c == '{' || c == '}') {
            out += '\\';
            out += char(c);
        } else if (c == '\t') {
            out += "\\tab ";
        } else if (c == QChar::LineSeparator || c == QChar::ParagraphSeparator) {
            out += "\\line ";
        } else if (c < 0x20 || c == QChar::ObjectReplacementCharacter || c == 0xFDD0 || c == 0xFDD1) {
            // Control characters and embedded objects have no text to write.
        } else if (c < 0x80) {
            out += char(c);
        } else if (const int b = toCp1250(c); b >= 0) {
            out += "\\'";
            // Two lowercase hex digits; for example, byte 0xa5 is written as \'a5.
            out += QByteArray::number(b, 16).rightJustified(2, '0');
        } else {
            out += "\\u" + QByteArray::number(int(qint16(c))) + '?';
        }
    }
}

class Writer {
public:
    explicit Writer(const QTextDocument &doc) : m_doc(doc), m_base(doc.defaultFont()) {}
    QByteArray run();

private:
    // Returns the position of the first appearance, so the first family registered gets 0.
    int fontIndex(const QString &family)
    {
        const int i = m_fonts.indexOf(family);
        if (i >= 0)
            return i;
        m_fonts.append(family);
        return m_fonts.size() - 1;
    }
    // Returns a 1-based index into \colortbl, or 0 for no colour, matching the empty entry the
    // table starts with. Alpha is dropped, so colours that differ only in alpha share one entry.
    int colorIndex(const QColor &color)
    {
        if (!color.isValid())
            return 0;
        const QRgb rgb = color.rgb() & 0xFFFFFF;
        for (size_t i = 0; i < m_colors.size(); ++i)
            if (m_colors[i] == rgb)
                return int(i) + 1;
        m_colors.push_back(rgb);
        return int(m_colors.size());
    }
    QByteArray styleWords(const Style &s);
    QByteArray paragraphWords(const QTextBlockFormat &f) const;

    const QTextDocument &m_doc;
    const QFont m_base;
    QStringList m_fonts;
    std::vector<QRgb> m_colors;
};

// Always starts with \plain, so only properties that are on need writing. The string is also the
// key run() compares to skip repeats. Building it registers the font and colours.
QByteArray Writer::styleWords(const Style &s)
{
    QByteArray w = "\\plain\\f" + QByteArray::number(fontIndex(s.family)) + "\\fs" + QByteArray::number(s.halfPoints);
    if (s.bold)
        w += "\\b";
    if (s.italic)
        w += "\\i";
    switch (s.underline) {
    case QTextCharFormat::NoUnderline: break;
    case QTextCharFormat::DashUnderline: w += "\\uldash"; break;
    case QTextCharFormat::DotLine: w += "\\uld"; break;
    case QTextCharFormat::DashDotLine: w += "\\uldashd"; break;
    case QTextCharFormat::DashDotDotLine: w += "\\uldashdd"; break;
    case QTextCharFormat::WaveUnderline: w += "\\ulwave"; break;
    // Any other underline style is written as a single underline.
    default: w += "\\ul"; break;
    }
    if (s.strike)
        w += "\\strike";
    if (s.vertical == QTextCharFormat::AlignSuperScript)
        w += "\\super";
    else if (s.vertical == QTextCharFormat::AlignSubScript)
        w += "\\sub";
    if (const int c = colorIndex(s.color))
        w += "\\cf" + QByteArray::number(c);
    if (const int c = colorIndex(s.background))
        w += "\\highlight" + QByteArray::number(c);
    // The trailing space delimits the last word, so text that follows cannot run into it.
    return w + ' ';
}

QByteArray Writer::paragraphWords(const QTextBlockFormat &f) const
{
    QByteArray w = "\\pard";
    const Qt::Alignment a = f.alignment() & Qt::AlignHorizontal_Mask;
    // Left alignment needs no word, because \pard already resets to left.
    if (a & Qt::AlignJustify)
        w += "\\qj";
    else if (a & Qt::AlignHCenter)
        w += "\\qc";
    else if (a & (Qt::AlignRight | Qt::AlignTrailing))
        w += "\\qr";
    auto twips = [](qreal pixels) { return std::clamp(qRound(pixels * TwipsPerPixel), -31680, 31680); };
    // Qt's indent level is added to the left margin. For example, a 10-pixel margin with indent 1
    // and an indentWidth of 40 gives \li750.
    if (const int li = twips(f.leftMargin() + f.indent() * m_doc.indentWidth()))
        w += "\\li" + QByteArray::number(li);
    if (const int ri = twips(f.rightMargin()))
        w += "\\ri" + QByteArray::number(ri);
    if (const int fi = twips(f.textIndent()))
        w += "\\fi" + QByteArray::number(fi);
    if (const int sb = twips(f.topMargin()))
        w += "\\sb" + QByteArray::number(sb);
    if (const int sa = twips(f.bottomMargin()))
        w += "\\sa" + QByteArray::number(sa);
    switch (f.lineHeightType()) {
    case QTextBlockFormat::ProportionalHeight:
        if (f.lineHeight() > 0)
            w += "\\sl" + QByteArray::number(qRound(f.lineHeight() * 2.4)) + "\\slmult1";
        break;
    case QTextBlockFormat::MinimumHeight:
        if (twips(f.lineHeight()) > 0)
            w += "\\sl" + QByteArray::number(twips(f.lineHeight())) + "\\slmult0";
        break;
    case QTextBlockFormat::FixedHeight:
        if (twips(f.lineHeight()) > 0)
            w += "\\sl-" + QByteArray::number(twips(f.lineHeight())) + "\\slmult0";
        break;
    default: break;
    }
    return w + ' ';
}

QByteArray Writer::run()
{
    fontIndex(m_base.family()); // \deff0
    QByteArray body;
    QByteArray current;
    for (QTextBlock block = m_doc.begin(); block.isValid(); block = block.next()) {
        body += paragraphWords(block.blockFormat());
        bool empty = true;
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            // Fragments without text add nothing and change no style.
            if (!fragment.isValid() || fragment.text().isEmpty())
                continue;
            // Character formatting carries over paragraph marks, so only changes are written.
            const QByteArray words = styleWords(styleOf(fragment.charFormat(), m_base));
            if (words != current) {
                body += words;
                current = words;
            }
            empty = false;
            appendText(body, fragment.text());
        }
        if (empty) {
            // An empty paragraph keeps its own character format (its height depends on it).
            const QByteArray words = styleWords(styleOf(block.charFormat(), m_base));
            if (words != current) {
                body += words;
                current = words;
            }
        }
        // Every block ends with \par, including the last one; the reader opens no paragraph after
        // the final mark, so the paragraph count is kept.
        body += "\\par\n";
    }

    // The header is assembled last, because the font and colour tables are complete only once the
    // body has been written.
    QByteArray out = "{\\rtf1\\ansi\\ansicpg1250\\deff0\\deflang1045\\uc1{\\fonttbl";
    for (int i = 0; i < m_fonts.size(); ++i) {
        // Every entry carries the same \fcharset, which the reader's codePageOf uses when it
        // decodes names and text in that font.
        out += "{\\f" + QByteArray::number(i) + "\\fnil\\fcharset238 ";
        QString name = m_fonts[i];
        // A ';' inside a family name would end the name early in the font table.
        name.remove(QLatin1Char(';'));
        appendText(out, name);
        out += ";}";
    }
    // The leading ';' is entry 0, the automatic colour, which is why colorIndex counts from 1.
    out += "}\n{\\colortbl ;";
    for (const QRgb rgb : m_colors)
        out += "\\red" + QByteArray::number(qRed(rgb)) + "\\green" + QByteArray::number(qGreen(rgb)) + "\\blue" +
               QByteArray::number(qBlue(rgb)) + ';';
    // The generator group is marked with \*, so the reader sends it nowhere.
    out += "}\n{\\*\\generator Drivana;}\\viewkind4\n";
    return out + body + "}\n";
}

} // namespace

QByteArray write(const QTextDocument &doc)
{
    return Writer(doc).run();
}

} // namespace rtf
