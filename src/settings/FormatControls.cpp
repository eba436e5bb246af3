/*
 * Builds the font, size and colour lists, four style toggles and three alignment buttons for one
 * QTextEdit, and applies every change the operator makes to the whole document at once. Each
 * control change reaches applyCharacters() or applyAlignment(), and these always read the current
 * state back through format(), so the editor and the controls agree. set() fills the controls from
 * a stored DocumentFormat with the character signals blocked, then applies the formatting only
 * when asked. The alignment buttons behave as a group managed by hand in alignmentClicked();
 * allowAllUp decides whether all three may be up.
 */
#include "settings/FormatControls.h"

#include "data/Formats.h"

#include <QComboBox>
#include <QFontComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QTextCursor>
#include <QTextEdit>
#include <QToolButton>

namespace {

// A checkable, fixed-size button; the object name is what other code uses to find it.
QToolButton *toggle(QWidget *parent, const QString &name, const QString &text)
{
    auto *b = new QToolButton(parent);
    b->setObjectName(name);
    b->setText(text);
    b->setCheckable(true);
    b->setFixedSize(26, 24);
    return b;
}

// Lines of text, set flush left, centred or flush right.
QIcon alignmentIcon(Qt::Alignment alignment)
{
    QPixmap pm(16, 16);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setPen(QPen(Qt::black, 1));
    // Five strokes of alternating length, drawn one under another.
    const int widths[] = {14, 10, 14, 8, 12};
    for (int i = 0; i < 5; ++i) {
        const int w = widths[i];
        // A stroke of width w covers x to x+w-1: left starts at 1, right ends at 14, and anything
        // else is centred. For w=8: left 1..8, right 7..14, centre 4..11.
        const int x = alignment == Qt::AlignLeft ? 1 : alignment == Qt::AlignRight ? 15 - w : (16 - w) / 2;
        // Strokes fall at y = 2, 5, 8, 11 and 14.
        p.drawLine(x, 2 + i * 3, x + w - 1, 2 + i * 3);
    }
    return QIcon(pm);
}

} // namespace

void FormatControls::fillColors(QComboBox *box)
{
    // Sixteen named colours; each item's data is fmt::colorToInt() of its colour, and set() finds
    // a stored colour again by matching that value with findData().
    static const struct {
        const char *name;
        QRgb rgb;
    } colors[] = {{"Czarny", 0x000000},    {"Bordowy", 0x800000},   {"Zielony", 0x008000},   {"Oliwkowy", 0x808000},
                  {"Granatowy", 0x000080}, {"Fioletowy", 0x800080}, {"Morski", 0x008080},    {"Szary", 0x808080},
                  {"Srebrny", 0xC0C0C0},   {"Czerwony", 0xFF0000},  {"Limonkowy", 0x00FF00}, {"Żółty", 0xFFFF00},
                  {"Niebieski", 0x0000FF}, {"Fuksja", 0xFF00FF},    {"Turkusowy", 0x00FFFF}, {"Biały", 0xFFFFFF}};
    for (const auto &c : colors) {
        QPixmap swatch(16, 12);
        swatch.fill(QColor(c.rgb));
        box->addItem(QIcon(swatch), QString::fromUtf8(c.name), fmt::colorToInt(QColor(c.rgb)));
    }
}

