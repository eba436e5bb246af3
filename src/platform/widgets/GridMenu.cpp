/*
 * Gives a table view a context menu to fit the column widths, search the rows, print them or
 * export them to a CSV file. Every action works on the shown columns in their on-screen order, so
 * hidden or moved columns appear in the output as they appear on screen. The search, the printout
 * and the export first read a paged model whole with RowsAbove::readWhole. findRow, csvText and
 * printedGrid take the grid as a parameter and keep no state of their own.
 */
#include "platform/widgets/GridMenu.h"

#include "platform/Messages.h"
#include "platform/Printing.h"
#include "platform/report/Report.h"
#include "platform/widgets/RowsAbove.h"

#include <QAbstractItemModel>
#include <QFile>
#include <QFileDialog>
#include <QHeaderView>
#include <QInputDialog>
#include <QMenu>
#include <QTableView>

namespace {

QList<int> shownColumns(const QTableView &grid)
{
    QList<int> cols;
    const int count = grid.model() ? grid.model()->columnCount() : 0;
    for (int v = 0; v < count; ++v) {
        // logicalIndex turns visual position v into a model column, so moved columns keep their
        // on-screen order.
        const int c = grid.horizontalHeader()->logicalIndex(v);
        if (!grid.isColumnHidden(c))
            cols << c;
    }
    return cols;
}

QString csvField(const QString &text)
{
    // Text with a semicolon, a quote or a line break is quoted. For example, a"b becomes "a""b".
    if (!text.contains(QLatin1Char(';')) && !text.contains(QLatin1Char('"')) && !text.contains(QLatin1Char('\n')) &&
        !text.contains(QLatin1Char('\r')))
        return text;
    return QLatin1Char('"') + QString(text).replace(QStringLiteral("\""), QStringLiteral("\"\"")) + QLatin1Char('"');
}

QString cellText(const QAbstractItemModel &m, int row, int col)
{
    return m.data(m.index(row, col)).toString();
}

} // namespace

GridMenu *GridMenu::install(QTableView *grid, Messages *messages, Printing *printing, const QString &title)
{
    // The menu object is a child of the grid, so it is deleted with the grid.
    return new GridMenu(grid, messages, printing, title);
}

GridMenu::GridMenu(QTableView *grid, Messages *messages, Printing *printing, const QString &title)
        : QObject(grid), grid_(grid), messages_(messages), printing_(printing), title_(title)
{
    grid->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(grid, &QWidget::customContextMenuRequested, this, &GridMenu::showMenu);
}

void GridMenu::showMenu(const QPoint &pos)
{
    QMenu menu(grid_);
    menu.setObjectName(QStringLiteral("gridMenu"));
    connect(menu.addAction(QStringLiteral("Dopasuj szerokość kolumn")), &QAction::triggered, this,
            &GridMenu::fitColumns);
    connect(menu.addAction(QStringLiteral("Szukaj...")), &QAction::triggered, this, &GridMenu::search);
    menu.addSeparator();
    QAction *print = menu.addAction(QStringLiteral("Drukuj..."));
    print->setEnabled(printing_ != nullptr);
    connect(print, &QAction::triggered, this, &GridMenu::print);
    connect(menu.addAction(QStringLiteral("Eksportuj do pliku CSV...")), &QAction::triggered, this,
            &GridMenu::exportCsv);
    // exec blocks until an action is chosen or the menu is closed. Its actions run while the menu
    // is still on the stack.
    menu.exec(grid_->viewport()->mapToGlobal(pos));
}

void GridMenu::fitColumns()
{
    // Hidden columns keep their widths.
    for (int c : shownColumns(*grid_))
        grid_->resizeColumnToContents(c);
}

int GridMenu::findRow(const QTableView &grid, const QString &text, int after)
{
    const QAbstractItemModel *m = grid.model();
    // No model, or nothing to find, gives -1. An empty model also gives -1, since the loop never
    // runs and no modulo by zero is reached.
    if (!m || text.isEmpty())
        return -1;
    const int rows = m->rowCount();
    const QList<int> cols = shownColumns(grid);
    for (int i = 1; i <= rows; ++i) {
        // The search starts at the row after after and wraps, so the current row is checked last.
        // With 5 rows and after = 4, i = 1 gives row 0. With after = -1, the search starts at row
        // 0.
        const int row = ((after + i) % rows + rows) % rows;
        for (int c : cols)
            if (cellText(*m, row, c).contains(text, Qt::CaseInsensitive))
                return row;
    }
    return -1;
}

bool GridMenu::findNext(const QString &text)
{
    // A list read page by page is read whole first: the search, the printout and the file take
    // every row, not only those scrolled to.
    RowsAbove::readWhole(grid_->model());
    // With no current row, after is -1 and the search starts at the top.
    const int row = findRow(*grid_, text, grid_->currentIndex().isValid() ? grid_->currentIndex().row() : -1);
    if (row < 0) {
        if (messages_)
            messages_->inform(QStringLiteral("Nie znaleziono tekstu \"%1\".").arg(text));
        return false;
    }
    const QList<int> cols = shownColumns(*grid_);
    // The found row becomes current at its first shown column, so the next search starts after it.
    grid_->setCurrentIndex(grid_->model()->index(row, cols.isEmpty() ? 0 : cols.first()));
    grid_->selectRow(row);
    return true;
}

