#include "documents/TfDrukUmowy.h"

#include "data/AppContext.h"
#include "data/Settings.h"
#include "platform/Messages.h"
#include "platform/Printing.h"
#include "platform/rtf/Rtf.h"

#include <QFileInfo>
#include <QImageReader>
#include <QTextDocument>

TfDrukUmowy::TfDrukUmowy(AppContext &ctx) : ctx_(ctx), report_(QStringLiteral("Drivana"))
{
    using report::BandKind;
    report::Band &header = report_.band(BandKind::PageHeader, 48.42);
    logo_ = header.addPicture(QStringLiteral("qiLogo"), QRectF(0, 0, 80.70, 39.95));
    letterhead_ = header.addRichText(QStringLiteral("qrtNaglowek"), QRectF(89.96, 0, 99.75, 39.42));

    report::Band &detail = report_.band(BandKind::Detail, 228.34);
    detail.alignToBottom = true;
    body_ = detail.addRichText(QStringLiteral("qrtUmowa"), QRectF(1.06, 0, 188.65, 227.28));
    body_->grows = true;
}

QString TfDrukUmowy::missingLogoText()
{
    return QStringLiteral("Brak pliku graficznego zawierającego logo firmy.\rAby zapisać logo wybierz Opcje > Papier firmowy.");
}

QString TfDrukUmowy::missingLetterheadText()
{
    return QStringLiteral("Nie zdefiniowano nagłówka dokumentów.\rAby go zapisać wybierz Opcje > Papier firmowy.");
}

bool TfDrukUmowy::setLogoFile(const QString &path)
{
    logo_->image = QImage();
    if (path.isEmpty() || !QFileInfo(path).isFile())
        return false;
    QImageReader reader(path);
    reader.setAutoTransform(true);
    const QImage image = reader.read();
    if (image.isNull())
        return false;
    logo_->image = image;
    return true;
}

void TfDrukUmowy::loadLogo()
{
    const auto path = SettingsDictionary(*ctx_.db).read(QStringLiteral("LOGO"));
    // A picture that cannot be read counts as missing: the page goes on without it.
    if (!path || !setLogoFile(*path))
        ctx_.messages->warn(missingLogoText());
}

void TfDrukUmowy::loadLetterhead()
{
    const QString path = ctx_.folders.databaseFolder + QStringLiteral("naglowek.rtf");
    if (!QFileInfo(path).isFile()) {
        letterhead_->clear();
        ctx_.messages->warn(missingLetterheadText());
        return;
    }
    QTextDocument doc;
    // Text of the file without a font of its own is set in Arial 10.
    doc.setDefaultFont(QFont(QStringLiteral("Arial"), 10));
    QString error;
    if (!rtf::readFile(path, doc, &error)) {
        letterhead_->clear();
        ctx_.messages->warn(QStringLiteral("Nie można odczytać nagłówka dokumentów (naglowek.rtf).\r") + error);
        return;
    }
    setLetterhead(doc);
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
    if (!ctx_.printing) {
        ctx_.messages->error(QStringLiteral("Drukowanie jest niedostępne."));
        return false;
    }
    preview();
    if (!ctx_.messages->ask(QStringLiteral("Czy rozpocząć drukowanie?")))
        return false;
    return ctx_.printing->print(report_, report_.copies);
}
