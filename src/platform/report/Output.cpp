/*
 * Turns a Report into output: a PDF file, printer pages or a picture of one page, each by calling
 * Report::paintPage with a rectangle covering the whole sheet in the device's own units.
 * PreviewDialog paginates once when built, keeps the page index and zoom, and redraws the shown
 * page as an image in render() whenever the page, the zoom or, while fitting, the viewport size
 * changes. An optional print action adds a print button.
 */
#include "platform/report/Output.h"

#include "platform/report/Report.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>
#include <algorithm>

namespace report {

bool writePdf(Report &report, const QString &path, QString *error)
{
    // Paginated afresh, so changes since the last layout count.
    report.paginate();
    const int pages = report.pageCount();
    if (pages == 0) {
        if (error)
            *error = QStringLiteral("Wydruk nie ma żadnej strony.");
        return false;
    }
    QPdfWriter writer(path);
    // At the report's own resolution the writer's width and height are the page in layout dots, so
    // paintPage scales by 1.
    writer.setResolution(qRound(Report::dpi()));
    writer.setPageLayout(
        QPageLayout(QPageSize(report.pageSizeMm, QPageSize::Millimeter), QPageLayout::Portrait, QMarginsF(0, 0, 0, 0)));
    writer.setTitle(report.title);
    writer.setCreator(QStringLiteral("Drivana"));
    QPainter painter;
    if (!painter.begin(&writer)) {
        if (error)
            *error = QStringLiteral("Nie można zapisać pliku %1.").arg(path);
        return false;
    }
    // The whole sheet, since the page layout has no margins.
    const QRectF sheet(0, 0, writer.width(), writer.height());
    for (int i = 0; i < pages; ++i) {
        if (i > 0)
            writer.newPage();
        report.paintPage(painter, i, sheet);
    }
    return painter.end();
}

bool paintOnPrinter(Report &report, QPrinter &printer)
{
    report.paginate();
    const int pages = report.pageCount();
    if (pages == 0)
        return false;
    printer.setDocName(report.title);
    // A printer that makes copies itself gets the pages once; otherwise a copy count of 3 sends
    // all pages three times in order, and a count below 1 becomes 1.
    const int copies = printer.supportsMultipleCopies() ? 1 : std::max(1, printer.copyCount());
    QPainter painter;
    if (!painter.begin(&printer))
        return false;
    // The painter starts at the corner of the printable area; the report paints the whole sheet.
    const QRectF paper = printer.paperRect(QPrinter::DevicePixel);
    const QRectF printable = printer.pageRect(QPrinter::DevicePixel);
    // With the printable area 50 device pixels in and 60 down, the sheet starts at (-50, -60), so
    // the report's margins are measured from the paper's edge.
    const QRectF sheet(paper.left() - printable.left(), paper.top() - printable.top(), paper.width(), paper.height());
    bool firstPage = true;
    for (int copy = 0; copy < copies; ++copy) {
        for (int i = 0; i < pages; ++i) {
            // Every page after the very first, across copies, starts a new sheet; a failed newPage
            // stops printing.
            if (!firstPage && !printer.newPage())
                return false;
            firstPage = false;
            report.paintPage(painter, i, sheet);
        }
    }
    return painter.end();
}

// The page is scaled to fill size exactly, so a size of another aspect stretches it.
QImage renderPage(Report &report, int page, const QSize &size)
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform);
    report.paintPage(painter, page, QRectF(QPointF(0, 0), QSizeF(size)));
    return image;
}

// --- PreviewDialog

namespace {
QPushButton *toolButton(const QString &name, const QString &text, const QString &tip, QWidget *parent)
{
    auto *b = new QPushButton(text, parent);
    b->setObjectName(name);
    b->setToolTip(tip);
    // A button that is not auto-default never becomes the dialog's default, so Enter presses none
    // of them.
    b->setAutoDefault(false);
    return b;
}
} // namespace

