/*
 * Parses RTF bytes into a QTextDocument. run() walks the bytes with a stack of group states: a '{'
 * pushes a copy of the top state and a '}' pops it. Control words, symbols and text bytes go to
 * handlers that change the top state, the font table or the colour table. Text bytes gather in
 * m_bytes and are decoded in the run font's code page. A run that keeps one character format goes
 * to the cursor through flushRun. A paragraph mark only flags the next paragraph as pending, so
 * the final mark never opens an empty paragraph.
 */
#include "platform/rtf/CodePages.h"
#include "platform/rtf/Rtf.h"

#include <QHash>
#include <QTextBlockFormat>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>
#include <climits>
#include <string_view>
#include <unordered_map>
#include <vector>

// A single pass over the bytes with a stack of group states: every byte is looked at once, so
// reading takes time in proportion to the file whatever its content.
namespace rtf {

namespace {

constexpr int MaxDepth = 1000;    // deeper groups are skipped whole
constexpr int MaxWordLength = 32; // longer control words are read but not recognised
// A digit that would push the value past this limit caps it here, so a long digit string cannot
// overflow qint64. For example, \fs99999999999 is read as 2,000,000,000, and each use then clamps
// it further.
constexpr qint64 ParameterLimit = 2'000'000'000;
// Indents and spacing are clamped to ±31680 twips, which is 2112 pixels at 15 twips per pixel.
constexpr int MaxTwips = 31680;              // 22 inches: nothing sensible is wider
constexpr double PixelsPerTwip = 1.0 / 15.0; // document units are pixels at 96 dpi

// Tells where the bytes of the current group go: into document text, into font names, into colour
// entries, or nowhere. Control words set it, and nested groups inherit it through the state copy.
enum class Destination { Text, Skip, FontTable, ColorTable };

// Character properties of one group. The whole struct is compared to decide when a new run with a
// new format must begin.
struct CharProps {
    int font = -1;      // -1: the document's default font
    int halfPoints = 0; // 0: the file gave no size; the document's default font decides
    bool bold = false;
    bool italic = false;
    bool strike = false;
    // Hidden text (\v) is dropped, not stored with a hidden format.
    bool hidden = false;
    QTextCharFormat::UnderlineStyle underline = QTextCharFormat::NoUnderline;
    QTextCharFormat::VerticalAlignment vertical = QTextCharFormat::AlignNormal;
    int color = 0; // 0: automatic
    // An index into the colour table, where 0 means none, as for color.
    int background = 0;
    bool operator==(const CharProps &) const = default;
};

// Paragraph properties in twips, as the file gives them. blockFormat converts them to pixels.
struct ParaProps {
    Qt::Alignment alignment = Qt::AlignLeft;
    int left = 0;
    int right = 0;
    int first = 0;
    int before = 0;
    int after = 0;
    // The \sl value. A positive value is an at-least height, or 240ths of a line when lineMultiple
    // is set. A negative value is an exact height.
    int lineSpacing = 0;
    bool lineMultiple = false;
};

// One State exists for each open group. Because a group starts as a copy of the enclosing state,
// settings made inside a group end with it.
struct State {
    Destination destination = Destination::Text;
    CharProps chars;
    ParaProps para;
    int unicodeSkip = 1;
};

// A font-table entry. The name arrives as bytes in pendingName and is decoded in the font's code
// page. Once named is set, further name bytes for this entry are ignored.
struct Font {
    QString name;
    QByteArray pendingName;
    // -1 means the file gave no \fcharset for this font.
    int charset = -1;
    int codePage = 0;
    bool named = false;
};

// The recognised control words. Several RTF spellings can map to one Word; for example, \par,
// \page and \sect all end a paragraph.
enum class Word {
    Unknown,
    // destinations
    FontTable,
    ColorTable,
    SkipDestination,
    // document
    Ansi,
    Mac,
    Pc,
    Pca,
    AnsiCodePage,
    DefaultFont,
    UnicodeSkip,
    Unicode,
    Binary,
    Charset,
    FontCodePage,
    Red,
    Green,
    Blue,
    // characters
    Plain,
    Bold,
    Italic,
    Underline,
    UnderlineDotted,
    UnderlineDash,
    UnderlineDashDot,
    UnderlineDashDotDot,
    UnderlineWave,
    UnderlineNone,
    Strike,
    Hidden,
    FontNumber,
    FontSize,
    Color,
    Background,
    Super,
    Sub,
    NoSuperSub,
    // paragraphs
    ParagraphDefault,
    AlignLeft,
    AlignCenter,
    AlignRight,
    AlignJustify,
    LeftIndent,
    RightIndent,
    FirstIndent,
    SpaceBefore,
    SpaceAfter,
    LineSpacing,
    LineMultiple,
    // text
    Paragraph,
    Line,
    Tab,
    Cell,
    Row,
    EmDash,
    EnDash,
    Bullet,
    LeftQuote,
    RightQuote,
    LeftDoubleQuote,
    RightDoubleQuote,
    EmSpace,
    EnSpace,
    QuarterEmSpace,
    ZeroWidthJoiner,
    ZeroWidthNonJoiner,
};

// The table is built once, on first use. Its keys are string_views into string literals, which
// live for the whole program.
const std::unordered_map<std::string_view, Word> &words()
{
    static const std::unordered_map<std::string_view, Word> table = [] {
        std::unordered_map<std::string_view, Word> t = {
            {"fonttbl", Word::FontTable},
            {"colortbl", Word::ColorTable},
            {"ansi", Word::Ansi},
            {"mac", Word::Mac},
            {"pc", Word::Pc},
            {"pca", Word::Pca},
            {"ansicpg", Word::AnsiCodePage},
            {"deff", Word::DefaultFont},
            {"uc", Word::UnicodeSkip},
            {"u", Word::Unicode},
            {"bin", Word::Binary},
            {"fcharset", Word::Charset},
            {"cpg", Word::FontCodePage},
            {"red", Word::Red},
            {"green", Word::Green},
            {"blue", Word::Blue},
            {"plain", Word::Plain},
            {"b", Word::Bold},
            {"i", Word::Italic},
            {"ul", Word::Underline},
            {"ulw", Word::Underline},
            {"uldb", Word::Underline},
            {"ulth", Word::Underline},
            {"uld", Word::UnderlineDotted},
            {"ulthd", Word::UnderlineDotted},
            {"uldash", Word::UnderlineDash},
            {"ulthdash", Word::UnderlineDash},
            {"ulldash", Word::UnderlineDash},
            {"ulthldash", Word::UnderlineDash},
            {"uldashd", Word::UnderlineDashDot},
            {"ulthdashd", Word::UnderlineDashDot},
            {"uldashdd", Word::UnderlineDashDotDot},
            {"ulthdashdd", Word::UnderlineDashDotDot},
            {"ulwave", Word::UnderlineWave},
            {"ulhwave", Word::UnderlineWave},
            {"ululdbwave", Word::UnderlineWave},
            {"ulnone", Word::UnderlineNone},
            {"strike", Word::Strike},
            {"striked", Word::Strike},
            {"v", Word::Hidden},
            {"f", Word::FontNumber},
            {"fs", Word::FontSize},
            {"cf", Word::Color},
            {"cb", Word::Background},
            {"highlight", Word::Background},
            {"super", Word::Super},
            {"sub", Word::Sub},
            {"nosupersub", Word::NoSuperSub},
            {"pard", Word::ParagraphDefault},
            {"ql", Word::AlignLeft},
            {"qc", Word::AlignCenter},
            {"qr", Word::AlignRight},
            {"qj", Word::AlignJustify},
            {"qd", Word::AlignJustify},
            {"li", Word::LeftIndent},
            {"lin", Word::LeftIndent},
            {"ri", Word::RightIndent},
            {"rin", Word::RightIndent},
            {"fi", Word::FirstIndent},
            {"sb", Word::SpaceBefore},
            {"sa", Word::SpaceAfter},
            {"sl", Word::LineSpacing},
            {"slmult", Word::LineMultiple},
            {"par", Word::Paragraph},
            {"page", Word::Paragraph},
            {"sect", Word::Paragraph},
            {"line", Word::Line},
            {"tab", Word::Tab},
            {"cell", Word::Cell},
            {"nestcell", Word::Cell},
            {"row", Word::Row},
            {"nestrow", Word::Row},
            {"emdash", Word::EmDash},
            {"endash", Word::EnDash},
            {"bullet", Word::Bullet},
            {"lquote", Word::LeftQuote},
            {"rquote", Word::RightQuote},
            {"ldblquote", Word::LeftDoubleQuote},
            {"rdblquote", Word::RightDoubleQuote},
            {"emspace", Word::EmSpace},
            {"enspace", Word::EnSpace},
            {"qmspace", Word::QuarterEmSpace},
            {"zwj", Word::ZeroWidthJoiner},
            {"zwnj", Word::ZeroWidthNonJoiner},
        };
        // Groups whose content is never document text: metadata, pictures, objects, page
        // furniture, notes, list and style definitions, field instructions.
        for (const char *skipped : {"stylesheet",   "info",
                                    "pict",         "object",
                                    "objdata",      "header",
                                    "headerl",      "headerr",
                                    "headerf",      "footer",
                                    "footerl",      "footerr",
                                    "footerf",      "footnote",
                                    "annotation",   "atnauthor",
                                    "atnid",        "atndate",
                                    "atnref",       "fldinst",
                                    "xe",           "tc",
                                    "txe",          "rxe",
                                    "listtable",    "listoverridetable",
                                    "revtbl",       "rsidtbl",
                                    "generator",    "filetbl",
                                    "themedata",    "colorschememapping",
                                    "datastore",    "latentstyles",
                                    "pgdsctbl",     "nonshppict",
                                    "shp",          "shpinst",
                                    "private",      "xmlnstbl",
                                    "pn",           "ftnsep",
                                    "ftnsepc",      "ftncn",
                                    "aftnsep",      "aftnsepc",
                                    "aftncn",       "bkmkstart",
                                    "bkmkend",      "template",
                                    "userprops",    "docvar",
                                    "nonesttables", "mmathPr",
                                    "fchars",       "lchars"})
            t.emplace(skipped, Word::SkipDestination);
        return t;
    }();
    return table;
}

// Control words are ASCII whatever the C library's locale says of other bytes.
bool isLetter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// Characters the document would take for structure (paragraph and frame marks, objects) or that
// have no text to show: they never come in from a file.
bool isDroppedCharacter(char16_t u)
{
    // Tab is the only control character kept.
    return (u < 0x20 && u != '\t') || u == 0xFFFC || u == 0xFDD0 || u == 0xFDD1;
}

// A font name as text could hold it in the font table: no control or layout characters, no
// surrounding blanks. Applied wherever a name is used, also to one that is still being read.
QString cleanFontName(QString name)
{
    // Tabs and the two separators are removed as well, even though text keeps tabs, because a font
    // name holds none of them.
    name.removeIf([](QChar ch) {
        const char16_t u = ch.unicode();
        return isDroppedCharacter(u) || u == '\t' || u == QChar::LineSeparator || u == QChar::ParagraphSeparator;
    });
    return name.trimmed();
}

// Narrows a 64-bit parameter into [low, high]. For example, clampInt(-5, 0, 255) is 0.
int clampInt(qint64 value, int low, int high)
{
    return int(std::clamp<qint64>(value, low, high));
}

// Holds all parse state for one document. run() starts from the state the constructor builds and
// leaves that state used up, so one Reader reads one document.
class Reader {
public:
    // m_data is held by reference, so the array must outlive the Reader. start is the offset of
    // "{\rtf" after any BOM and leading whitespace.
    Reader(const QByteArray &data, qsizetype start, QTextDocument &doc) : m_data(data), m_pos(start), m_cursor(&doc) {}
    void run();

private:
    State &state() { return m_stack.back(); }
    void controlWord(std::string_view word, bool hasParam, qint64 param);
    void controlSymbol(char c);
    void byte(unsigned char b);
    void character(const QString &text);
    void beginText();
    void flushRun();
    void paragraphBreak();
    void finishFontName();
    int codePageOf(int font) const;
    QTextCharFormat charFormat(const CharProps &props) const;
    QTextBlockFormat blockFormat(const ParaProps &props) const;
    bool consumeFallback();