FormatControls::FormatControls(QWidget *parent, QTextEdit *editor, const Names &names, bool allowAllUp)
        : QObject(parent), editor_(editor), allowAllUp_(allowAllUp)
{
    font_ = new QFontComboBox(parent);
    font_->setObjectName(QStringLiteral("cbFont") + names.font);
    size_ = new QComboBox(parent);
    size_->setObjectName(QStringLiteral("cbWielkosc") + names.font);
    // The size list comes from SettingsDictionary::fontSizes(); set() looks sizes up in it by
    // text, and format() turns the current text back into a number.
    size_->addItems(SettingsDictionary::fontSizes());
    size_->setMaxVisibleItems(14);
    color_ = new QComboBox(parent);
    color_->setObjectName(QStringLiteral("cbKolor") + names.font);
    fillColors(color_);

    styleRow_ = new QWidget(parent);
    bold_ = toggle(styleRow_, QStringLiteral("bBold") + names.style, QStringLiteral("B"));
    italic_ = toggle(styleRow_, QStringLiteral("bItalic") + names.style, QStringLiteral("I"));
    underline_ = toggle(styleRow_, QStringLiteral("bUnderline") + names.style, QStringLiteral("U"));
    strikeOut_ = toggle(styleRow_, QStringLiteral("bStrikeOut") + names.style, QStringLiteral("S"));
    // Each toggle is shown in its own style.
    QFont f = bold_->font();
    f.setBold(true);
    bold_->setFont(f);
    f = italic_->font();
    f.setItalic(true);
    italic_->setFont(f);
    f = underline_->font();
    f.setUnderline(true);
    underline_->setFont(f);
    f = strikeOut_->font();
    f.setStrikeOut(true);
    strikeOut_->setFont(f);
    auto *styles = new QHBoxLayout(styleRow_);
    styles->setContentsMargins(0, 0, 0, 0);
    styles->setSpacing(2);
    styles->addWidget(new QLabel(QStringLiteral("Styl:"), styleRow_));
    for (QToolButton *b : {bold_, italic_, underline_, strikeOut_})
        styles->addWidget(b);

    alignmentRow_ = new QWidget(parent);
    left_ = toggle(alignmentRow_, QStringLiteral("bLeft") + names.alignment, QString());
    center_ = toggle(alignmentRow_, QStringLiteral("bCenter") + names.alignment, QString());
    right_ = toggle(alignmentRow_, QStringLiteral("bRight") + names.alignment, QString());
    left_->setIcon(alignmentIcon(Qt::AlignLeft));
    center_->setIcon(alignmentIcon(Qt::AlignHCenter));
    right_->setIcon(alignmentIcon(Qt::AlignRight));
    left_->setToolTip(QStringLiteral("Do lewej"));
    center_->setToolTip(QStringLiteral("Do środka"));
    right_->setToolTip(QStringLiteral("Do prawej"));
    auto *aligns = new QHBoxLayout(alignmentRow_);
    aligns->setContentsMargins(0, 0, 0, 0);
    aligns->setSpacing(2);
    aligns->addWidget(new QLabel(QStringLiteral("Wyrównanie:"), alignmentRow_));
    for (QToolButton *b : {left_, center_, right_}) {
        aligns->addWidget(b);
        // Connected to clicked rather than toggled, so only presses by the operator reach
        // alignmentClicked(); setChecked() in set() does not emit clicked, which is why set()
        // needs no blocker for these buttons.
        connect(b, &QToolButton::clicked, this, [this, b](bool checked) { alignmentClicked(b, checked); });
    }

    // Every list change and every toggled signal reapplies the character formatting. toggled also
    // fires on setChecked(), so set() blocks the style buttons while it fills them.
    connect(font_, &QFontComboBox::currentFontChanged, this, [this] { applyCharacters(); });
    connect(size_, &QComboBox::currentIndexChanged, this, [this] { applyCharacters(); });
    connect(color_, &QComboBox::currentIndexChanged, this, [this] { applyCharacters(); });
    for (QToolButton *b : {bold_, italic_, underline_, strikeOut_})
        connect(b, &QToolButton::toggled, this, [this] { applyCharacters(); });
}

void FormatControls::addTo(QGridLayout *grid)
{
    // Only row 0 is filled here: each label goes in an even column and its list in the next
    // column. The style and alignment rows are placed by the caller through styleRow() and
    // alignmentRow().
    QWidget *parent = grid->parentWidget();
    grid->addWidget(new QLabel(QStringLiteral("Czcionka:"), parent), 0, 0);
    grid->addWidget(font_, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("Wielkość:"), parent), 0, 2);
    grid->addWidget(size_, 0, 3);
    grid->addWidget(new QLabel(QStringLiteral("Kolor:"), parent), 0, 4);
    grid->addWidget(color_, 0, 5);
}