PreviewDialog::PreviewDialog(Report &report, QWidget *parent) : QDialog(parent), report_(report)
{
    setObjectName(QStringLiteral("PreviewDialog"));
    setWindowTitle(report.title.isEmpty() ? QStringLiteral("Podgląd wydruku") : report.title);
    setModal(true);

    report_.paginate();
    // Taken once here; later changes to the report do not reach the dialog.
    pageCount_ = report_.pageCount();

    auto button = [this](const char *name, const QString &text, const QString &tip) {
        return toolButton(QString::fromLatin1(name), text, tip, this);
    };
    first_ = button("bPierwsza", QStringLiteral("|<"), QStringLiteral("Pierwsza strona"));
    previous_ = button("bPoprzednia", QStringLiteral("<"), QStringLiteral("Poprzednia strona"));
    next_ = button("bNastepna", QStringLiteral(">"), QStringLiteral("Następna strona"));
    last_ = button("bOstatnia", QStringLiteral(">|"), QStringLiteral("Ostatnia strona"));
    auto *fit = button("bCalaStrona", QStringLiteral("Cała strona"), QStringLiteral("Pokaż całą stronę"));
    auto *zoomIn = button("bPowieksz", QStringLiteral("+"), QStringLiteral("Powiększ"));
    auto *zoomOut = button("bPomniejsz", QStringLiteral("-"), QStringLiteral("Pomniejsz"));
    printButton_ = button("bDrukuj", QStringLiteral("Drukuj"), QStringLiteral("Drukuj"));
    auto *close = button("bZamknij", QStringLiteral("Zamknij"), QStringLiteral("Zamknij podgląd"));
    // Shown only once setPrintAction gives an action.
    printButton_->hide();
    pageNumber_ = new QLabel(this);
    pageNumber_->setObjectName(QStringLiteral("lStrona"));

    auto *tools = new QHBoxLayout;
    const QList<QWidget *> navigation = {first_, previous_, pageNumber_, next_, last_, fit, zoomIn, zoomOut};
    for (QWidget *w : navigation)
        tools->addWidget(w);
    tools->addStretch();
    tools->addWidget(printButton_);
    tools->addWidget(close);

    pageView_ = new QLabel;
    pageView_->setAlignment(Qt::AlignCenter);
    scroll_ = new QScrollArea(this);
    scroll_->setWidget(pageView_);
    scroll_->setWidgetResizable(true);
    scroll_->setAlignment(Qt::AlignCenter);
    scroll_->setBackgroundRole(QPalette::Dark);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(tools);
    layout->addWidget(scroll_, 1);

    connect(first_, &QPushButton::clicked, this, [this] { showPage(0); });
    connect(previous_, &QPushButton::clicked, this, [this] { showPage(page_ - 1); });
    connect(next_, &QPushButton::clicked, this, [this] { showPage(page_ + 1); });
    connect(last_, &QPushButton::clicked, this, [this] { showPage(pageCount_ - 1); });
    connect(fit, &QPushButton::clicked, this, [this] { zoomToFit(); });
    // Each step multiplies or divides by 1.25: 1.0 becomes 1.25, then 1.5625, and setZoom clamps
    // the result.
    connect(zoomIn, &QPushButton::clicked, this, [this] { setZoom(zoom_ * 1.25); });
    connect(zoomOut, &QPushButton::clicked, this, [this] { setZoom(zoom_ / 1.25); });
    connect(printButton_, &QPushButton::clicked, this, [this] {
        if (print_)
            print_();
    });
    connect(close, &QPushButton::clicked, this, &QDialog::accept);

    // Two thirds of the screen's width and nine tenths of its height, or a fixed size with no
    // screen.
    if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        resize(area.width() * 2 / 3, area.height() * 9 / 10);
    } else {
        resize(800, 900);
    }
    // This first render uses zoom 1.0; showEvent fits the page once the viewport has its size.
    render();
}

void PreviewDialog::setPrintAction(std::function<void()> print)
{
    print_ = std::move(print);
    printButton_->setVisible(bool(print_));
}

void PreviewDialog::showPage(int page)
{
    // With no pages the range is 0 to 0, so page_ stays 0.
    page_ = std::clamp(page, 0, std::max(0, pageCount_ - 1));
    render();
}

void PreviewDialog::setZoom(double pixelsPerMm)
{
    // A chosen zoom ends fitting, so later resizes keep it.
    fitting_ = false;
    zoom_ = std::clamp(pixelsPerMm, 0.5, 40.0);
    render();
}

void PreviewDialog::zoomToFit()
{
    fitting_ = true;
    // Leaves 8 pixels in each direction: in an 800 by 1000 viewport an A4 page gets min(792 / 210,
    // 992 / 297), about 3.34 pixels per millimetre.
    const QSize room = scroll_->viewport()->size() - QSize(8, 8);
    const double w = report_.pageSizeMm.width();
    const double h = report_.pageSizeMm.height();
    zoom_ = std::max(0.5, std::min(room.width() / w, room.height() / h));
    render();
}

void PreviewDialog::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // While fitting, each show refits the page to the viewport.
    if (fitting_)
        zoomToFit();
}

void PreviewDialog::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    // While fitting, each resize refits the page to the new viewport.
    if (fitting_)
        zoomToFit();
}

void PreviewDialog::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_PageDown: showPage(page_ + 1); return;
    case Qt::Key_PageUp: showPage(page_ - 1); return;
    case Qt::Key_Home: showPage(0); return;
    case Qt::Key_End: showPage(pageCount_ - 1); return;
    // Other keys, Escape among them, go to QDialog.
    default: QDialog::keyPressEvent(event);
    }
}

void PreviewDialog::render()
{
    pageNumber_->setText(pageCount_ == 0 ? QStringLiteral("Brak stron")
                                         : QStringLiteral("Strona %1 z %2").arg(page_ + 1).arg(pageCount_));
    first_->setEnabled(page_ > 0);
    previous_->setEnabled(page_ > 0);
    // Next and last are off on the last page and when there are no pages.
    next_->setEnabled(page_ + 1 < pageCount_);
    last_->setEnabled(page_ + 1 < pageCount_);
    if (pageCount_ == 0) {
        pageView_->clear();
        return;
    }
    // The image is made in device pixels and marked with the ratio: with a ratio of 2, an A4 page
    // at 3.34 px/mm is 1403 pixels wide yet shown about 701 logical pixels wide.
    const double ratio = devicePixelRatioF();
    const QSize size(qRound(report_.pageSizeMm.width() * zoom_ * ratio),
                     qRound(report_.pageSizeMm.height() * zoom_ * ratio));
    QImage image = renderPage(report_, page_, size);
    image.setDevicePixelRatio(ratio);
    pageView_->setPixmap(QPixmap::fromImage(image));
}

} // namespace report