void GridMenu::search()
{
    bool ok = false;
    const QString text = QInputDialog::getText(grid_, QStringLiteral("Szukaj"), QStringLiteral("Szukany tekst:"),
                                               QLineEdit::Normal, {}, &ok);
    // A cancelled dialog or empty text searches nothing.
    if (ok && !text.isEmpty())
        findNext(text);
}

QString GridMenu::csvText(const QTableView &grid)
{
    const QAbstractItemModel *m = grid.model();
    if (!m)
        return {};
    const QList<int> cols = shownColumns(grid);
    QString out;
    QStringList fields;
    for (int c : cols)
        fields << csvField(m->headerData(c, Qt::Horizontal).toString());
    // The header line comes first, then one line per row, with fields split by semicolons and
    // lines ended by CRLF.
    out += fields.join(QLatin1Char(';')) + QStringLiteral("\r\n");
    for (int r = 0; r < m->rowCount(); ++r) {
        fields.clear();
        for (int c : cols)
            fields << csvField(cellText(*m, r, c));
        out += fields.join(QLatin1Char(';')) + QStringLiteral("\r\n");
    }
    return out;
}

void GridMenu::exportCsv()
{
    const QString path = QFileDialog::getSaveFileName(grid_, QStringLiteral("Eksportuj do pliku CSV"), {},
                                                      QStringLiteral("Pliki CSV (*.csv)"));
    // A cancelled dialog returns before the model is read whole.
    if (path.isEmpty())
        return;
    RowsAbove::readWhole(grid_->model());
    QFile f(path);
    // A byte order mark lets spreadsheets read the Polish letters as UTF-8.
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write("\xEF\xBB\xBF") < 0 ||
        f.write(csvText(*grid_).toUtf8()) < 0 || !f.flush()) {
        // Any failing step, whether open, either write or the flush, gives the same one error
        // message.
        if (messages_)
            messages_->error(QStringLiteral("Nie można zapisać pliku %1.").arg(path));
    }
}

std::unique_ptr<report::Report> GridMenu::printedGrid(const QTableView &grid, const QString &title)
{
    using report::BandKind;
    auto rep = std::make_unique<report::Report>(title);
    rep->font = QFont(QStringLiteral("Arial"), 9);
    // Labels are placed in millimetres within the printable width between the margins.
    const double pageWidth = rep->pageSizeMm.width() - rep->marginsMm.left() - rep->marginsMm.right();
    report::Label *heading =
        rep->band(BandKind::Title, 10).addLabel(QStringLiteral("title"), QRectF(0, 0, pageWidth, 8), title);
    QFont bold(QStringLiteral("Arial"), 12, QFont::Bold);
    heading->font = bold;

    const QAbstractItemModel *m = grid.model();
    const QList<int> cols = shownColumns(grid);
    double total = 0;
    for (int c : cols)
        total += std::max(1, grid.columnWidth(c));
    report::Band &header = rep->band(BandKind::ColumnHeader, 6);
    report::Band &detail = rep->band(BandKind::Detail, 5);
    double x = 0;
    for (int c : cols) {
        // Each column gets its share of the page. For example, widths of 100 and 300 px across 180
        // mm give 45 mm and 135 mm.
        const double w = pageWidth * std::max(1, grid.columnWidth(c)) / total;
        const QString key = QStringLiteral("c%1").arg(c);
        // The cell is inset by half a millimetre on each side, so neighbouring texts do not touch.
        const QRectF rect(x + 0.5, 0.5, w - 1, 4.5);
        report::Label *l =
            header.addLabel(QStringLiteral("h") + key, rect, m->headerData(c, Qt::Horizontal).toString());
        l->font = QFont(QStringLiteral("Arial"), 9, QFont::Bold);
        report::DataField *f = detail.addField(key, rect, key);
        if (m->rowCount() > 0)
            f->alignment =
                Qt::Alignment(m->data(m->index(0, c), Qt::TextAlignmentRole).toInt()) & Qt::AlignHorizontal_Mask;
        if (!(f->alignment & Qt::AlignHorizontal_Mask))
            f->alignment = Qt::AlignLeft;
        f->alignment |= Qt::AlignVCenter;
        // The heading follows its column's alignment.
        l->alignment = f->alignment;
        x += w;
    }
    header.frame = report::Frame{false, false, false, true};
    report::Rows rows;
    rows.reserve(m ? m->rowCount() : 0);
    for (int r = 0; m && r < m->rowCount(); ++r) {
        report::Row row;
        for (int c : cols)
            row.insert(QStringLiteral("c%1").arg(c), cellText(*m, r, c));
        rows.append(row);
    }
    rep->setRows(std::move(rows));
    return rep;
}

void GridMenu::print()
{
    if (!printing_)
        return;
    RowsAbove::readWhole(grid_->model());
    std::unique_ptr<report::Report> rep = printedGrid(*grid_, title_);
    // The report is paginated before the preview is shown.
    rep->paginate();
    printing_->preview(*rep);
    // The operator confirms after seeing the preview. No prompt is shown without messages_.
    if (messages_ && !messages_->ask(QStringLiteral("Czy rozpocząć drukowanie?")))
        return;
    printing_->print(*rep, 1);
}
