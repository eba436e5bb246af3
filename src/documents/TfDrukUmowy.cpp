/*
 * Lays out a printed page as a report with a page-header band holding the letterhead logo and
 * text, and a detail band whose body text grows over further pages. The constructor keeps pointers
 * to the three items, found by name after letterhead::addTo fills the header, and every other
 * method works through them. Callers set or load the logo, letterhead and body, then call preview
 * or previewAndPrint, both of which first run fitToLetterhead to drop an unused header.
 */
#include "documents/TfDrukUmowy.h"

#include "data/AppContext.h"
#include "data/Letterhead.h"
#include "platform/Printing.h"
#include "widgets/PreviewAndPrint.h"

#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QTextDocument>

TfDrukUmowy::TfDrukUmowy(AppContext &ctx) : ctx_(ctx), report_(QStringLiteral("Drivana"))
{
    using report::BandKind;
    report::Band &header = report_.band(BandKind::PageHeader, 48.42);
    letterhead::addTo(header);
    logo_ = report_.find<report::Picture>(QStringLiteral("qiLogo"));
    letterhead_ = report_.find<report::RichText>(QStringLiteral("qrtNaglowek"));

    report::Band &detail = report_.band(BandKind::Detail, 228.34);
    detail.alignToBottom = true;
    body_ = detail.addRichText(QStringLiteral("qrtUmowa"), QRectF(1.06, 0, 188.65, 227.28));
    body_->grows = true;
}

QString TfDrukUmowy::missingLogoText()
{
    return letterhead::missingLogoText();
}

QString TfDrukUmowy::missingLetterheadText()
{
    return letterhead::missingLetterheadText();
}

bool TfDrukUmowy::setLogoFile(const QString &path)
{
    // Cleared first, so a failed read or an empty path leaves no earlier logo behind and
    // fitToLetterhead treats the logo as absent.
    logo_->image = QImage();
    if (path.isEmpty() || !QFileInfo(path).isFile())
        return false;
    QImageReader reader(path);
    // Turns the picture as its metadata orientation says, so a rotated photo prints upright.
    reader.setAutoTransform(true);
    logo_->image = reader.read();
    return !logo_->image.isNull();
}

void TfDrukUmowy::loadLogo()
{
    letterhead::loadLogo(ctx_, *logo_);
}

void TfDrukUmowy::loadLetterhead()
{
    letterhead::loadText(ctx_, *letterhead_);
}

void TfDrukUmowy::setLetterhead(const QTextDocument &doc)
{
    letterhead_->setDocument(doc);
}

void TfDrukUmowy::setBody(const QTextDocument &doc)
{
    body_->setDocument(doc);
}

void TfDrukUmowy::fitToLetterhead()
{
    // Without a logo and a letterhead the text starts at the top of the page, not below an empty
    // band.
    using report::BandKind;
    const bool letterhead = !logo_->image.isNull() || !letterhead_->isEmpty();
    report_.band(BandKind::PageHeader).enabled = letterhead;
    report_.band(BandKind::Detail).alignToBottom = letterhead;
}

void TfDrukUmowy::preview()
{
    fitToLetterhead();
    report_.paginate();
    // Without a printing service only pagination happens.
    if (ctx_.printing)
        ctx_.printing->preview(report_);
}

bool TfDrukUmowy::previewAndPrint()
{
    fitToLetterhead();
    return ::previewAndPrint(ctx_, report_);
}
