#pragma once

#include <QByteArray>
#include <QString>

class QTextDocument;

// Rich-text files (templates, letterhead) to and from QTextDocument.
namespace rtf {

// Replaces the document's content with the RTF data. Damaged data is read as far as it makes
// sense; false (with *error set) only for data that cannot be read as RTF at all.
bool read(const QByteArray &data, QTextDocument &doc, QString *error = nullptr);
bool readFile(const QString &path, QTextDocument &doc, QString *error = nullptr);

// RTF of the document that read() gives back unchanged (text, formatting, alignment).
QByteArray write(const QTextDocument &doc);
bool writeFile(const QString &path, const QTextDocument &doc, QString *error = nullptr);

} // namespace rtf
