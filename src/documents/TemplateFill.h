#pragma once

#include "data/Settings.h"
#include "documents/DocumentValues.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariantMap>

class QTextDocument;

// The placeholders a template may hold, in the order their values are worked out.
const QStringList &templatePlaceholders();
// The placeholders a trailer has no value for; they stay in its documents as written.
const QStringList &carOnlyPlaceholders();

// Everything a filled document shows: the rows as read from the tables (column name -> value)
// and the values of the rental or return dialog.
struct TemplateData {
    bool isCar = true;
    QDate workingDate;
    QVariantMap client;  // a row of klient
    QVariantMap vehicle; // a row of auto for a car, of przyczep for a trailer
    QVariantMap rental;  // a row of wypozycz
    DocumentValues values;
};

// The value that replaces a placeholder; a null string when it has none (kept as written).
QString placeholderValue(const QString &placeholder, const TemplateData &data);

// Replaces every placeholder of the template text in one pass. Text that comes from the values is
// never searched again, so a route typed as "[TRASA]" is printed as typed.
QString fillTemplate(const QString &text, const TemplateData &data);

// The template file of a document: "umowaA.rtf", "umowaP.rtf", "zwrotA.rtf" or "zwrotP.rtf".
QString templateFileName(bool isCar, int documentKind);
DocumentKind documentKindOf(bool isCar, int documentKind);

// Sets the whole text in the document kind's font, size, colour, style and alignment.
void applyDocumentFormat(QTextDocument &doc, const DocumentFormat &format);
