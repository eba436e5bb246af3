#pragma once

#include "documents/DocumentValues.h"
#include "documents/TemplateFill.h"

#include <QDate>
#include <functional>
#include <memory>
#include <optional>

struct AppContext;
class QTextDocument;
class QWidget;

// Prints a contract or a return protocol: the template of the document kind filled with the
// client's, the vehicle's and the rental's data, in the kind's formatting, on the letterhead.
class DocumentPrinter {
public:
    // Asks for the number of copies, proposing one; nothing when the operator cancels.
    using CopiesQuestion = std::function<std::optional<int>(int proposed)>;

    // The filled text is assembled in the work document (the hidden work editor's), which keeps it
    // afterwards; without one the printer uses a document of its own.
    DocumentPrinter(AppContext &ctx, QTextDocument *workDocument = nullptr, QWidget *dialogParent = nullptr);
    ~DocumentPrinter();

    // The copies dialog by default.
    void setCopiesQuestion(CopiesQuestion question) { askCopies_ = std::move(question); }

    // True when the document went to the printer. A missing or unreadable template is reported
    // and nothing is printed.
    bool printFromTemplate(bool isCar, int vehicleId, int clientId, const QDate &workingDate,
                           const DocumentValues &values);

    // Whether the template of the document kind lies in the database folder. When it does not,
    // the operator is told which page of the settings writes it; the desk asks before renting or
    // taking a vehicle back, so that nothing is stored that could not be printed.
    static bool templateSaved(AppContext &ctx, bool isCar, int documentKind);

    // "Umowa 1-05-2025" / "Zwrot 1-05-2025": the name of the print job and of its PDF file.
    static QString jobTitle(int documentKind, const QVariantMap &rental);
    // The copies setting of the document kind; 1 when it is missing or not a number above 0.
    int copiesSetting(DocumentKind kind) const;
    // The rows and values the template is filled with.
    TemplateData readData(bool isCar, int vehicleId, int clientId, const QDate &workingDate,
                          const DocumentValues &values) const;

private:
    AppContext &ctx_;
    QTextDocument *work_;
    std::unique_ptr<QTextDocument> ownWork_;
    QWidget *dialogParent_;
    CopiesQuestion askCopies_;
};
