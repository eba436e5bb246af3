#pragma once

#include "platform/report/Report.h"

#include <QString>

struct AppContext;
class QTextDocument;

// The document page: the office letterhead (logo and letterhead text) on every page and a body
// that runs over as many pages as it needs. Contracts, return protocols, payment confirmations
// and blank company paper are printed on it.
class TfDrukUmowy {
public:
    explicit TfDrukUmowy(AppContext &ctx);

    report::Report &report() { return report_; }
    report::Picture &logo() { return *logo_; }
    report::RichText &letterhead() { return *letterhead_; }
    report::RichText &body() { return *body_; }

    // The logo named by the "LOGO" setting and "naglowek.rtf", as on every printout: a missing
    // file brings its warning, a damaged one a message naming it.
    void loadLogo();
    // A logo picture from a file, without any message; false when it cannot be read.
    bool setLogoFile(const QString &path);
    void loadLetterhead();
    void setLetterhead(const QTextDocument &doc);
    void setBody(const QTextDocument &doc);
    void setCopies(int copies) { report_.copies = copies; }

    void preview();
    // The preview, then "Czy rozpocząć drukowanie?"; on Yes the copies are printed.
    // True when the document went to the printer.
    bool previewAndPrint();

    static QString missingLogoText();
    static QString missingLetterheadText();

private:
    void fitToLetterhead();

    AppContext &ctx_;
    report::Report report_;
    report::Picture *logo_ = nullptr;
    report::RichText *letterhead_ = nullptr;
    report::RichText *body_ = nullptr;
};