    const QByteArray &m_data;
    qsizetype m_pos = 0;
    QTextCursor m_cursor;
    std::vector<State> m_stack;
    int m_skippedDepth = 0; // open groups beyond MaxDepth
    int m_fallbackLeft = 0; // characters after \uN still to skip
    int m_codePage = 1250;  // a Polish office's files without \ansicpg are in 1250
    int m_defaultFont = 0;
    // Keyed by the \fN number, not by position in the table.
    QHash<int, Font> m_fonts;
    // The font-table entry being read. It is -1 before the first \f in the table, and bytes that
    // arrive then are ignored.
    int m_currentFont = -1;
    // The colour table in file order. Index 0 is the entry before the first ';', normally the
    // automatic colour.
    std::vector<QColor> m_colors;
    // The components of the colour entry being read. They are reset after each ';'.
    int m_red = 0, m_green = 0, m_blue = 0;
    // An entry without \red, \green or \blue becomes an invalid QColor, which charFormat treats as
    // automatic.
    bool m_colorGiven = false;

    // Output in progress: text of one format waits in m_run (its code-page bytes in m_bytes).
    CodePageDecoder m_decoder;
    QString m_run;
    QByteArray m_bytes;
    // The properties of the text waiting in m_run and m_bytes. Pending bytes are decoded in the
    // code page of this font.
    CharProps m_runProps;
    bool m_started = false;      // the first paragraph has content
    bool m_blockPending = false; // a paragraph ended; the next one starts with the next content
    int m_pendingCells = 0;      // table cells ended; their separators wait for the next text
    // The paragraph properties in force at the latest text. At the end they go to a last paragraph
    // that no \par closed.
    ParaProps m_lastPara;
};

void Reader::run()
{
    // One edit block: the document's layout hears of the new content once, not after every run.
    m_cursor.beginEditBlock();
    // Room for 64 levels. Deeper files grow the vector, up to MaxDepth.
    m_stack.reserve(64);
    // The bottom state lies outside every group. The document's own '{' pushes the second state,
    // so a stack of size 2 means "inside the outermost group".
    m_stack.push_back(State());
    const qsizetype n = m_data.size();
    const char *d = m_data.constData();
    while (m_pos < n) {
        const char c = d[m_pos];
        // Inside groups deeper than MaxDepth only braces are counted. The skip therefore ends at
        // the brace that closes the first skipped group, whatever is nested in it.
        if (m_skippedDepth > 0) {
            if (c == '{')
                ++m_skippedDepth;
            else if (c == '}')
                --m_skippedDepth;
            else if (c == '\\')
                ++m_pos; // an escaped brace does not count
            ++m_pos;
            continue;
        }
        if (c == '{') {
            ++m_pos;
            m_fallbackLeft = 0;
            // The group that would reach MaxDepth is not pushed. It is skipped whole, together
            // with everything nested in it.
            if (int(m_stack.size()) >= MaxDepth)
                m_skippedDepth = 1;
            else
                m_stack.push_back(m_stack.back());
        } else if (c == '}') {
            ++m_pos;
            m_fallbackLeft = 0;
            // A font entry ends at its closing brace even without a ';'. The check uses the state
            // before the pop, while it still has the FontTable destination.
            if (state().destination == Destination::FontTable)
                finishFontName();
            // The closing brace of the outermost group ends the document; anything after it is not ours.
            if (m_stack.size() <= 2) {
                if (m_stack.size() == 2)
                    break;
                continue;
            }
            // The pop brings back the enclosing group's properties and destination.
            m_stack.pop_back();
        } else if (c == '\\') {
            ++m_pos;
            // A backslash that is the last byte of the data is dropped.
            if (m_pos >= n)
                break;
            const char next = d[m_pos];
            if (isLetter(next)) {
                const qsizetype start = m_pos;
                while (m_pos < n && isLetter(d[m_pos]))
                    ++m_pos;
                const qsizetype length = m_pos - start;
                bool hasParam = false;
                bool negative = false;
                qint64 param = 0;
                // A '-' counts only when a digit follows. So \li-5 is -5, while \li- has no
                // parameter and its '-' is read next as a text byte.
                if (m_pos + 1 < n && d[m_pos] == '-' && isDigit(d[m_pos + 1])) {
                    negative = true;
                    ++m_pos;
                }
                while (m_pos < n && isDigit(d[m_pos])) {
                    hasParam = true;
                    param = std::min(param * 10 + (d[m_pos] - '0'), ParameterLimit);
                    ++m_pos;
                }
                if (negative)
                    param = -param;
                // One space after a control word is its delimiter and is consumed. Any further
                // space is text.
                if (m_pos < n && d[m_pos] == ' ')
                    ++m_pos;
                // A word longer than MaxWordLength becomes an empty view, which matches no entry
                // in words(), so it is ignored along with its parameter.
                const std::string_view word(d + start, size_t(length > MaxWordLength ? 0 : length));
                // \bin is handled before the fallback check, because its bytes must never be
                // parsed. The count is clamped to what remains: \bin500 with 100 bytes left moves
                // to the end, and a negative or missing parameter skips nothing.
                if (word == "bin") {
                    // Raw bytes follow; never text, whatever the destination.
                    m_pos += std::clamp<qint64>(param, 0, n - m_pos);
                } else if (!consumeFallback()) {
                    controlWord(word, hasParam, param);
                }
            } else if (next == '\'') {
                ++m_pos;
                auto hex = [](char h) {
                    if (h >= '0' && h <= '9')
                        return h - '0';
                    if (h >= 'a' && h <= 'f')
                        return h - 'a' + 10;
                    if (h >= 'A' && h <= 'F')
                        return h - 'A' + 10;
                    return -1;
                };
                // Each digit is read only when it lies inside the data, so a file that ends after
                // \' or \'4 is never read past its end.
                const int high = m_pos < n ? hex(d[m_pos]) : -1;
                const int low = m_pos + 1 < n ? hex(d[m_pos + 1]) : -1;
                if (high >= 0 && low >= 0) {
                    m_pos += 2;
                    if (!consumeFallback())
                        byte(static_cast<unsigned char>(high * 16 + low));
                } else if (high >= 0) {
                    ++m_pos; // half an escape, as at the end of a cut-off file
                }
                // A malformed escape is dropped; what follows it is read as usual.
            } else {
                ++m_pos;
                // \* marks the rest of the group as going nowhere, unless a later destination word
                // such as \fonttbl sets another destination. It is applied even while a fallback
                // is pending.
                if (next == '*')
                    state().destination = Destination::Skip;
                else if (!consumeFallback())
                    controlSymbol(next);
            }
        } else {
            ++m_pos;
            // Raw line breaks are only layout of the file. They are neither text nor fallback
            // items; an escaped line break is a different case, handled by controlSymbol.
            if (c == '\r' || c == '\n')
                continue;
            if (!consumeFallback())
                byte(static_cast<unsigned char>(c));
        }
    }

    // End of data (or of the outermost group): what was read stays.
    if (state().destination == Destination::FontTable)
        finishFontName();
    // Text still waiting in the last run goes into the document.
    flushRun();
    // The mark that ended the last paragraph opens no new one.
    if (m_started && !m_blockPending)
        m_cursor.setBlockFormat(blockFormat(m_lastPara));
    // Closes the single edit block opened at the start, so the layout sees all the new content at
    // once.
    m_cursor.endEditBlock();
}

bool Reader::consumeFallback()
{
    if (m_fallbackLeft <= 0)
        return false;
    --m_fallbackLeft;
    return true;
}

// Picks the code page in this order: the font's \cpg, then the code page that codePageOfCharset
// gives for its \fcharset when that is nonzero, then the document's code page. A font number
// missing from the table falls straight through to m_codePage.
int Reader::codePageOf(int font) const
{
    const auto it = m_fonts.constFind(font < 0 ? m_defaultFont : font);
    if (it != m_fonts.cend()) {
        if (it->codePage > 0)
            return it->codePage;
        if (const int cp = codePageOfCharset(it->charset))
            return cp;
    }
    return m_codePage;
}

// Decodes the name bytes still pending and freezes the name. A second call for a font that is
// already named does nothing, so a ';' and the closing brace of the same entry do not conflict.
void Reader::finishFontName()
{
    if (m_currentFont < 0)
        return;
    Font &font = m_fonts[m_currentFont];
    if (font.named)
        return;
    // The font's own \fcharset or \cpg, read before its name, decides the code page of the name.
    font.name += m_decoder.decode(font.pendingName, codePageOf(m_currentFont));
    font.pendingName.clear();
    font.name = cleanFontName(font.name);
    font.named = true;
}

// Routes one code-page byte according to the top state's destination.
void Reader::byte(unsigned char b)
{
    switch (state().destination) {
    case Destination::Text:
        // Hidden text and control bytes other than tab are dropped before they can open a
        // paragraph.
        if (state().chars.hidden || (b < 0x20 && b != '\t'))
            return;
        // beginText runs first, so a format change flushes the earlier bytes under their own
        // format before this byte joins the new run.
        beginText();
        m_bytes.append(char(b));
        break;
    case Destination::FontTable:
        // Bytes after a font's ';', or before any \f in the table, belong to no name.
        if (m_currentFont < 0 || m_fonts[m_currentFont].named)
            return;
        if (b == ';')
            finishFontName();
        else if (b >= 0x20)
            m_fonts[m_currentFont].pendingName.append(char(b));
        break;
    case Destination::ColorTable:
        // Each ';' closes one entry. So in "{\colortbl ;\red255\green0\blue0;}" entry 0 is
        // automatic and the red entry is index 1.
        if (b == ';') {
            m_colors.push_back(m_colorGiven ? QColor(m_red, m_green, m_blue) : QColor());
            m_red = m_green = m_blue = 0;
            m_colorGiven = false;
        }
        break;
    case Destination::Skip: break;
    }
}

void Reader::character(const QString &text)
{
    switch (state().destination) {
    case Destination::Text:
        if (state().chars.hidden)
            return;
        beginText();
        if (!m_bytes.isEmpty()) {
            m_run += m_decoder.decode(m_bytes, codePageOf(m_runProps.font));
            m_bytes.clear();
        }
        m_run += text;
        break;
    case Destination::FontTable:
        if (m_currentFont >= 0 && !m_fonts[m_currentFont].named) {
            Font &font = m_fonts[m_currentFont];
            // The pending bytes of the name are decoded before the Unicode text is appended, which
            // keeps the name in file order.
            font.name += m_decoder.decode(font.pendingName, codePageOf(m_currentFont)) + text;
            font.pendingName.clear();
        }
        break;
    default: break;
    }
}

// Called before any text goes out: opens the paragraph and starts a new run when the format changed.
void Reader::beginText()
{
    // A pending paragraph opens only here, when content follows. An empty paragraph between two
    // marks is still created, because paragraphBreak calls beginText, but the final mark adds
    // none.
    if (m_blockPending) {
        flushRun();
        // The block starts with a default block format. paragraphBreak, or the end of run(), sets
        // its real format once its properties are final.
        m_cursor.insertBlock(QTextBlockFormat(), charFormat(state().chars));
        m_blockPending = false;
    } else if (!m_started) {
        // A cleared document already has one block, so the first paragraph only takes the
        // character format of its first text.
        m_cursor.setBlockCharFormat(charFormat(state().chars));
    }
    m_started = true;
    m_lastPara = state().para;
    // A change of any character property starts a new run.
    if (!(state().chars == m_runProps)) {
        flushRun();
        m_runProps = state().chars;
    }
    // The tabs of ended cells go out after the run switch, in the current format; for example,
    // three \cell words followed by text give three tabs before it. m_pendingCells is zeroed
    // before character() re-enters beginText, so that call adds no more tabs.
    if (m_pendingCells > 0) {
        const int cells = m_pendingCells;
        m_pendingCells = 0;
        character(QString(cells, QLatin1Char('\t')));
    }
}

// Decodes any pending bytes, removes the characters no file may bring in, and inserts the run.
// Paragraph separators become line separators, so inserted text cannot split a block.
void Reader::flushRun()
{
    if (!m_bytes.isEmpty()) {
        m_run += m_decoder.decode(m_bytes, codePageOf(m_runProps.font));
        m_bytes.clear();
    }
    if (!m_run.isEmpty()) {
        m_run.removeIf([](QChar c) { return isDroppedCharacter(c.unicode()); });
        m_run.replace(QChar::ParagraphSeparator, QChar::LineSeparator);
        m_cursor.insertText(m_run, charFormat(m_runProps));
        m_run.clear();
    }
}

// Ends a paragraph only in text. beginText makes sure the paragraph exists, even when it is empty.
// Its format is then taken from the properties in force at the mark.
void Reader::paragraphBreak()
{
    if (state().destination != Destination::Text)
        return;
    // Cells of a row still waiting for text are dropped, so the last cell of a row adds no
    // trailing tab.
    m_pendingCells = 0;
    beginText();
    flushRun();
    m_cursor.setBlockFormat(blockFormat(state().para));
    m_blockPending = true;
}

// Weight, italic, underline, strike and vertical alignment are always set, so a run never takes
// them from a neighbour. Family and size stay unset when the file gives none, or when the font's
// name cleans to nothing.
QTextCharFormat Reader::charFormat(const CharProps &props) const
{
    QTextCharFormat f;
    const auto font = m_fonts.constFind(props.font < 0 ? m_defaultFont : props.font);
    if (font != m_fonts.cend()) {
        const QString name = cleanFontName(font->name);
        if (!name.isEmpty())
            f.setFontFamilies(QStringList{name});
    }
    if (props.halfPoints > 0)
        f.setFontPointSize(props.halfPoints / 2.0);
    f.setFontWeight(props.bold ? QFont::Bold : QFont::Normal);
    f.setFontItalic(props.italic);
    f.setUnderlineStyle(props.underline);
    f.setFontStrikeOut(props.strike);
    f.setVerticalAlignment(props.vertical);
    // Index 0, an index past the table's end, or an invalid (automatic) entry leaves the colour
    // unset.
    if (props.color > 0 && props.color < int(m_colors.size()) && m_colors[props.color].isValid())
        f.setForeground(m_colors[props.color]);
    if (props.background > 0 && props.background < int(m_colors.size()) && m_colors[props.background].isValid())
        f.setBackground(m_colors[props.background]);
    return f;
}

// Converts twips to pixels at 1/15. For example, \li720 gives a 48-pixel left margin.
QTextBlockFormat Reader::blockFormat(const ParaProps &props) const
{
    QTextBlockFormat f;
    f.setAlignment(props.alignment);
    f.setLeftMargin(props.left * PixelsPerTwip);
    f.setRightMargin(props.right * PixelsPerTwip);
    f.setTextIndent(props.first * PixelsPerTwip);
    f.setTopMargin(props.before * PixelsPerTwip);
    f.setBottomMargin(props.after * PixelsPerTwip);
    // \sl360\slmult1 gives 360 * 100 / 240 = 150 percent proportional height.
    if (props.lineSpacing > 0 && props.lineMultiple)
        f.setLineHeight(props.lineSpacing * 100.0 / 240.0, QTextBlockFormat::ProportionalHeight);
    else if (props.lineSpacing > 0)
        f.setLineHeight(props.lineSpacing * PixelsPerTwip, QTextBlockFormat::MinimumHeight);
    else if (props.lineSpacing < 0)
        f.setLineHeight(-props.lineSpacing * PixelsPerTwip, QTextBlockFormat::FixedHeight);
    return f;
}

// Escaped braces and backslash go through byte() as literal text bytes. \~, \- and \_ give a
// no-break space, a soft hyphen and a non-breaking hyphen. An escaped line break ends a paragraph
// like \par.
void Reader::controlSymbol(char c)
{
    switch (c) {
    case '\\':
    case '{':
    case '}': byte(static_cast<unsigned char>(c)); break;
    case '~': character(QString(QChar(0x00A0))); break;
    case '-': character(QString(QChar(0x00AD))); break;
    case '_': character(QString(QChar(0x2011))); break;
    case '\r':
    case '\n': paragraphBreak(); break;
    default: break;
    }
}

// Looks the word up and applies it to the top state, the font table, the colour table or the
// document code page. Unknown words are ignored; run() has already consumed their parameter.
void Reader::controlWord(std::string_view word, bool hasParam, qint64 param)
{
    const auto found = words().find(word);
    if (found == words().end())
        return;
    State &s = state();
    CharProps &ch = s.chars;
    ParaProps &pa = s.para;
    // A missing parameter, or any nonzero one, turns a toggle on: \b and \b1 switch bold on, \b0
    // switches it off.
    const bool on = !hasParam || param != 0;
    const int twips = clampInt(param, -MaxTwips, MaxTwips);
    switch (found->second) {
    case Word::Unknown: break;
    case Word::FontTable:
        s.destination = Destination::FontTable;
        // No entry is current until the first \f inside the table.
        m_currentFont = -1;
        break;
    case Word::ColorTable:
        s.destination = Destination::ColorTable;
        // A second \colortbl replaces the first.
        m_colors.clear();
        break;
    case Word::SkipDestination: s.destination = Destination::Skip; break;
    case Word::Ansi: break;
    case Word::Mac: m_codePage = 10000; break;
    case Word::Pc: m_codePage = 437; break;
    case Word::Pca: m_codePage = 850; break;
    case Word::AnsiCodePage:
        // \ansicpg0, or \ansicpg without a parameter, keeps the current code page.
        if (hasParam && param > 0)
            m_codePage = clampInt(param, 1, 65535);
        break;
    // The font used by runs that have no \f, and by codePageOf for them.
    case Word::DefaultFont: m_defaultFont = clampInt(param, 0, INT_MAX); break;
    case Word::UnicodeSkip: s.unicodeSkip = clampInt(param, 0, 255); break;
    case Word::Unicode: {
        const qint64 code = param < 0 ? param + 65536 : param;
        if (hasParam)
            character(QString(QChar(code >= 0 && code <= 0xFFFF ? char16_t(code) : char16_t(0xFFFD))));
        m_fallbackLeft = s.unicodeSkip;
        break;
    }
    case Word::Binary: break;
    case Word::Charset:
        // \fcharset and \cpg count only inside the font table, after an \f.
        if (s.destination == Destination::FontTable && m_currentFont >= 0)
            m_fonts[m_currentFont].charset = clampInt(param, 0, 255);
        break;
    case Word::FontCodePage:
        if (s.destination == Destination::FontTable && m_currentFont >= 0)
            m_fonts[m_currentFont].codePage = clampInt(param, 0, 65535);
        break;
    case Word::Red:
        m_red = clampInt(param, 0, 255);
        m_colorGiven = true;
        break;
    case Word::Green:
        m_green = clampInt(param, 0, 255);
        m_colorGiven = true;
        break;
    case Word::Blue:
        m_blue = clampInt(param, 0, 255);
        m_colorGiven = true;
        break;
    // \plain brings back the defaults of RTF itself, whose size is 12 points.
    case Word::Plain:
        ch = CharProps();
        ch.halfPoints = 24;
        break;
    case Word::Bold: ch.bold = on; break;
    case Word::Italic: ch.italic = on; break;
    // All single, word, double and thick underlines come in as a plain single underline.
    case Word::Underline: ch.underline = on ? QTextCharFormat::SingleUnderline : QTextCharFormat::NoUnderline; break;
    case Word::UnderlineDotted: ch.underline = on ? QTextCharFormat::DotLine : QTextCharFormat::NoUnderline; break;
    case Word::UnderlineDash: ch.underline = on ? QTextCharFormat::DashUnderline : QTextCharFormat::NoUnderline; break;
    case Word::UnderlineDashDot: ch.underline = on ? QTextCharFormat::DashDotLine : QTextCharFormat::NoUnderline; break;
    case Word::UnderlineDashDotDot:
        ch.underline = on ? QTextCharFormat::DashDotDotLine : QTextCharFormat::NoUnderline;
        break;
    case Word::UnderlineWave: ch.underline = on ? QTextCharFormat::WaveUnderline : QTextCharFormat::NoUnderline; break;
    case Word::UnderlineNone: ch.underline = QTextCharFormat::NoUnderline; break;
    case Word::Strike: ch.strike = on; break;
    case Word::Hidden: ch.hidden = on; break;
    // Inside the font table, \fN first finishes the previous name and then starts a fresh entry,
    // replacing any earlier entry of the same number. Elsewhere it picks the run's font.
    case Word::FontNumber: {
        const int index = clampInt(param, 0, INT_MAX);
        if (s.destination == Destination::FontTable) {
            finishFontName();
            m_currentFont = index;
            m_fonts[index] = Font();
        } else {
            ch.font = index;
        }
        break;
    }
    // \fs0, or \fs without a parameter, goes back to the document's default size. Other sizes are
    // clamped to 1–1638 points.
    case Word::FontSize: ch.halfPoints = hasParam && param > 0 ? clampInt(param, 2, 3276) : 0; break;
    case Word::Color: ch.color = clampInt(param, 0, INT_MAX); break;
    case Word::Background: ch.background = clampInt(param, 0, INT_MAX); break;
    case Word::Super: ch.vertical = on ? QTextCharFormat::AlignSuperScript : QTextCharFormat::AlignNormal; break;
    case Word::Sub: ch.vertical = on ? QTextCharFormat::AlignSubScript : QTextCharFormat::AlignNormal; break;
    case Word::NoSuperSub: ch.vertical = QTextCharFormat::AlignNormal; break;
    // \pard resets only paragraph properties. Character properties carry on.
    case Word::ParagraphDefault: pa = ParaProps(); break;
    case Word::AlignLeft: pa.alignment = Qt::AlignLeft; break;
    case Word::AlignCenter: pa.alignment = Qt::AlignHCenter; break;
    case Word::AlignRight: pa.alignment = Qt::AlignRight; break;
    case Word::AlignJustify: pa.alignment = Qt::AlignJustify; break;
    case Word::LeftIndent: pa.left = twips; break;
    case Word::RightIndent: pa.right = twips; break;
    case Word::FirstIndent: pa.first = twips; break;
    // Negative spacing becomes 0; for example, \sb-100 gives no space.
    case Word::SpaceBefore: pa.before = std::max(0, twips); break;
    case Word::SpaceAfter: pa.after = std::max(0, twips); break;
    case Word::LineSpacing: pa.lineSpacing = twips; break;
    case Word::LineMultiple: pa.lineMultiple = on; break;
    case Word::Paragraph: paragraphBreak(); break;
    case Word::Line: character(QString(QChar::LineSeparator)); break;
    case Word::Tab: character(QStringLiteral("\t")); break;
    case Word::Cell:
        // Tables are kept as text: cells apart by tabs, rows as paragraphs.
        if (s.destination == Destination::Text) {
            flushRun();
            ++m_pendingCells;
        }
        break;
    // A row becomes one paragraph of tab-separated cells.
    case Word::Row: paragraphBreak(); break;
    case Word::EmDash: character(QString(QChar(0x2014))); break;
    case Word::EnDash: character(QString(QChar(0x2013))); break;
    case Word::Bullet: character(QString(QChar(0x2022))); break;
    case Word::LeftQuote: character(QString(QChar(0x2018))); break;
    case Word::RightQuote: character(QString(QChar(0x2019))); break;
    case Word::LeftDoubleQuote: character(QString(QChar(0x201C))); break;
    case Word::RightDoubleQuote: character(QString(QChar(0x201D))); break;
    case Word::EmSpace: character(QString(QChar(0x2003))); break;
    case Word::EnSpace: character(QString(QChar(0x2002))); break;
    case Word::QuarterEmSpace: character(QString(QChar(0x2005))); break;
    case Word::ZeroWidthJoiner: character(QString(QChar(0x200D))); break;
    case Word::ZeroWidthNonJoiner: character(QString(QChar(0x200C))); break;
    }
}

} // namespace

// Skips a UTF-8 byte order mark and leading whitespace, then requires "{\rtf". Anything else is
// refused before the document is touched.
bool read(const QByteArray &data, QTextDocument &doc, QString *error)
{
    qsizetype start = 0;
    if (data.startsWith("\xEF\xBB\xBF"))
        start = 3;
    while (start < data.size() &&
           (data[start] == ' ' || data[start] == '\t' || data[start] == '\r' || data[start] == '\n'))
        ++start;
    if (data.mid(start, 5) != "{\\rtf") {
        if (error)
            *error = data.trimmed().isEmpty() ? QStringLiteral("Plik jest pusty.")
                                              : QStringLiteral("Plik nie jest w formacie RTF.");
        return false;
    }
    // Loading is not an edit the user could undo; recording it would only cost memory.
    const bool undo = doc.isUndoRedoEnabled();
    doc.setUndoRedoEnabled(false);
    // The old content is cleared only after the signature check has passed.
    doc.clear();
    Reader(data, start, doc).run();
    // The caller's undo setting comes back as it was before the read.
    doc.setUndoRedoEnabled(undo);
    return true;
}

} // namespace rtf
