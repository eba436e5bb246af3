/*
 * One settings tab per document kind: a rich-text editor holding the kind's template file, the
 * kind's default formatting controls, a copies field and preview and variable-list buttons. The
 * kind indexes both kNames and kTemplates, so DocumentKind must map to 0 to 3 in that order.
 * LoadDocumentFormat applies the stored formatting, reads the template file over it and keeps an
 * RTF snapshot of the editor. SaveDocumentFormat writes the file through PendingFiles only when
 * the RTF differs, then stores the formatting and copies as one settings group.
 */
#include "settings/DocumentTab.h"

#include "data/AppContext.h"
#include "data/Formats.h"
#include "documents/TemplateFill.h"
#include "documents/TfDrukUmowy.h"
#include "platform/Messages.h"
#include "platform/rtf/Rtf.h"
#include "platform/widgets/FocusExit.h"
#include "settings/FormatControls.h"
#include "settings/PendingFiles.h"

#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTextEdit>
#include <QVBoxLayout>

namespace {

// Object names per kind; the font entry also serves as the suffix for the tab and copies field
// names.
struct KindNames {
    const char *caption;
    const char *font;      // font, size, colour lists, style buttons and copies field
    const char *alignment; // alignment buttons
    const char *editor;
    const char *preview;
    const char *variables;
};

const KindNames kNames[] = {
    {"Umowa wypożyczenia samochodu", "UmA", "UA", "reUmowaA", "bPodgladUmA", "bZmienne1"},
    {"Umowa wypożyczenia przyczepy", "UmP", "UP", "reUmowaP", "bPodgladUmP", "bZmienne2"},
    {"Potwierdzenie zwrotu samochodu", "ZA", "ZA", "reZwrotA", "bPodgladZA", "bZmienne3"},
    {"Potwierdzenie zwrotu przyczepy", "ZP", "ZP", "reZwrotP", "bPodgladZP", "bZmienne4"},
};

// Template file names, in the same order as kNames.
const char *const kTemplates[] = {"umowaA.rtf", "umowaP.rtf", "zwrotA.rtf", "zwrotP.rtf"};

} // namespace

DocumentTab::DocumentTab(AppContext &ctx, PendingFiles &files, DocumentKind kind, QWidget *parent)
        : SettingsTab(parent), ctx_(ctx), files_(files), kind_(kind)
{
    const KindNames &n = kNames[int(kind)];
    const QString suffix = QString::fromLatin1(n.font);
    setObjectName(QStringLiteral("tabDokument") + suffix);

    editor_ = new QTextEdit(this);
    editor_->setObjectName(QString::fromLatin1(n.editor));
    editor_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    editor_->setAcceptRichText(true);
    // The font and size controls share one suffix, and the alignment controls use their own.
    format_ = new FormatControls(this, editor_, {suffix, suffix, QString::fromLatin1(n.alignment)}, false);

    // Starts at 2, the same value eIleEgzExit puts back after an invalid entry.
    eIleEgz_ = new QLineEdit(QStringLiteral("2"), this);
    eIleEgz_->setObjectName(QStringLiteral("eIleEgz") + suffix);
    eIleEgz_->setMaximumWidth(50);
    // The copies value is checked when focus leaves the field.
    FocusExit::install(eIleEgz_, [this] { eIleEgzExit(); });

    auto *bZmienne = new QPushButton(QStringLiteral("Lista zmiennych"), this);
    bZmienne->setObjectName(QString::fromLatin1(n.variables));
    auto *bPodglad = new QPushButton(QStringLiteral("Podgląd dokumentu"), this);
    bPodglad->setObjectName(QString::fromLatin1(n.preview));
    for (QPushButton *b : {bZmienne, bPodglad})
        b->setAutoDefault(false);
    connect(bZmienne, &QPushButton::clicked, this, [this] {
        // Does nothing until setVariablesOpener has been called.
        if (openVariables_)
            openVariables_();
    });
    connect(bPodglad, &QPushButton::clicked, this, &DocumentTab::bPodgladClick);

    auto *grid = new QGridLayout;
    format_->addTo(grid);
    grid->setColumnStretch(1, 1);
    auto *row = new QHBoxLayout;
    row->addWidget(format_->styleRow());
    row->addSpacing(12);
    row->addWidget(new QLabel(QStringLiteral("Ilość egzemplarzy:"), this));
    row->addWidget(eIleEgz_);
    row->addSpacing(12);
    row->addWidget(format_->alignmentRow());
    row->addStretch(1);
    row->addWidget(bZmienne);
    row->addWidget(bPodglad);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(row);
    layout->addWidget(editor_, 1);
}

