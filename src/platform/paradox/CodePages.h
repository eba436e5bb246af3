#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QVector>

// The two DOS/Windows code pages Polish tables of the old desktop database were written in.
namespace paradox {

bool isPolishCodePage(int codePage); // 852 or 1250

// Text in the code page to a string. Bytes the code page has no character for become U+FFFD
// and are listed in *unconverted (when given).
QString decode(const QByteArray &bytes, int codePage, QVector<uchar> *unconverted = nullptr);

// The same straight to UTF-8, appended to *out through a table made once per code page: the
// import's way for every text value.
void decodeToUtf8(QByteArrayView bytes, int codePage, QByteArray *out, QVector<uchar> *unconverted = nullptr);

// A string to the code page. False when a character has no byte there; *out is then incomplete.
bool encode(const QString &text, int codePage, QByteArray *out);

} // namespace paradox
