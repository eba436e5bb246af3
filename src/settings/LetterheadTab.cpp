/*
 * Builds the letterhead tab: a rich-text editor driven by FormatControls, a logo path box, and
 * preview and print buttons. load() reads the NG_ settings into the controls, applies the stored
 * character formatting, reads naglowek.rtf from the database folder into the editor, and records
 * the resulting RTF in loaded_. save() stores the logo first. If the editor holds no text, it
 * queues deletion of the file and empties the "nagl" group. Otherwise it stages the RTF through
 * PendingFiles only when it differs from loaded_, then rewrites the NG_ settings from the
 * controls.
 */
#include "settings/LetterheadTab.h"

#include "data/AppContext.h"
#include "data/Settings.h"
#include "documents/TfDrukUmowy.h"
#include "documents/TfKopie.h"
#include "platform/Messages.h"
#include "platform/rtf/Rtf.h"
#include "settings/FormatControls.h"
#include "settings/PendingFiles.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTextEdit>
#include <QVBoxLayout>

LetterheadTab::LetterheadTab(AppContext &ctx, PendingFiles &files, QWidget *parent)
        : SettingsTab(parent), ctx_(ctx), files_(files)
{
    setObjectName(QStringLiteral("tabPapierFirmowy"));
    auto *group = new QGroupBox(QStringLiteral("Nagłówek"), this);
    reNaglowek_ = new QTextEdit(group);
    reNaglowek_->setObjectName(QStringLiteral("reNaglowek"));
    reNaglowek_->setAcceptRichText(true);
    // Only the font lists get a suffix ("N"), so the buttons keep bare names such as bBold and
    // bLeft. allowAllUp is true, so all alignment buttons may be released.
    format_ = new FormatControls(group, reNaglowek_, {QStringLiteral("N"), QString(), QString()}, true);

    auto *bPodgladPF = new QPushButton(QStringLiteral("Podgląd papieru firmowego"), group);
    bPodgladPF->setObjectName(QStringLiteral("bPodgladPF"));
    auto *bDrukPF = new QPushButton(QStringLiteral("Drukowanie papieru firmowego"), group);
    bDrukPF->setObjectName(QStringLiteral("bDrukPF"));
    eLogo_ = new QLineEdit(group);
    eLogo_->setObjectName(QStringLiteral("eLogo"));
    auto *bLogo = new QPushButton(QStringLiteral("..."), group);
    bLogo->setObjectName(QStringLiteral("bLogo"));
    bLogo->setFixedWidth(32);
    // With autoDefault off, Enter in the dialog does not press these buttons.
    for (QPushButton *b : {bPodgladPF, bDrukPF, bLogo})
        b->setAutoDefault(false);
    connect(bPodgladPF, &QPushButton::clicked, this, &LetterheadTab::bPodgladPFClick);
    connect(bDrukPF, &QPushButton::clicked, this, &LetterheadTab::bDrukPFClick);
    connect(bLogo, &QPushButton::clicked, this, &LetterheadTab::bLogoClick);

    auto *grid = new QGridLayout;
    format_->addTo(grid);
    grid->setColumnStretch(1, 1);
    auto *row = new QHBoxLayout;
    row->addWidget(format_->styleRow());
    row->addSpacing(12);
    row->addWidget(format_->alignmentRow());
    row->addStretch(1);
    auto *logo = new QHBoxLayout;
    logo->addWidget(new QLabel(QStringLiteral("Plik z firmowym logo:"), group));
    logo->addWidget(eLogo_, 1);
    logo->addWidget(bLogo);
    auto *print = new QHBoxLayout;
    print->addWidget(bPodgladPF);
    print->addWidget(bDrukPF);

    auto *inner = new QVBoxLayout(group);
    inner->addLayout(grid);
    inner->addLayout(row);
    inner->addWidget(new QLabel(QStringLiteral("Treść nagłówka:"), group));
    inner->addWidget(reNaglowek_, 1);
    inner->addLayout(logo);
    inner->addLayout(print);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(group);

    // The default chooser; setLogoChooser() can replace it.
    chooseLogo_ = [this] {
        return QFileDialog::getOpenFileName(this, QStringLiteral("Plik z firmowym logo"), QString(),
                                            QStringLiteral("Obrazy (*.png *.jpg *.jpeg *.bmp *.gif);;"
                                                           "Wszystkie pliki (*)"));
    };
}

QString LetterheadTab::letterheadPath() const
{
    // Plain concatenation, so the result lies inside the folder only when databaseFolder ends with
    // a separator.
    return ctx_.folders.databaseFolder + QStringLiteral("naglowek.rtf");
}

