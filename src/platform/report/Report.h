#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QMarginsF>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QVariant>
#include <QVariantMap>
#include <QVector>
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QPainter;
class QSqlQuery;
class QTextDocument;

// A small banded report generator: A4 pages measured in millimetres, bands of elements, rows of
// data, and one painting path shared by the preview, the printer and PDF files.
namespace report {

using Row = QVariantMap;
using Rows = QVector<Row>;

// Reads every row of an executed query, keyed by the names the query gives its columns.
Rows readRows(QSqlQuery &query);
// A row's value by column name; the name is matched without regard to case.
QVariant fieldValue(const Row &row, const QString &column);

// Lines drawn along the sides of a band or an element.
struct Frame {
    bool left = false;
    bool top = false;
    bool right = false;
    bool bottom = false;
    double widthMm = 0.2;

    static Frame all() { return {true, true, true, true}; }
    static Frame sidesAndBottom() { return {true, false, true, true}; }
    bool any() const { return left || top || right || bottom; }
};

class Element {
public:
    Element(const QString &elementName, const QRectF &rect) : name(elementName), rectMm(rect) {}
    virtual ~Element() = default;

    QString name;  // lets the code that fills a report find the element again
    QRectF rectMm; // relative to the band's top left corner
    Frame frame;
    bool visible = true;
};

// Text in one font; labels, data fields and expressions differ only in where the text comes from.
class TextElement : public Element {
public:
    using Element::Element;
    virtual QString text(const Row &row) const = 0;

    std::optional<QFont> font; // the band's or the report's font when unset
    QColor color = Qt::black;
    Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignTop;
    bool wordWrap = false;
};

class Label : public TextElement {
public:
    Label(const QString &elementName, const QRectF &rect, const QString &text)
            : TextElement(elementName, rect), caption(text)
    {}
    QString text(const Row &) const override { return caption; }
    QString caption;
};

// The value of one column of the current row, as its default text unless a format is given.
class DataField : public TextElement {
public:
    DataField(const QString &elementName, const QRectF &rect, const QString &columnName)
            : TextElement(elementName, rect), column(columnName)
    {}
    QString text(const Row &row) const override;
    QString column;
    std::function<QString(const QVariant &)> format;
};

class Expression : public TextElement {
public:
    Expression(const QString &elementName, const QRectF &rect, std::function<QString(const Row &)> textOf)
            : TextElement(elementName, rect), compute(std::move(textOf))
    {}
    QString text(const Row &row) const override { return compute ? compute(row) : QString(); }
    std::function<QString(const Row &)> compute;
};

// "Strona N z M": the number of the page it is painted on and the report's page count.
class PageNumber : public TextElement {
public:
    PageNumber(const QString &elementName, const QRectF &rect, const QString &text = QStringLiteral("Strona %1 z %2"))
            : TextElement(elementName, rect), pattern(text)
    {}
    QString text(const Row &) const override { return pattern; }
    QString textFor(int page, int pageCount) const { return pattern.arg(page + 1).arg(pageCount); }
    QString pattern;
};

// A picture scaled to its frame, keeping its proportions, centred.
class Picture : public Element {
public:
    using Element::Element;
    QImage image;
};

// Rich text. A growing element takes the height of its content and, in a detail band, continues
// on the next pages; any other is cut to its frame.
class RichText : public Element {
public:
    RichText(const QString &name, const QRectF &rectMm);
    ~RichText() override;

    // Takes a copy of the document, so the report never changes the one on screen.
    void setDocument(const QTextDocument &doc);
    void setPlainText(const QString &text);
    void clear();
    bool isEmpty() const;
    // The font of text that carries none of its own.
    void setDefaultFont(const QFont &font);
    QFont defaultFont() const;
    QString toPlainText() const;

    // The copy laid out for the report's resolution and this element's width.
    QTextDocument &layoutDocument() const;

    bool grows = false;

private:
    std::optional<QFont> defaultFont_;
    std::unique_ptr<QTextDocument> doc_;
};

enum class BandKind { PageHeader, Title, ColumnHeader, Detail, Summary, PageFooter };

class Band {
public:
    explicit Band(BandKind bandKind) : kind(bandKind) {}

    Label *addLabel(const QString &name, const QRectF &rectMm, const QString &caption);
    DataField *addField(const QString &name, const QRectF &rectMm, const QString &column);
    Expression *addExpression(const QString &name, const QRectF &rectMm, std::function<QString(const Row &)> compute);
    Picture *addPicture(const QString &name, const QRectF &rectMm);
    RichText *addRichText(const QString &name, const QRectF &rectMm);
    PageNumber *addPageNumber(const QString &name, const QRectF &rectMm);

    Element *find(const QString &name) const;
    const std::vector<std::unique_ptr<Element>> &elements() const { return elements_; }
    // The one growing rich text of the band, if any.
    RichText *growingElement() const;

    BandKind kind;
    double heightMm = 0;
    bool enabled = false;      // bands exist from the start and are switched on by use
    std::optional<QFont> font; // for its text elements without a font of their own
    Frame frame;
    // The band sits at the bottom of the space left on the page (above the page footer).
    bool alignToBottom = false;

private:
    template <class T, class... Args> T *add(Args &&...args);
    std::vector<std::unique_ptr<Element>> elements_;
};

class Report {
public:
    explicit Report(const QString &title = QString());
    ~Report();
    Report(const Report &) = delete;
    Report &operator=(const Report &) = delete;

    // The band of a kind; asking for it switches it on. Its height is given in millimetres.
    Band &band(BandKind kind, double heightMm);
    Band &band(BandKind kind) { return *bands_[size_t(kind)]; }
    const Band &band(BandKind kind) const { return *bands_[size_t(kind)]; }
    Element *find(const QString &name) const;
    template <class T> T *find(const QString &name) const { return dynamic_cast<T *>(find(name)); }

    // The rows of the detail band. Without rows the detail band is printed once.
    void setRows(Rows rows);
    const std::optional<Rows> &rows() const { return rows_; }

    QString title;
    QSizeF pageSizeMm{210, 297};
    QMarginsF marginsMm{10, 10, 10, 10};
    QFont font;
    // With rows set but none there, print the page anyway (headers, title, summary).
    bool printIfEmpty = true;
    int copies = 1;

    // Lays the report out into pages; done again whenever the content may have changed.
    void paginate();
    int pageCount();
    // Paints one page (from 0) into the target rectangle, which stands for the whole sheet.
    void paintPage(QPainter &painter, int page, const QRectF &target);

    // Layout resolution in dots per inch; coordinates inside the report are in these dots.
    static double dpi();
    static double toDots(double mm);

private:
    struct Piece {
        const Band *band = nullptr;
        int row = -1;
        double y = 0; // top of the band on the page, in dots
        double height = 0;
        // Part of the growing element's content shown here, in the content's own dots.
        double sliceFrom = 0;
        double sliceTo = 0;
        bool continuation = false;
    };
    using Page = std::vector<Piece>;

    void paintPiece(QPainter &painter, const Piece &piece, int page);
    const Row &rowAt(int index) const;

    std::array<std::unique_ptr<Band>, 6> bands_;
    std::optional<Rows> rows_;
    std::vector<Page> pages_;
    bool paginated_ = false;
};

} // namespace report
