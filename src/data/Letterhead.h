#pragma once

#include <QFont>
#include <QString>

struct AppContext;

namespace report {
class Band;
class Picture;
class Report;
class RichText;
} // namespace report

// The office letterhead that every printed page carries, and what every printout shares around
// it: the footer line and the fonts given in screen pixels.
namespace letterhead {

QString missingLogoText();
QString missingLetterheadText();

// Height of the logo and letterhead at the top of a page header, in millimetres.
constexpr double kHeightMm = 40.5;

// Puts the logo picture "qiLogo" at the top left and the letterhead text "qrtNaglowek" at the
// top right of the band.
void addTo(report::Band &band);

// Fills the report's "qiLogo" with the picture named by the setting "LOGO" and its
// "qrtNaglowek" with "naglowek.rtf" of the database folder. A missing one brings its warning, a
// damaged one a message naming the file; the report then goes on without it.
void load(AppContext &ctx, report::Report &report);
// The two halves of load(), for a page that keeps its own elements.
void loadLogo(AppContext &ctx, report::Picture &logo);
void loadText(AppContext &ctx, report::RichText &letterhead);

// Page footer: "Wydruk z programu Drivana" and "Strona N z M" beside it, on every page.
void addFooter(report::Report &report, double fontPx = 11);

// Arial at a size given in screen pixels (96 per inch).
QFont arial(double px, bool bold = false, bool italic = false);

} // namespace letterhead
