#include "documents/TfDrukUmowy.h"

#include "data/AppContext.h"
#include "data/Letterhead.h"
#include "platform/Printing.h"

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

void TfDrukUmowy::loadLetterhead()
{
    letterhead::load(ctx_, report_);
}

void TfDrukUmowy::setLetterhead(const QTextDocument &doc)
{
    letterhead_->setDocument(doc);
}

void TfDrukUmowy::setBody(const QTextDocument &doc)
{
    body_->setDocument(doc);
}

void TfDrukUmowy::preview()
{
    report_.paginate();
    if (ctx_.printing)
        ctx_.printing->preview(report_);
}

bool TfDrukUmowy::previewAndPrint()
{
    return letterhead::previewAndPrint(ctx_, report_);
}
