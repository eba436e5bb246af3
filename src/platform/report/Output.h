#pragma once

#include <QDialog>
#include <QImage>
#include <QSize>
#include <QString>
#include <functional>

class QLabel;
class QPrinter;
class QPushButton;
class QScrollArea;

namespace report {

class Report;

// Writes every page of the report to a PDF file (A4 as the report's page size, the report's
// title as the document title). On failure *error says why.
bool writePdf(Report &report, const QString &path, QString *error = nullptr);

// Paints the report on a printer that is already set up, with the printer's copy count; when the
// printer cannot make copies itself, the pages are sent that many times.
bool paintOnPrinter(Report &report, QPrinter &printer);

// One page as a picture of the given size in device pixels, on white paper.
QImage renderPage(Report &report, int page, const QSize &size);

// The modal preview: one page at a time, opening zoomed to show the whole page.
class PreviewDialog : public QDialog {
    Q_OBJECT
public:
    explicit PreviewDialog(Report &report, QWidget *parent = nullptr);

    // Shows a "Drukuj" button that runs the given action.
    void setPrintAction(std::function<void()> print);

    int currentPage() const { return page_; }
    int pageCount() const { return pageCount_; }
    void showPage(int page);
    // Screen pixels per millimetre of paper.
    double zoom() const { return zoom_; }
    void setZoom(double pixelsPerMm);
    void zoomToFit();

protected:
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void render();

    Report &report_;
    int page_ = 0;
    int pageCount_ = 0;
    double zoom_ = 1.0;
    bool fitting_ = true;
    std::function<void()> print_;
    QScrollArea *scroll_ = nullptr;
    QLabel *pageView_ = nullptr;
    QLabel *pageNumber_ = nullptr;
    QPushButton *first_ = nullptr;
    QPushButton *previous_ = nullptr;
    QPushButton *next_ = nullptr;
    QPushButton *last_ = nullptr;
    QPushButton *printButton_ = nullptr;
};

} // namespace report
