/*
 * Turns the bytes of rich-text code pages into Unicode text. Windows-1250 uses the built-in table
 * in both directions, and code page 0 is decoded with it as well. UTF-8 goes through Qt directly.
 * Any other code page is handled by a QStringDecoder that CodePageDecoder looks up by trying
 * several encoding names; it caches the result per code page and resets it before each use. When
 * the platform knows no such encoding, the bytes are read as Latin-1.
 */
#include "platform/rtf/CodePages.h"

#include <QList>
#include <QStringDecoder>

#include <array>

namespace rtf {

namespace {

// Bytes 0x80-0xFF of windows-1250.
constexpr std::array<char16_t, 128> cp1250High = {
    0x20AC, 0xFFFD, 0x201A, 0xFFFD, 0x201E, 0x2026, 0x2020, 0x2021, // 80
    0xFFFD, 0x2030, 0x0160, 0x2039, 0x015A, 0x0164, 0x017D, 0x0179, // 88
    0xFFFD, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, // 90
    0xFFFD, 0x2122, 0x0161, 0x203A, 0x015B, 0x0165, 0x017E, 0x017A, // 98
    0x00A0, 0x02C7, 0x02D8, 0x0141, 0x00A4, 0x0104, 0x00A6, 0x00A7, // A0
    0x00A8, 0x00A9, 0x015E, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x017B, // A8
    0x00B0, 0x00B1, 0x02DB, 0x0142, 0x00B4, 0x00B5, 0x00B6, 0x00B7, // B0
    0x00B8, 0x0105, 0x015F, 0x00BB, 0x013D, 0x02DD, 0x013E, 0x017C, // B8
    0x0154, 0x00C1, 0x00C2, 0x0102, 0x00C4, 0x0139, 0x0106, 0x00C7, // C0
    0x010C, 0x00C9, 0x0118, 0x00CB, 0x011A, 0x00CD, 0x00CE, 0x010E, // C8
    0x0110, 0x0143, 0x0147, 0x00D3, 0x00D4, 0x0150, 0x00D6, 0x00D7, // D0
    0x0158, 0x016E, 0x00DA, 0x0170, 0x00DC, 0x00DD, 0x0162, 0x00DF, // D8
    0x0155, 0x00E1, 0x00E2, 0x0103, 0x00E4, 0x013A, 0x0107, 0x00E7, // E0
    0x010D, 0x00E9, 0x0119, 0x00EB, 0x011B, 0x00ED, 0x00EE, 0x010F, // E8
    0x0111, 0x0144, 0x0148, 0x00F3, 0x00F4, 0x0151, 0x00F6, 0x00F7, // F0
    0x0159, 0x016F, 0x00FA, 0x0171, 0x00FC, 0x00FD, 0x0163, 0x02D9, // F8
};

} // namespace

char16_t fromCp1250(unsigned char byte)
{
    // ASCII bytes map to themselves; higher bytes index the table from 0x80, so byte 0xA5 reads
    // entry 0x25 (37).
    return byte < 0x80 ? char16_t(byte) : cp1250High[byte - 0x80];
}

int toCp1250(char16_t ch)
{
    if (ch < 0x80)
        return ch;
    // Built once: the reverse of the table above.
    static const std::array<unsigned char, 0x10000> *reverse = [] {
        // The zero-filled table covers every UTF-16 unit, and zero can mean "absent" because every
        // stored byte is 0x80 or higher.
        auto *r = new std::array<unsigned char, 0x10000>{};
        // Undefined slots (U+FFFD) are skipped, so U+FFFD itself gets no byte and yields -1.
        for (int i = 0; i < 128; ++i)
            if (cp1250High[i] != 0xFFFD)
                (*r)[cp1250High[i]] = static_cast<unsigned char>(0x80 + i);
        return r;
    }();
    const unsigned char b = (*reverse)[ch];
    return b ? b : -1;
}

int codePageOfCharset(int charset)
{
    switch (charset) {
    case 0: return 1252;   // ANSI
    case 77: return 10000; // Macintosh
    case 128: return 932;  // Japanese
    case 129: return 949;  // Korean
    case 134: return 936;  // Simplified Chinese
    case 136: return 950;  // Traditional Chinese
    case 161: return 1253; // Greek
    case 162: return 1254; // Turkish
    case 163: return 1258; // Vietnamese
    case 177: return 1255; // Hebrew
    case 178: return 1256; // Arabic
    case 186: return 1257; // Baltic
    case 204: return 1251; // Cyrillic
    case 222: return 874;  // Thai
    case 238: return 1250; // Central European
    case 255: return 437;  // OEM
    // decode() treats this 0 the same as windows-1250.
    default: return 0;     // default charset, symbol: the document's code page
    }
}

CodePageDecoder::CodePageDecoder() = default;
CodePageDecoder::~CodePageDecoder() = default;

QStringDecoder *CodePageDecoder::decoderFor(int codePage)
{
    auto it = m_decoders.find(codePage);
    // A hit may hold a null decoder cached for a code page the platform lacks, so the lookup is
    // not repeated.
    if (it != m_decoders.end())
        return it->second.get();
    std::unique_ptr<QStringDecoder> decoder;
    QList<QByteArray> names;
    switch (codePage) {
    case 10000: names = {"macintosh", "x-mac-roman"}; break;
    case 437: names = {"IBM437", "cp437"}; break;
    case 850: names = {"IBM850", "cp850"}; break;
    case 932: names = {"windows-31j", "Shift_JIS"}; break;
    case 936: names = {"GBK", "windows-936"}; break;
    case 949: names = {"windows-949", "EUC-KR"}; break;
    case 950: names = {"Big5", "windows-950"}; break;
    // For example, 1251 tries "windows-1251" first and then "cp1251"; the first name Qt accepts
    // wins.
    default: names = {"windows-" + QByteArray::number(codePage), "cp" + QByteArray::number(codePage)}; break;
    }
    for (const QByteArray &name : names) {
        auto candidate = std::make_unique<QStringDecoder>(name.constData());
        if (candidate->isValid()) {
            decoder = std::move(candidate);
            break;
        }
    }
    QStringDecoder *result = decoder.get();
    // The cache stores an empty pointer as well when no name was valid, and the caller then gets
    // null.
    m_decoders.emplace(codePage, std::move(decoder));
    return result;
}

QString CodePageDecoder::decode(const QByteArray &bytes, int codePage)
{
    if (codePage == 1250 || codePage == 0) {
        QString s(bytes.size(), Qt::Uninitialized);
        for (qsizetype i = 0; i < bytes.size(); ++i)
            s[i] = QChar(fromCp1250(static_cast<unsigned char>(bytes[i])));
        return s;
    }
    if (codePage == 65001)
        return QString::fromUtf8(bytes);
    if (QStringDecoder *decoder = decoderFor(codePage)) {
        // The cached decoder is shared between calls, so its state is cleared first; otherwise a
        // partial multi-byte sequence from the previous text would run into this one.
        decoder->resetState();
        return decoder->decode(bytes);
    }
    // Latin-1 never fails: each byte becomes the character with the same number.
    return QString::fromLatin1(bytes);
}

} // namespace rtf
