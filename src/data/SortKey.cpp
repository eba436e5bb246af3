#include "data/SortKey.h"

#include <QChar>
#include <algorithm>

namespace SortKey {

namespace {

// The Polish alphabet; q, v and x keep their Latin places.
const char16_t alphabet[] = u"aąbcćdeęfghijklłmnńoópqrsśtuvwxyzźż";

// Each character becomes a code whose first hex digit tells its length, so concatenated codes
// compare like the characters they stand for: blanks, then punctuation, then numbers, then
// letters in alphabet order, then every other character by its code point.
void appendHex(QString &out, uint value, int digits)
{
    static const char hex[] = "0123456789abcdef";
    for (int shift = 4 * (digits - 1); shift >= 0; shift -= 4)
        out += QLatin1Char(hex[(value >> shift) & 0xF]);
}

int letterIndex(QChar c)
{
    for (int i = 0; alphabet[i]; ++i)
        if (alphabet[i] == c.unicode())
            return i;
    return -1;
}

} // namespace

QString polish(const QString &text)
{
    QString key;
    key.reserve(text.size() * 2);
    const QString lower = text.toLower();
    for (qsizetype i = 0; i < lower.size(); ++i) {
        const QChar c = lower.at(i);
        if (c.isSpace()) {
            key += QStringLiteral("10");
            continue;
        }
        if (c.isDigit() && c.unicode() < 128) {
            // A run of digits compares by value: its length without leading zeros first.
            qsizetype end = i;
            while (end < lower.size() && lower.at(end).isDigit() && lower.at(end).unicode() < 128)
                ++end;
            qsizetype start = i;
            while (start + 1 < end && lower.at(start) == QLatin1Char('0'))
                ++start;
            const qsizetype length = std::min<qsizetype>(end - start, 15);
            key += QLatin1Char('3');
            appendHex(key, uint(length), 1);
            key += lower.mid(start, length);
            i = end - 1;
            continue;
        }
        int index = letterIndex(c);
        if (index < 0 && c.isLetter()) {
            // Other accented Latin letters sort with their base letter.
            const QString base = QString(c).normalized(QString::NormalizationForm_D);
            if (!base.isEmpty())
                index = letterIndex(base.at(0));
        }
        if (index >= 0) {
            appendHex(key, uint(0x40 + index), 2);
        } else if (c.unicode() < 128) {
            key += QStringLiteral("11"); // punctuation, by its code
            appendHex(key, c.unicode(), 2);
        } else {
            key += QLatin1Char('f');
            appendHex(key, c.unicode(), 4);
        }
    }
    return key;
}

} // namespace SortKey