QString DocumentTab::caption() const
{
    return QString::fromUtf8(kNames[int(kind_)].caption);
}

QString DocumentTab::templatePath() const
{
    // Plain concatenation, so databaseFolder must already end with a path separator.
    return ctx_.folders.databaseFolder + QLatin1String(kTemplates[int(kind_)]);
}

void DocumentTab::LoadDocumentFormat()
{
    const DocumentFormat f = SettingsDictionary(*ctx_.db).loadDocumentFormat(kind_);
    eIleEgz_->setText(f.copies);
    // The kind's formatting first, then the file with the formatting it carries: text the file
    // leaves unformatted, and text typed into an empty editor, take the kind's.
    editor_->clear();
    format_->set(f, true, true);
    const QString path = templatePath();
    // A missing template is not an error; the editor then holds only the kind's formatting.
    if (QFileInfo(path).isFile()) {
        QString error;
        if (!rtf::readFile(path, *editor_->document(), &error))
            ctx_.messages->warn(QStringLiteral("Nie można odczytać pliku %1.\r").arg(path) + error);
    }
    editor_->moveCursor(QTextCursor::Start);
    // A save writes the file again only when its text or formatting was changed here.
    loaded_ = rtf::write(*editor_->document());
}

bool DocumentTab::SaveDocumentFormat()
{
    // An empty editor keeps the template the office has; an unchanged one keeps its file as it is.
    const QByteArray content = rtf::write(*editor_->document());
    // Loading and saving without edits gives identical RTF, so nothing is written. Clearing all
    // the text also skips the write, even though the RTF changed.
    if (content != loaded_ && !editor_->toPlainText().isEmpty()) {
        QString error;
        // A failed write shows its error and returns before the settings group is touched.
        if (!files_.write(templatePath(), content, &error)) {
            ctx_.messages->error(error);
            return false;
        }
    }
    const DocumentFormat f = format_->format();
    const QString p = SettingsDictionary::prefix(kind_);
    auto onOff = [](bool on) { return on ? QStringLiteral("True") : QStringLiteral("False"); };
    // Keys are the kind's prefix plus fixed suffixes. Flags are stored as True/False and copies
    // exactly as typed in the field.
    return SettingsDictionary(*ctx_.db).replaceGroup(SettingsDictionary::group(kind_),
                                                     {{p + "FONT", f.fontName},
                                                      {p + "FONTSIZE", QString::number(f.fontSize)},
                                                      {p + "FONTCOLOR", QString::number(f.color)},
                                                      {p + "ILEEGZ", eIleEgz_->text()},
                                                      {p + "BOLD", onOff(f.bold)},
                                                      {p + "ITALIC", onOff(f.italic)},
                                                      {p + "UNDERLINE", onOff(f.underline)},
                                                      {p + "STRIKEOUT", onOff(f.strikeOut)},
                                                      {p + "ALIGNMENT", QString::number(f.alignmentCode)}});
}

void DocumentTab::eIleEgzExit()
{
    const auto n = fmt::parseInteger(eIleEgz_->text());
    // Accepts 1 to 9999. Anything else, including empty or non-numeric text, gives a warning,
    // resets the field to 2 and returns focus to it.
    if (n && *n > 0 && *n <= 9999)
        return;
    ctx_.messages->warn(QStringLiteral("Niepoprawna wartość."));
    eIleEgz_->setText(QStringLiteral("2"));
    eIleEgz_->setFocus();
}

void DocumentTab::bPodgladClick()
{
    // The preview renders the editor's current document with logo and letterhead, whether or not
    // it has been saved.
    TfDrukUmowy page(ctx_);
    page.loadLogo();
    page.loadLetterhead();
    page.setBody(*editor_->document());
    page.preview();
}