void LetterheadTab::load()
{
    SettingsDictionary settings(*ctx_.db);
    eLogo_->setText(settings.logoPath(ctx_.folders.databaseFolder).value_or(QString()));
    DocumentFormat f;
    f.fontName = settings.read(QStringLiteral("NG_FONT")).value_or(QStringLiteral("Courier New"));
    const QString size = settings.read(QStringLiteral("NG_FONTSIZE")).value_or(QStringLiteral("12"));
    // A missing size, or one not in the list, gives 12.
    f.fontSize = SettingsDictionary::fontSizes().contains(size) ? size.toInt() : 12;
    // A missing or non-numeric colour gives 0.
    f.color = settings.read(QStringLiteral("NG_FONTCOLOR")).value_or(QStringLiteral("0")).toInt();
    auto flag = [&](const char *name) {
        // Only the exact text "True" counts as on; a missing key or any other text is off.
        return settings.read(QLatin1String(name)).value_or(QString()) == QLatin1String("True");
    };
    f.bold = flag("NG_BOLD");
    f.italic = flag("NG_ITALIC");
    f.underline = flag("NG_UNDERLINE");
    f.strikeOut = flag("NG_STRIKEOUT");
    const auto alignment = settings.read(QStringLiteral("NG_ALIGNMENT"));
    // A missing key gives 1 (left), a non-numeric text gives 0 (no button down), and any value
    // outside 0 to 3 gives 1. For example, "7" becomes 1 and "x" becomes 0.
    f.alignmentCode = !alignment ? 1 : alignment->toInt();
    if (f.alignmentCode < 0 || f.alignmentCode > 3)
        f.alignmentCode = 1;

    // The stored font, colour and styles first, then the file with the formatting it carries; its
    // paragraphs keep their own alignment.
    reNaglowek_->clear();
    format_->set(f, true, false);
    const QString path = letterheadPath();
    if (QFileInfo(path).isFile()) {
        QString error;
        // A file that cannot be read brings a warning; loading goes on with whatever the editor
        // holds.
        if (!rtf::readFile(path, *reNaglowek_->document(), &error))
            ctx_.messages->warn(QStringLiteral("Nie można odczytać nagłówka dokumentów (naglowek.rtf).\r") + error);
    }
    reNaglowek_->moveCursor(QTextCursor::Start);
    // The editor's content is written the same way save() writes it, so an untouched letterhead
    // compares equal even when the file's own bytes differ.
    loaded_ = rtf::write(*reNaglowek_->document());
}

bool LetterheadTab::save()
{
    SettingsDictionary settings(*ctx_.db);
    // The logo is stored first; if that fails, nothing else of the tab is saved.
    if (!settings.setLogo(SettingsDictionary::logoToStore(eLogo_->text(), ctx_.folders.databaseFolder)))
        return false;
    // An editor with no plain text queues deletion of the file, which happens only when
    // PendingFiles moves its changes in. The empty group drops every NG_ key.
    if (reNaglowek_->toPlainText().isEmpty()) {
        files_.remove(letterheadPath());
        return settings.replaceGroup(QStringLiteral("nagl"), {});
    }
    // A letterhead unchanged here keeps its file as it is.
    QString error;
    const QByteArray content = rtf::write(*reNaglowek_->document());
    // Unchanged content writes no file, but the NG_ settings below are still rewritten.
    if (content != loaded_ && !files_.write(letterheadPath(), content, &error)) {
        ctx_.messages->error(error);
        return false;
    }
    const DocumentFormat f = format_->format();
    // Stored as "True" or "False", the forms that flag() in load() reads back.
    auto onOff = [](bool on) { return on ? QStringLiteral("True") : QStringLiteral("False"); };
    return settings.replaceGroup(QStringLiteral("nagl"), {{"NG_FONT", f.fontName},
                                                          {"NG_FONTSIZE", QString::number(f.fontSize)},
                                                          {"NG_FONTCOLOR", QString::number(f.color)},
                                                          {"NG_BOLD", onOff(f.bold)},
                                                          {"NG_ITALIC", onOff(f.italic)},
                                                          {"NG_UNDERLINE", onOff(f.underline)},
                                                          {"NG_STRIKEOUT", onOff(f.strikeOut)},
                                                          {"NG_ALIGNMENT", QString::number(f.alignmentCode)}});
}

void LetterheadTab::bLogoClick()
{
    // No chooser, or a cancelled dialog, gives an empty path and changes nothing.
    const QString path = chooseLogo_ ? chooseLogo_() : QString();
    if (path.isEmpty())
        return;
    QImageReader reader(path);
    // The whole image is decoded; a file that cannot be decoded leaves the box unchanged.
    if (reader.read().isNull()) {
        ctx_.messages->warn(QStringLiteral("Wybrany plik nie jest obrazem, którego program może użyć jako logo:\r%1")
                                .arg(QDir::toNativeSeparators(path)));
        return;
    }
    // Only the box changes here; the logo is stored by save().
    eLogo_->setText(QFileInfo(path).absoluteFilePath());
    ctx_.messages->inform(QStringLiteral("Aby zapamiętać wybrane logo naciśnij klawisz <Zapisz>"));
}

void LetterheadTab::bPodgladPFClick()
{
    // The preview uses the editor and the logo box as they are now, saved or not.
    TfDrukUmowy page(ctx_);
    page.setLogoFile(eLogo_->text());
    page.setLetterhead(*reNaglowek_->document());
    page.preview();
}

void LetterheadTab::bDrukPFClick()
{
    const std::optional<int> copies = TfKopie::ask(*ctx_.messages, 1, this);
    // No value means the copies dialog was cancelled, so nothing is printed.
    if (!copies)
        return;
    TfDrukUmowy page(ctx_);
    page.setLogoFile(eLogo_->text());
    page.setLetterhead(*reNaglowek_->document());
    page.setCopies(*copies);
    page.previewAndPrint();
}
