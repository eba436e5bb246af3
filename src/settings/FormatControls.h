#pragma once

#include "data/Settings.h"

#include <QObject>
#include <QString>

class QComboBox;
class QFontComboBox;
class QGridLayout;
class QTextEdit;
class QToolButton;
class QWidget;

// Font, size, colour, the four style toggles and the three alignment buttons of one rich-text
// editor. Every control acts on the editor at once, so the editor shows the chosen formatting.
class FormatControls : public QObject {
    Q_OBJECT
public:
    struct Names {
        QString font;      // "UmA" gives cbFontUmA, cbWielkoscUmA, cbKolorUmA
        QString style;     // "UmA" gives bBoldUmA, bItalicUmA, bUnderlineUmA, bStrikeOutUmA
        QString alignment; // "UA" gives bLeftUA, bCenterUA, bRightUA
    };

    // allowAllUp: the alignment buttons may all be released (the letterhead's).
    FormatControls(QWidget *parent, QTextEdit *editor, const Names &names, bool allowAllUp);

    // Puts the controls into a grid: labels and lists in row 0, styles and alignment in row 1.
    void addTo(QGridLayout *grid);
    QWidget *styleRow() const { return styleRow_; }
    QWidget *alignmentRow() const { return alignmentRow_; }

    // Sets every control. The editor takes the characters' formatting and the alignment only when
    // asked: a letterhead file keeps the formatting it carries.
    void set(const DocumentFormat &format, bool applyCharacters, bool applyAlignment);
    // What the controls show ("Courier New", 11, ...); copies are not theirs.
    DocumentFormat format() const;
    // "3" right, "2" centre, "1" left, "0" none down.
    int alignmentCode() const;
    // Applies font, size, colour and style to the whole text of the editor.
    void applyCharacters();

    static void fillColors(QComboBox *box);

private:
    void alignmentClicked(QToolButton *button, bool checked);
    void applyAlignment(Qt::Alignment alignment);

    QTextEdit *editor_;
    bool allowAllUp_;
    QFontComboBox *font_;
    QComboBox *size_;
    QComboBox *color_;
    QToolButton *bold_, *italic_, *underline_, *strikeOut_;
    QToolButton *left_, *center_, *right_;
    QWidget *styleRow_;
    QWidget *alignmentRow_;
};
