#pragma once

#include <QByteArray>
#include <QString>

class QTextDocument;

// Rich-text files (templates, letterhead) to and from QTextDocument.
// Text is read in the file's code page (\ansicpg, a font's \fcharset; 1250 when the file names
// none) and \uN; fonts, sizes, colours, bold, italic, underline, strike-out, super/subscript,
// alignment, indents and paragraph spacing are kept; pictures, objects, page furniture and other
// groups are skipped; tables come in as text (cells apart by tabs, one paragraph per row).
// Indents and spacing are document pixels at 96 dpi (1 px = 15 twips). A font or size the file
// does not give is left to the document's default font.
namespace rtf {

// Replaces the document's content with the RTF data. Damaged data is read as far as it makes
// sense, in time linear in its size; false (with *error set, and the document untouched) only
// for data that cannot be read as RTF at all.
bool read(const QByteArray &data, QTextDocument &doc, QString *error = nullptr);
bool readFile(const QString &path, QTextDocument &doc, QString *error = nullptr);

// RTF of the document that read() gives back unchanged (text, formatting, alignment). Properties
// the document's formats leave open are written from its default font, so the file stands alone.
// Non-ASCII text is written in code page 1250 where it has the character, else as \uN.
QByteArray write(const QTextDocument &doc);
bool writeFile(const QString &path, const QTextDocument &doc, QString *error = nullptr);

} // namespace rtf
