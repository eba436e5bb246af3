/*
 * Lays a banded report out in dots of a fixed 1200 dpi and paints it on any device by scaling.
 * paginate() walks the enabled bands in order: page header, title on the first page, column
 * header, one detail band per row, the summary, and at the end a footer on every page, recording
 * each as a Piece with its position. A detail band whose growing rich text does not fit is split
 * between text lines into slices over several pages, each Piece holding its slice of the document.
 * paintPage() replays one page's Pieces, painting each band's elements from their millimetre
 * rectangles. Changing bands or rows marks the layout stale, so the next count or paint paginates
 * again.
 */
#include "platform/report/Report.h"

#include <QAbstractTextDocumentLayout>
#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <algorithm>
#include <limits>

namespace report {

namespace {

// Every report is laid out at this resolution whatever it is painted on, so the preview, the
// printer and a PDF file break the pages at the same places.
constexpr double kDpi = 1200.0;
// Half a dot of tolerance in layout comparisons, so rounding does not push a line or band that
// just fits onto the next page.
constexpr double kEpsilon = 0.5;

// A 1x1 image whose dots per metre give 1200 dpi, about 47244; documents laid out on it measure
// fonts and lines in layout dots. Made once.
QPaintDevice *layoutDevice()
{
    static QImage device = [] {
        QImage image(1, 1, QImage::Format_ARGB32);
        const int dotsPerMetre = qRound(kDpi / 0.0254);
        image.setDotsPerMeterX(dotsPerMetre);
        image.setDotsPerMeterY(dotsPerMetre);
        return image;
    }();
    return &device;
}

// Painters on other devices get the font in layout dots, so the transformation scales it.
QFont fontInDots(QFont font)
{
    // A 10-point font becomes 10 * 1200 / 72 = 166.67, rounded to 167 pixels; a font given in
    // pixels is left as it is.
    if (font.pointSizeF() > 0)
        font.setPixelSize(std::max(1, qRound(font.pointSizeF() * kDpi / 72.0)));
    return font;
}

// Millimetres to dots edge by edge: 25.4 mm is 1200 dots.
QRectF dotsRect(const QRectF &mm)
{
    return QRectF(Report::toDots(mm.left()), Report::toDots(mm.top()), Report::toDots(mm.width()),
                  Report::toDots(mm.height()));
}

void paintFrame(QPainter &painter, const QRectF &r, const Frame &frame)
{
    if (!frame.any())
        return;
    QPen pen(Qt::black);
    // The frame width is in millimetres and converted like every other length.
    pen.setWidthF(Report::toDots(frame.widthMm));
    painter.save();
    painter.setPen(pen);
    if (frame.left)
        painter.drawLine(r.topLeft(), r.bottomLeft());
    if (frame.top)
        painter.drawLine(r.topLeft(), r.topRight());
    if (frame.right)
        painter.drawLine(r.topRight(), r.bottomRight());
    if (frame.bottom)
        painter.drawLine(r.bottomLeft(), r.bottomRight());
    painter.restore();
}

struct Line {
    double top;
    double bottom;
};

// The text lines of a laid-out document from top to bottom, so pages break between lines.
std::vector<Line> linesOf(QTextDocument &doc)
{
    std::vector<Line> lines;
    for (QTextBlock block = doc.begin(); block.isValid(); block = block.next()) {
        const QTextLayout *layout = block.layout();
        if (!layout)
            continue;
        const double base = layout->position().y();
        for (int i = 0; i < layout->lineCount(); ++i) {
            const QTextLine line = layout->lineAt(i);
            lines.push_back({base + line.y(), base + line.y() + line.height()});
        }
    }
    // Sorted, since blocks are not bound to come in vertical order.
    std::sort(lines.begin(), lines.end(), [](const Line &a, const Line &b) { return a.top < b.top; });
    return lines;
}

// The furthest point not beyond maxTo where the content from `from` can be cut between lines.
double breakPoint(const std::vector<Line> &lines, double contentHeight, double from, double maxTo)
{
    // The rest of the content fits: cut at its end.
    if (maxTo >= contentHeight - kEpsilon)
        return contentHeight;
    // Lines [0,100], [100,200] and [200,300] with from 0 and maxTo 250 give 200; when no line fits
    // whole, from comes back and the caller treats it as no progress.
    double best = from;
    for (const Line &l : lines) {
        if (l.top < from - kEpsilon)
            continue;
        // Sorted by top, so no later line can fit.
        if (l.top > maxTo)
            break;
        if (l.bottom <= maxTo + kEpsilon)
            best = std::max(best, l.bottom);
    }
    return best;
}

// Paints the lines of the document between from and to (document coordinates) with the painter
// already moved so that the document's origin is where it should be. Lines outside are not
// painted at all rather than clipped, so a PDF holds each line's text once.
void paintDocumentSlice(QPainter &painter, QTextDocument &doc, double from, double to)
{
    // Span of the paragraphs lying wholly inside the slice; they are drawn together below.
    double wholeTop = std::numeric_limits<double>::max();
    double wholeBottom = std::numeric_limits<double>::lowest();
    painter.save();
    painter.setPen(Qt::black);
    for (QTextBlock block = doc.begin(); block.isValid(); block = block.next()) {
        QTextLayout *layout = block.layout();
        if (!layout || layout->lineCount() == 0)
            continue;
        const QPointF position = layout->position();
        const double top = position.y() + layout->lineAt(0).y();
        const QTextLine lastLine = layout->lineAt(layout->lineCount() - 1);
        const double bottom = position.y() + lastLine.y() + lastLine.height();
        // The tolerance lets a paragraph ending exactly at the cut count as inside.
        if (top >= from - kEpsilon && bottom <= to + kEpsilon) {
            wholeTop = std::min(wholeTop, top);
            wholeBottom = std::max(wholeBottom, bottom);
        } else if (bottom > from && top < to) {
            // A paragraph cut by the page break: only its lines on this page.
            for (int i = 0; i < layout->lineCount(); ++i) {
                const QTextLine line = layout->lineAt(i);
                const double lineTop = position.y() + line.y();
                if (lineTop >= from - kEpsilon && lineTop + line.height() <= to + kEpsilon)
                    line.draw(&painter, position);
            }
        }
    }
    painter.restore();
    if (wholeTop < wholeBottom) {
        // Whole paragraphs go through the document's own painting, with their decorations; the
        // clip stays clear of the cut paragraphs, which the layout would otherwise paint too.
        QAbstractTextDocumentLayout::PaintContext context;
        context.clip = QRectF(0, wholeTop + 1, doc.textWidth(), wholeBottom - wholeTop - 2);
        context.palette.setColor(QPalette::Text, Qt::black);
        doc.documentLayout()->draw(&painter, context);
    }
}

} // namespace

// An inactive query gives no rows; each row maps field names to values.
Rows readRows(QSqlQuery &query)
{
    Rows rows;
    if (!query.isActive())
        return rows;
    while (query.next()) {
        const QSqlRecord record = query.record();
        Row row;
        for (int i = 0; i < record.count(); ++i)
            row.insert(record.fieldName(i), record.value(i));
        rows.append(row);
    }
    return rows;
}

// The exact key is tried first, then a scan ignoring letter case; a missing column gives a null
// QVariant.
QVariant fieldValue(const Row &row, const QString &column)
{
    const auto exact = row.constFind(column);
    if (exact != row.constEnd())
        return exact.value();
    for (auto it = row.constBegin(); it != row.constEnd(); ++it)
        if (it.key().compare(column, Qt::CaseInsensitive) == 0)
            return it.value();
    return {};
}

// A format function sees the raw value, null included; without one, a null value shows as empty
// text.
QString DataField::text(const Row &row) const
{
    const QVariant v = fieldValue(row, column);
    if (format)
        return format(v);
    return v.isNull() ? QString() : v.toString();
}

// --- RichText

RichText::RichText(const QString &elementName, const QRectF &rect) : Element(elementName, rect)
{
    // An empty document is made at once, so doc_ is never null in the other methods.
    clear();
}

RichText::~RichText() = default;

// The copy is measured on the layout device, in layout dots, with no margin so its text starts at
// the element's corner; a default font set earlier is put back over the copied document's.
void RichText::setDocument(const QTextDocument &doc)
{
    doc_.reset(doc.clone());
    doc_->documentLayout()->setPaintDevice(layoutDevice());
    doc_->setDocumentMargin(0);
    if (defaultFont_)
        doc_->setDefaultFont(*defaultFont_);
}

void RichText::setPlainText(const QString &text)
{
    QTextDocument doc;
    // Set before the text, so the text takes this font.
    if (defaultFont_)
        doc.setDefaultFont(*defaultFont_);
    doc.setPlainText(text);
    setDocument(doc);
}

void RichText::clear()
{
    setPlainText(QString());
}

bool RichText::isEmpty() const
{
    return doc_->isEmpty();
}

void RichText::setDefaultFont(const QFont &font)
{
    // Kept so that a later setDocument or setPlainText applies it as well.
    defaultFont_ = font;
    doc_->setDefaultFont(font);
}

QFont RichText::defaultFont() const
{
    return doc_->defaultFont();
}

QString RichText::toPlainText() const
{
    return doc_->toPlainText();
}

QTextDocument &RichText::layoutDocument() const
{
    // Setting the width lays the document out again, and only lazily; do it only on a change
    // and finish the layout, since pages are broken and painted line by line.
    const double width = Report::toDots(rectMm.width());
    if (doc_->textWidth() != width)
        doc_->setTextWidth(width);
    // Asking for the size makes the layout finish, so line positions are ready for linesOf and
    // painting.
    doc_->documentLayout()->documentSize();
    return *doc_;
}

// --- Band

template <class T, class... Args> T *Band::add(Args &&...args)
{
    // The band owns every element; the returned pointer stays valid while the band lives.
    auto element = std::make_unique<T>(std::forward<Args>(args)...);
    T *raw = element.get();
    elements_.push_back(std::move(element));
    return raw;
}

Label *Band::addLabel(const QString &name, const QRectF &rectMm, const QString &caption)
{
    return add<Label>(name, rectMm, caption);
}

DataField *Band::addField(const QString &name, const QRectF &rectMm, const QString &column)
{
    return add<DataField>(name, rectMm, column);
}

Expression *Band::addExpression(const QString &name, const QRectF &rectMm, std::function<QString(const Row &)> compute)
{
    return add<Expression>(name, rectMm, std::move(compute));
}

Picture *Band::addPicture(const QString &name, const QRectF &rectMm)
{
    return add<Picture>(name, rectMm);
}

RichText *Band::addRichText(const QString &name, const QRectF &rectMm)
{
    return add<RichText>(name, rectMm);
}

PageNumber *Band::addPageNumber(const QString &name, const QRectF &rectMm)
{
    return add<PageNumber>(name, rectMm);
}

// With two elements of one name, the first wins.
Element *Band::find(const QString &name) const
{
    for (const auto &e : elements_)
        if (e->name == name)
            return e.get();
    return nullptr;
}

// Only the first visible growing rich text is split across pages; other rich text in the band is
// cut to its frame.
RichText *Band::growingElement() const
{
    for (const auto &e : elements_)
        if (auto *rt = dynamic_cast<RichText *>(e.get()); rt && rt->grows && rt->visible)
            return rt;
    return nullptr;
}

// --- Report

Report::Report(const QString &reportTitle) : title(reportTitle), font(QStringLiteral("Arial"), 10)
{
    // One band per kind, indexed by the kind's value.
    for (size_t i = 0; i < bands_.size(); ++i)
        bands_[i] = std::make_unique<Band>(BandKind(i));
}

Report::~Report() = default;

double Report::dpi()
{
    return kDpi;
}

double Report::toDots(double mm)
{
    return mm * kDpi / 25.4;
}

Band &Report::band(BandKind kind, double heightMm)
{
    Band &b = *bands_[size_t(kind)];
    // Giving a band its height enables it and forces a new pagination.
    b.heightMm = heightMm;
    b.enabled = true;
    paginated_ = false;
    return b;
}

Element *Report::find(const QString &name) const
{
    for (const auto &b : bands_)
        if (Element *e = b->find(name))
            return e;
    return nullptr;
}

void Report::setRows(Rows rows)
{
    rows_ = std::move(rows);
    paginated_ = false;
}

// Index -1, used by bands not tied to a row, and any index out of range give an empty row.
const Row &Report::rowAt(int index) const
{
    static const Row empty;
    if (!rows_ || index < 0 || index >= rows_->size())
        return empty;
    return (*rows_)[index];
}

int Report::pageCount()
{
    // Paginates lazily, on first use after a change.
    if (!paginated_)
        paginate();
    return int(pages_.size());
}

void Report::paginate()
{
    pages_.clear();
    // Set even when returning below with no pages, so the empty result stands until the next
    // change.
    paginated_ = true;
    // Rows were set but none came: no pages unless printIfEmpty. With no rows set at all the
    // detail band is printed once.
    if (rows_ && rows_->isEmpty() && !printIfEmpty)
        return;

    auto heightOf = [](const Band &b) { return b.enabled ? toDots(b.heightMm) : 0.0; };
    const Band &header = band(BandKind::PageHeader);
    const Band &titleBand = band(BandKind::Title);
    const Band &columns = band(BandKind::ColumnHeader);
    const Band &detail = band(BandKind::Detail);
    const Band &summary = band(BandKind::Summary);
    const Band &footer = band(BandKind::PageFooter);

    const double top = toDots(marginsMm.top());
    // Lowest y any band but the footer may reach: an A4 page of 297 mm with a 10 mm bottom margin
    // gives 287 mm, 13559 dots, less the footer's height.
    const double limit = toDots(pageSizeMm.height() - marginsMm.bottom()) - heightOf(footer);
    double y = top;
    bool contentOnPage = false; // anything but the bands repeated on every page

    auto place = [&](const Band &b, int row, double at, double height) {
        pages_.back().push_back({&b, row, at, height, 0, 0, false});
    };
    auto startPage = [&]() {
        pages_.emplace_back();
        y = top;
        if (header.enabled) {
            place(header, -1, y, heightOf(header));
            y += heightOf(header);
        }
        if (pages_.size() == 1 && titleBand.enabled) {
            place(titleBand, -1, y, heightOf(titleBand));
            y += heightOf(titleBand);
        }
        if (columns.enabled) {
            place(columns, -1, y, heightOf(columns));
            y += heightOf(columns);
        }
        contentOnPage = false;
    };
    // A fixed band goes to the next page when it does not fit, unless the page holds nothing yet.
    auto placeFixed = [&](const Band &b, int row) {
        const double h = heightOf(b);
        // A band taller than the page still goes on a page holding only repeated bands, running
        // past the limit, rather than opening page after page.
        if (y + h > limit + kEpsilon && contentOnPage)
            startPage();
        double at = y;
        // A bottom-aligned band sits on the limit when it fits; y then moves to the limit, so the
        // next band starts a new page.
        if (b.alignToBottom && y + h <= limit)
            at = limit - h;
        place(b, row, at, h);
        y = at + h;
        contentOnPage = true;
    };
    auto placeGrowing = [&](const Band &b, int row, RichText &grow) {
        QTextDocument &doc = grow.layoutDocument();
        const double contentHeight = doc.size().height();
        const double bandHeight = heightOf(b);
        const double elementTop = toDots(grow.rectMm.top());
        const double elementHeight = toDots(grow.rectMm.height());
        // Content that fits its element is placed as a fixed band with one slice from 0 to its
        // full height.
        if (contentHeight <= elementHeight + kEpsilon) {
            placeFixed(b, row);
            pages_.back().back().sliceTo = contentHeight;
            return;
        }
        // Band space under the element, added to the last slice only: a 30 mm band with the
        // element at 5 mm, 20 mm high, keeps 5 mm below.
        const double below = std::max(0.0, bandHeight - elementTop - elementHeight);
        const std::vector<Line> lines = linesOf(doc);
        double from = 0;
        bool first = true;
        for (;;) {
            // Only the first slice keeps the band's space above the element; continuation slices
            // start at the page's y.
            const double lead = first ? elementTop : 0.0;
            const double available = limit - y - lead;
            double to = breakPoint(lines, contentHeight, from, from + available);
            // Not one whole line fits in the space left.
            if (to <= from + kEpsilon) {
                if (contentOnPage) {
                    startPage();
                    continue;
                }
                // Not one line fits on an empty page: cut it, or when the repeated bands fill
                // the page already, put the rest here rather than never ending.
                to = available > kEpsilon ? std::min(contentHeight, from + available) : contentHeight;
            }
            const bool last = to >= contentHeight - kEpsilon;
            const double height = lead + (to - from) + (last ? below : 0.0);
            // Pieces after the first are continuations, on which paintPiece paints only the
            // growing text.
            pages_.back().push_back({&b, row, y, height, from, to, !first});
            y += height;
            contentOnPage = true;
            if (last)
                break;
            from = to;
            first = false;
            startPage();
        }
    };

    startPage();
    if (detail.enabled) {
        // With no rows set, the detail band is placed once as row 0, which rowAt answers with an
        // empty row.
        const int count = rows_ ? int(rows_->size()) : 1;
        RichText *grow = detail.growingElement();
        for (int r = 0; r < count; ++r) {
            if (grow)
                placeGrowing(detail, r, *grow);
            else
                placeFixed(detail, r);
        }
    }
    if (summary.enabled)
        placeFixed(summary, -1);
    // Added once every page exists, at the same limit on each.
    if (footer.enabled)
        for (Page &page : pages_)
            page.push_back({&footer, -1, limit, heightOf(footer), 0, 0, false});
}

void Report::paintPage(QPainter &painter, int page, const QRectF &target)
{
    if (!paginated_)
        paginate();
    if (page < 0 || page >= int(pages_.size()))
        return;
    painter.save();
    painter.translate(target.topLeft());
    // Scales layout dots to the target: a PDF at 1200 dpi scales by 1, a 700-pixel preview of an
    // A4 page by 700 / 9921.
    painter.scale(target.width() / toDots(pageSizeMm.width()), target.height() / toDots(pageSizeMm.height()));
    for (const Piece &piece : pages_[size_t(page)])
        paintPiece(painter, piece, page);
    painter.restore();
}

void Report::paintPiece(QPainter &painter, const Piece &piece, int page)
{
    const Band &b = *piece.band;
    // Left margin and printable width in dots; band frames span that width.
    const double left = toDots(marginsMm.left());
    const double width = toDots(pageSizeMm.width() - marginsMm.left() - marginsMm.right());
    const Row &row = rowAt(piece.row);
    RichText *grow = b.growingElement();

    for (const auto &element : b.elements()) {
        if (!element->visible)
            continue;
        QRectF r = dotsRect(element->rectMm).translated(left, piece.y);
        if (element.get() == grow) {
            // Only the slice of the content that belongs to this page.
            if (piece.continuation)
                r.moveTop(piece.y);
            QTextDocument &doc = grow->layoutDocument();
            painter.save();
            // Moves document coordinate sliceFrom to the element's top: a slice from 5000 with the
            // element at 800 translates by -4200, and the clip keeps to the slice.
            painter.translate(r.left(), r.top() - piece.sliceFrom);
            painter.setClipRect(QRectF(0, piece.sliceFrom, r.width(), piece.sliceTo - piece.sliceFrom),
                                Qt::IntersectClip);
            paintDocumentSlice(painter, doc, piece.sliceFrom, piece.sliceTo);
            painter.restore();
            continue;
        }
        // Continuation pieces carry only the growing text.
        if (piece.continuation)
            continue;
        if (auto *text = dynamic_cast<const TextElement *>(element.get())) {
            painter.save();
            // The element's font, else the band's, else the report's, sized in layout dots.
            painter.setFont(fontInDots(text->font.value_or(b.font.value_or(font))));
            painter.setPen(text->color);
            int flags = int(text->alignment);
            if (text->wordWrap)
                flags |= Qt::TextWordWrap;
            const auto *number = dynamic_cast<const PageNumber *>(text);
            // Page numbers get the page index and the page count; other text elements read the
            // row.
            QString shown = number ? number->textFor(page, int(pages_.size())) : text->text(row);
            // A line too long for its frame ends with an ellipsis rather than a letter cut in half.
            if (!text->wordWrap && !shown.contains(QLatin1Char('\n'))) {
                const QFontMetricsF metrics(painter.font(), painter.device());
                if (metrics.horizontalAdvance(shown) > r.width())
                    shown = metrics.elidedText(shown, Qt::ElideRight, r.width());
            }
            painter.drawText(r, flags, shown);
            painter.restore();
        } else if (auto *picture = dynamic_cast<const Picture *>(element.get())) {
            if (!picture->image.isNull()) {
                // Scaled to fit the frame with its aspect kept, then centred in it.
                QSizeF size = QSizeF(picture->image.size()).scaled(r.size(), Qt::KeepAspectRatio);
                QRectF place(QPointF(), size);
                place.moveCenter(r.center());
                painter.save();
                painter.setRenderHint(QPainter::SmoothPixmapTransform);
                painter.drawImage(place, picture->image);
                painter.restore();
            }
        } else if (auto *rich = dynamic_cast<const RichText *>(element.get())) {
            // Cut to its frame, between lines.
            QTextDocument &doc = rich->layoutDocument();
            const double height = doc.size().height();
            // Cut after the last whole line that fits the frame's height.
            const double to = breakPoint(linesOf(doc), height, 0, r.height());
            painter.save();
            painter.translate(r.topLeft());
            painter.setClipRect(QRectF(0, 0, r.width(), r.height()), Qt::IntersectClip);
            paintDocumentSlice(painter, doc, 0, to);
            painter.restore();
        }
        paintFrame(painter, r, element->frame);
    }
    // The band frame is as tall as the piece, which for a split band is its slice.
    paintFrame(painter, QRectF(left, piece.y, width, piece.height), b.frame);
}

} // namespace report
