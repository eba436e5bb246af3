#pragma once

#include <QByteArray>
#include <QString>

#include <map>
#include <memory>

class QStringDecoder;

// Single- and multi-byte code pages met in rich-text files. Windows-1250 (Central European) is
// built in, so Polish files never depend on the platform's converters; other code pages go through
// QStringDecoder when the platform knows them and fall back to Latin-1 otherwise.
namespace rtf {

// The character of a windows-1250 byte; U+FFFD for the few bytes the code page leaves undefined.
char16_t fromCp1250(unsigned char byte);
// The windows-1250 byte of a character, or -1 when the code page has no such character.
int toCp1250(char16_t ch);

// The code page a font's \fcharset stands for; 0 when the charset names none (default, symbol).
int codePageOfCharset(int charset);

class CodePageDecoder {
public:
    CodePageDecoder();
    ~CodePageDecoder();
    QString decode(const QByteArray &bytes, int codePage);

private:
    QStringDecoder *decoderFor(int codePage);
    std::map<int, std::unique_ptr<QStringDecoder>> m_decoders;
};

} // namespace rtf
