#include "platform/rtf/Rtf.h"

#include <QFile>
#include <QTextDocument>

// Provisional plain-text reading and writing; the full reader and writer replace this file.
namespace rtf {

bool read(const QByteArray &data, QTextDocument &doc, QString *error)
{
    if (!data.trimmed().startsWith("{\\rtf")) {
        if (error)
            *error = QStringLiteral("To nie jest plik RTF.");
        return false;
    }
    QString text;
    int depth = 0;
    for (int i = 0; i < data.size(); ++i) {
        const char c = data[i];
        if (c == '{') ++depth;
        else if (c == '}') --depth;
        else if (c == '\\') {
            int j = i + 1;
            while (j < data.size() && std::isalpha(uchar(data[j]))) ++j;
            const QByteArray word = data.mid(i + 1, j - i - 1);
            if (word == "par") text += QLatin1Char('\n');
            while (j < data.size() && (std::isdigit(uchar(data[j])) || data[j] == '-')) ++j;
            if (j < data.size() && data[j] == ' ') ++j;
            i = j - 1;
        } else if (c != '\r' && c != '\n' && depth == 1) {
            text += QLatin1Char(c);
        }
    }
    doc.setPlainText(text);
    return true;
}

bool readFile(const QString &path, QTextDocument &doc, QString *error)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        if (error)
            *error = QStringLiteral("Nie można otworzyć pliku %1.").arg(path);
        return false;
    }
    return read(f.readAll(), doc, error);
}

QByteArray write(const QTextDocument &doc)
{
    QByteArray out = "{\\rtf1\\ansi ";
    for (const QChar c : doc.toPlainText()) {
        if (c == QLatin1Char('\n')) out += "\\par ";
        else if (c.unicode() < 128) out += char(c.unicode());
        else out += "\\u" + QByteArray::number(short(c.unicode())) + "?";
    }
    return out + "}";
}

bool writeFile(const QString &path, const QTextDocument &doc, QString *error)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(write(doc)) < 0) {
        if (error)
            *error = QStringLiteral("Nie można zapisać pliku %1.").arg(path);
        return false;
    }
    return true;
}

} // namespace rtf
