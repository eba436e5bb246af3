#pragma once

#include <QList>
#include <QString>
#include <memory>

class Messages;
class QWidget;

namespace report {
class Report;
}

// Where reports go: the preview, the printer and PDF files. Windows print only through this, so
// tests and headless runs can send every job to PDF files instead of a printer.
class Printing {
public:
    virtual ~Printing() = default;

    // Shows the report's modal preview.
    virtual void preview(report::Report &report) = 0;
    // Prints the report in the given number of copies; false when nothing was printed.
    virtual bool print(report::Report &report, int copies) = 0;
    virtual bool savePdf(report::Report &report, const QString &path) = 0;
};

// The system's printers through the print dialog. Without any printer it says so and offers to
// save the document as a PDF file instead.
class SystemPrinting : public Printing {
public:
    explicit SystemPrinting(Messages &messages, QWidget *parent = nullptr) : messages_(messages), parent_(parent) {}

    void preview(report::Report &report) override;
    bool print(report::Report &report, int copies) override;
    bool savePdf(report::Report &report, const QString &path) override;

private:
    Messages &messages_;
    QWidget *parent_;
};

// Every print job becomes a PDF file in one folder: "NNN-<title>-kopie<copies>.pdf". The
// preview returns at once. Used by tests and by headless runs.
class PdfPrinting : public Printing {
public:
    struct Job {
        QString path;
        QString title;
        int copies = 1;
    };

    explicit PdfPrinting(const QString &folder, Messages *messages = nullptr);

    void preview(report::Report &report) override;
    bool print(report::Report &report, int copies) override;
    bool savePdf(report::Report &report, const QString &path) override;

    QString folder() const { return folder_; }
    const QList<Job> &jobs() const { return jobs_; }
    int previews() const { return previews_; }

private:
    QString folder_;
    Messages *messages_;
    QList<Job> jobs_;
    int previews_ = 0;
};

// The printing the program uses: PDF files in the folder named by the environment variable
// DRIVANA_PRINT_TO_PDF when it is set, otherwise the system's printers.
std::unique_ptr<Printing> createPrinting(Messages &messages, QWidget *parent = nullptr);