void FormatControls::set(const DocumentFormat &format, bool applyCharactersToo, bool applyAlignmentToo)
{
    // Without the blockers each of the three list changes would rewrite the whole document; when
    // asked, the formatting is applied once at the end instead.
    const QSignalBlocker b1(font_), b2(size_), b3(color_);
    font_->setCurrentFont(QFont(format.fontName));
    // currentFont falls back to a font that exists; keep the stored name shown all the same.
    font_->setEditText(format.fontName);
    // A stored size missing from the list falls back to the "11" entry; for example, if 13 is not
    // listed, the index is -1 and "11" is selected.
    const int sizeIndex = int(SettingsDictionary::fontSizes().indexOf(QString::number(format.fontSize)));
    size_->setCurrentIndex(sizeIndex >= 0 ? sizeIndex : int(SettingsDictionary::fontSizes().indexOf("11")));
    // A colour that is not one of the sixteen gets an "Inny" item with its own swatch. Later calls
    // with the same colour find that item, so each distinct colour is added only once.
    int colorIndex = color_->findData(format.color);
    if (colorIndex < 0) {
        QPixmap swatch(16, 12);
        swatch.fill(fmt::colorFromInt(format.color));
        color_->addItem(QIcon(swatch), QStringLiteral("Inny"), format.color);
        colorIndex = color_->count() - 1;
    }
    color_->setCurrentIndex(colorIndex);
    for (auto [button, on] : {std::pair{bold_, format.bold},
                              {italic_, format.italic},
                              {underline_, format.underline},
                              {strikeOut_, format.strikeOut}}) {
        // Blocked one by one: an unblocked toggled signal would reapply the characters once for
        // each style.
        const QSignalBlocker block(button);
        button->setChecked(on);
    }
    // A code of 0, or any code outside 1 to 3, leaves all three buttons up.
    left_->setChecked(format.alignmentCode == 1);
    center_->setChecked(format.alignmentCode == 2);
    right_->setChecked(format.alignmentCode == 3);
    if (applyCharactersToo)
        applyCharacters();
    // Alignment is applied only for codes 1 to 3; with any other code, the paragraphs keep the
    // alignment they already have.
    if (applyAlignmentToo && format.alignmentCode >= 1 && format.alignmentCode <= 3)
        applyAlignment(format.alignment());
}

DocumentFormat FormatControls::format() const
{
    DocumentFormat f;
    // currentText() rather than currentFont(), so a stored name shown by setEditText() is returned
    // even when no such font is installed.
    f.fontName = font_->currentText();
    // A size text that is not a number gives 0.
    f.fontSize = size_->currentText().toInt();
    f.color = color_->currentData().toInt();
    f.bold = bold_->isChecked();
    f.italic = italic_->isChecked();
    f.underline = underline_->isChecked();
    f.strikeOut = strikeOut_->isChecked();
    f.alignmentCode = alignmentCode();
    return f;
}

int FormatControls::alignmentCode() const
{
    // If more than one button is down, right wins over centre and centre over left; no button down
    // gives 0.
    return right_->isChecked() ? 3 : center_->isChecked() ? 2 : left_->isChecked() ? 1 : 0;
}

void FormatControls::applyCharacters()
{
    // Built from format(), so the document gets exactly what the controls show.
    const DocumentFormat f = format();
    QTextCharFormat chars;
    chars.setFontFamilies({f.fontName});
    chars.setFontPointSize(f.fontSize);
    chars.setForeground(f.qcolor());
    // Weight is always set explicitly, so turning Bold off also clears the bold that an earlier
    // merge left on the text.
    chars.setFontWeight(f.bold ? QFont::Bold : QFont::Normal);
    chars.setFontItalic(f.italic);
    chars.setFontUnderline(f.underline);
    chars.setFontStrikeOut(f.strikeOut);
    QTextCursor cursor(editor_->document());
    cursor.select(QTextCursor::Document);
    // A merge changes only the properties set here; anything else the characters carry from a
    // loaded file stays.
    cursor.mergeCharFormat(chars);
    // An empty editor has no characters to carry it: its paragraph does, for what is typed.
    cursor.mergeBlockCharFormat(chars);
    // What is typed next takes the same formatting.
    editor_->mergeCurrentCharFormat(chars);
    // The default font covers text that has no character format of its own.
    QFont font(f.fontName);
    font.setPointSize(f.fontSize);
    editor_->document()->setDefaultFont(font);
}

void FormatControls::alignmentClicked(QToolButton *button, bool checked)
{
    // When a button is released: with allowAllUp false it is pushed down again and its alignment
    // reapplied; with allowAllUp true the buttons stay up and the text keeps its alignment.
    if (!checked) {
        if (!allowAllUp_)
            button->setChecked(true); // one of the group stays down
        else
            return; // releasing a button changes nothing
    }
    // Exclusive by hand: pressing one button releases the other two.
    for (QToolButton *other : {left_, center_, right_})
        if (other != button)
            other->setChecked(false);
    applyAlignment(button == right_ ? Qt::AlignRight : button == center_ ? Qt::AlignHCenter : Qt::AlignLeft);
}

void FormatControls::applyAlignment(Qt::Alignment alignment)
{
    QTextCursor cursor(editor_->document());
    cursor.select(QTextCursor::Document);
    QTextBlockFormat block;
    block.setAlignment(alignment);
    // Sets the alignment of every paragraph and keeps their other block properties.
    cursor.mergeBlockFormat(block);
    // The selection goes, the caret stays at the start.
    editor_->setTextCursor(QTextCursor(editor_->document()));
}
