/*
 * Converts between Unicode and the bytes of code pages 852 and 1250. Bytes below 0x80 pass
 * unchanged; higher bytes are looked up in the 852 table here or through the rich-text reader's
 * windows-1250 functions. decode gives a QString and decodeToUtf8 appends UTF-8 from per-code-page
 * tables built once, both writing U+FFFD for a byte without a character and listing that byte when
 * asked. encode goes back to bytes and fails on the first character the code page lacks.
 */
#include "platform/paradox/CodePages.h"

#include "platform/rtf/CodePages.h"

namespace {

// Bytes 0x80-0xFF of code page 852 (DOS Central European); windows-1250 is the rich-text reader's.
const char16_t kCp852[128] = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x016F, 0x0107, 0x00E7, 0x0142, 0x00EB, 0x0150, 0x0151, 0x00EE,
    0x0179, 0x00C4, 0x0106, 0x00C9, 0x0139, 0x013A, 0x00F4, 0x00F6, 0x013D, 0x013E, 0x015A, 0x015B, 0x00D6,
    0x00DC, 0x0164, 0x0165, 0x0141, 0x00D7, 0x010D, 0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x0104, 0x0105, 0x017D,
    0x017E, 0x0118, 0x0119, 0x00AC, 0x017A, 0x010C, 0x015F, 0x00AB, 0x00BB, 0x2591, 0x2592, 0x2593, 0x2502,
    0x2524, 0x00C1, 0x00C2, 0x011A, 0x015E, 0x2563, 0x2551, 0x2557, 0x255D, 0x017B, 0x017C, 0x2510, 0x2514,
    0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x0102, 0x0103, 0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550,
    0x256C, 0x00A4, 0x0111, 0x0110, 0x010E, 0x00CB, 0x010F, 0x0147, 0x00CD, 0x00CE, 0x011B, 0x2518, 0x250C,
    0x2588, 0x2584, 0x0162, 0x016E, 0x2580, 0x00D3, 0x00DF, 0x00D4, 0x0143, 0x0144, 0x0148, 0x0160, 0x0161,
    0x0154, 0x00DA, 0x0155, 0x0170, 0x00FD, 0x00DD, 0x0163, 0x00B4, 0x00AD, 0x02DD, 0x02DB, 0x02C7, 0x02D8,
    0x00A7, 0x00F7, 0x00B8, 0x00B0, 0x00A8, 0x02D9, 0x0171, 0x0158, 0x0159, 0x25A0, 0x00A0,
};

// The character of a byte; 0 where the code page has none.
char16_t character(uchar byte, int codePage)
{
    if (byte < 0x80)
        return byte;
    if (codePage == 852)
        return kCp852[byte - 0x80];
    // Any other code page, and a windows-1250 byte the reader cannot map, yields 0, so every high
    // byte of an unknown code page counts as unconverted.
    const char16_t c = codePage == 1250 ? rtf::fromCp1250(byte) : 0xFFFD;
    return c == 0xFFFD ? 0 : c;
}

int byteOf(char16_t ch, int codePage)
{
    if (ch < 0x80)
        return ch;
    if (codePage == 1250)
        return rtf::toCp1250(ch);
    // A linear search of the 128 entries, run only for code page 852; any page other than 852 and
    // 1250 returns -1 for every character from 0x80.
    for (int i = 0; codePage == 852 && i < 128; ++i)
        if (kCp852[i] == ch)
            return 0x80 + i;
    return -1;
}

// Bytes 0x80-0xFF of one code page as UTF-8: up to three bytes each; none where it has no character.
struct Utf8Table {
    char bytes[128][3];
    quint8 length[128];

    explicit Utf8Table(int codePage)
    {
        for (int i = 0; i < 128; ++i) {
            const char16_t c = character(uchar(0x80 + i), codePage);
            length[i] = 0;
            if (c == 0)
                continue;
            // Below 0x800 two bytes suffice, e.g. 0x100 gives C4 80; from there on three, e.g.
            // 0x20AC gives E2 82 AC.
            if (c < 0x800) {
                bytes[i][0] = char(0xC0 | (c >> 6));
                bytes[i][1] = char(0x80 | (c & 0x3F));
                length[i] = 2;
            } else {
                bytes[i][0] = char(0xE0 | (c >> 12));
                bytes[i][1] = char(0x80 | ((c >> 6) & 0x3F));
                bytes[i][2] = char(0x80 | (c & 0x3F));
                length[i] = 3;
            }
        }
    }
};

} // namespace

namespace paradox {

void decodeToUtf8(QByteArrayView bytes, int codePage, QByteArray *out, QVector<uchar> *unconverted)
{
    // Each table is built once, on the first call, and kept for the life of the process.
    static const Utf8Table cp852(852);
    static const Utf8Table cp1250(1250);
    static const Utf8Table none(0);
    const Utf8Table &table = codePage == 852 ? cp852 : codePage == 1250 ? cp1250 : none;
    const char *p = bytes.data();
    const char *end = p + bytes.size();
    while (p < end) {
        // Plain ASCII runs are copied whole.
        const char *run = p;
        while (p < end && uchar(*p) < 0x80)
            ++p;
        if (p > run)
            out->append(run, p - run);
        if (p == end)
            break;
        const int i = uchar(*p) - 0x80;
        if (table.length[i] > 0) {
            out->append(table.bytes[i], table.length[i]);
        } else {
            out->append("\xEF\xBF\xBD", 3); // U+FFFD
            // The byte is listed once per occurrence when the caller asks; out is appended to,
            // never cleared.
            if (unconverted)
                unconverted->append(uchar(*p));
        }
        ++p;
    }
}

bool isPolishCodePage(int codePage)
{
    return codePage == 852 || codePage == 1250;
}

QString decode(const QByteArray &bytes, int codePage, QVector<uchar> *unconverted)
{
    QString out;
    out.reserve(bytes.size());
    for (const char c : bytes) {
        const auto b = uchar(c);
        const char16_t u = character(b, codePage);
        // Byte 0 maps to character 0, so only a non-zero byte that yields 0 is unconverted.
        if (u == 0 && b != 0) {
            out.append(QChar::ReplacementCharacter);
            if (unconverted)
                unconverted->append(b);
        } else {
            out.append(QChar(u));
        }
    }
    return out;
}

bool encode(const QString &text, int codePage, QByteArray *out)
{
    // On failure out holds the bytes of the characters before the failing one.
    out->clear();
    out->reserve(text.size());
    for (const QChar ch : text) {
        const int b = byteOf(ch.unicode(), codePage);
        if (b < 0)
            return false;
        out->append(char(b));
    }
    return true;
}

} // namespace paradox
