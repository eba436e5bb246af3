#pragma once

// Windows timed to their first paint, and the bare windows they are measured against: the same
// kinds of widgets in plain layouts, holding rows read through SQLite's C API. Shared by the
// desk's benchmark and the bare program it starts beside the program; needs Qt Widgets and
// SQLite only, so that the bare program loads nothing else.
#include <QAbstractButton>
#include <QAbstractItemModel>
#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QElapsedTimer>
#include <QEvent>
#include <QFile>
#include <QGridLayout>
#include <QGroupBox>
#include <QHash>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QList>
#include <QMainWindow>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSize>
#include <QStandardItemModel>
#include <QStatusBar>
#include <QString>
#include <QStringList>
#include <QTableView>
#include <QTextEdit>
#include <QVBoxLayout>
#include <QVariant>
#include <cstdio>
#include <functional>
#include <sqlite3.h>
#include <utility>

namespace bare {

// Notes the first paint of a window; the paint of its own area comes before its children's, all
// in the same pass, so the pass that carried it has painted the whole window.
class PaintWatch : public QObject {
public:
    bool painted = false;
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            painted = true;
        return QObject::eventFilter(watched, event);
    }
};

// Shows the window and returns once it has been painted.
inline void showAndPaint(QWidget *window, bool maximized = false)
{
    PaintWatch watch;
    window->installEventFilter(&watch);
    if (maximized)
        window->showMaximized();
    else
        window->show();
    QElapsedTimer guard;
    guard.start();
    while (!watch.painted && guard.elapsed() < 10000)
        QApplication::processEvents();
    window->removeEventFilter(&watch);
}

// Runs the work, then the event loop until the widget (a table's rows area, for a table) has been
// painted: an action timed to its repaint. A widget the work left as it was gets no paint; the
// loop then stops after a few turns that brought none.
inline void untilPainted(QWidget *widget, const std::function<void()> &work)
{
    if (auto *area = qobject_cast<QAbstractScrollArea *>(widget))
        widget = area->viewport();
    PaintWatch watch;
    widget->installEventFilter(&watch);
    work();
    for (int turn = 0; turn < 3 && !watch.painted; ++turn)
        QApplication::processEvents();
    widget->removeEventFilter(&watch);
}

// A plain table standing for a real one: the same size, columns, headings and column widths,
// shown on its own. Its rows are replaced as a plain program replaces them: a new model filled
// with every row, then set on the view, which repaints them all.
class BareTable {
public:
    explicit BareTable(const QTableView &like)
    {
        if (const QAbstractItemModel *m = like.model())
            for (int c = 0; c < m->columnCount(); ++c) {
                headers_ << m->headerData(c, Qt::Horizontal).toString();
                widths_ << like.columnWidth(c);
                hidden_ << like.isColumnHidden(c);
            }
        view.verticalHeader()->setVisible(like.verticalHeader()->isVisible());
        view.verticalHeader()->setDefaultSectionSize(like.verticalHeader()->defaultSectionSize());
        view.resize(like.size());
        setRows({});
    }
    void setRows(const QList<QStringList> &rows)
    {
        const int columns = int(headers_.size());
        auto *model = new QStandardItemModel(int(rows.size()), columns, &view);
        model->setHorizontalHeaderLabels(headers_);
        for (qsizetype r = 0; r < rows.size(); ++r)
            for (int c = 0; c < columns; ++c)
                model->setItem(int(r), c, new QStandardItem(rows[r].value(c)));
        QAbstractItemModel *old = view.model();
        QItemSelectionModel *oldSelection = view.selectionModel();
        view.setModel(model);
        delete oldSelection;
        delete old;
        for (int c = 0; c < columns; ++c) {
            view.setColumnWidth(c, widths_[c]);
            view.setColumnHidden(c, hidden_[c]);
        }
    }
    QTableView view;

private:
    QStringList headers_;
    QList<int> widths_;
    QList<bool> hidden_;
};

// A plain combo box standing for a pick list: the same size, shown on its own, refilled as a
// plain program refills one: emptied, every entry added (id in column 0, text in 1), none chosen.
class BareBox {
public:
    explicit BareBox(const QWidget &like) { box.resize(like.size()); }
    void setRows(const QList<QStringList> &rows)
    {
        box.clear();
        for (const QStringList &r : rows)
            box.addItem(r.value(1), r.value(0));
        box.setCurrentIndex(-1);
    }
    QComboBox box;
};

// The rows of a statement through SQLite's C API, as texts: the raw side of a window's limit.
class RawRows {
public:
    explicit RawRows(const QString &file)
    {
        sqlite3_open_v2(file.toUtf8().constData(), &db_, SQLITE_OPEN_READONLY, nullptr);
    }
    ~RawRows() { sqlite3_close(db_); }
    RawRows(const RawRows &) = delete;
    RawRows &operator=(const RawRows &) = delete;

    QList<QStringList> read(const QString &sql, const QVariantList &values = {}) const
    {
        sqlite3_stmt *s = nullptr;
        QList<QStringList> rows;
        const QByteArray text = sql.toUtf8();
        if (sqlite3_prepare_v2(db_, text.constData(), -1, &s, nullptr) != SQLITE_OK) {
            std::fprintf(stderr, "raw: %s\n", sqlite3_errmsg(db_));
            return rows;
        }
        for (qsizetype i = 0; i < values.size(); ++i) {
            const QVariant &v = values[i];
            if (v.typeId() == QMetaType::Int || v.typeId() == QMetaType::LongLong)
                sqlite3_bind_int64(s, int(i) + 1, v.toLongLong());
            else
                sqlite3_bind_text(s, int(i) + 1, v.toString().toUtf8().constData(), -1, SQLITE_TRANSIENT);
        }
        while (sqlite3_step(s) == SQLITE_ROW) {
            QStringList row;
            for (int c = 0; c < sqlite3_column_count(s); ++c)
                row << QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(s, c)),
                                         sqlite3_column_bytes(s, c));
            rows << row;
        }
        sqlite3_finalize(s);
        return rows;
    }

private:
    sqlite3 *db_ = nullptr;
};

// A statement and its values.
struct RawRead {
    QString sql;
    QVariantList values;
};

// The widgets a window is made of, in order: kind, object name and text, and its size.
struct Census {
    struct Item {
        QString kind, name, text;
    };
    QList<Item> items;
    QSize size;
    QString title;
};

inline QString kindOf(const QWidget *w)
{
    if (qobject_cast<const QAbstractItemView *>(w))
        return QStringLiteral("table");
    if (qobject_cast<const QComboBox *>(w))
        return QStringLiteral("combo");
    if (qobject_cast<const QLineEdit *>(w))
        return QStringLiteral("edit");
    if (qobject_cast<const QAbstractSpinBox *>(w))
        return QStringLiteral("edit");
    if (qobject_cast<const QCheckBox *>(w))
        return QStringLiteral("check");
    if (qobject_cast<const QAbstractButton *>(w))
        return QStringLiteral("button");
    if (qobject_cast<const QLabel *>(w))
        return QStringLiteral("label");
    if (qobject_cast<const QGroupBox *>(w))
        return QStringLiteral("group");
    if (qobject_cast<const QTextEdit *>(w) || qobject_cast<const QPlainTextEdit *>(w))
        return QStringLiteral("text");
    if (qobject_cast<const QMenuBar *>(w))
        return QStringLiteral("menu");
    if (qobject_cast<const QStatusBar *>(w))
        return QStringLiteral("status");
    return {};
}

// Every widget of those kinds that is not a part of another one (a table's scroll bars, a box's
// list), as the window holds them.
inline Census censusOf(const QWidget *window)
{
    Census c;
    c.size = window->size();
    c.title = window->windowTitle();
    for (const QWidget *w : window->findChildren<const QWidget *>()) {
        const QString kind = kindOf(w);
        if (kind.isEmpty())
            continue;
        bool part = false;
        for (const QWidget *up = w->parentWidget(); up && up != window && !part; up = up->parentWidget())
            part = !kindOf(up).isEmpty() && kindOf(up) != QLatin1String("group");
        if (part)
            continue;
        QString text;
        if (auto *b = qobject_cast<const QAbstractButton *>(w))
            text = b->text();
        else if (auto *l = qobject_cast<const QLabel *>(w))
            text = l->text();
        else if (auto *e = qobject_cast<const QLineEdit *>(w))
            text = e->text();
        c.items.append({kind, w->objectName(), text});
    }
    return c;
}

// The same widgets, bare, in plain layouts: the tables and boxes hold the rows given under their
// names (the first table takes those under "" when its name has none).
inline QWidget *bareWindow(const Census &c, const QHash<QString, QList<QStringList>> &rows, bool mainWindow = false)
{
    QWidget *window = mainWindow ? static_cast<QWidget *>(new QMainWindow) : new QDialog;
    QWidget *area = window;
    if (auto *m = qobject_cast<QMainWindow *>(window)) {
        area = new QWidget;
        m->setCentralWidget(area);
    }
    window->setWindowTitle(c.title);
    auto *top = new QVBoxLayout(area);
    auto *small = new QGridLayout;
    top->addLayout(small);
    int cell = 0;
    bool firstTable = true;
    const auto place = [&](QWidget *w) {
        small->addWidget(w, cell / 6, cell % 6);
        ++cell;
    };
    for (const Census::Item &i : c.items) {
        const auto rowsOf = [&rows](const QString &name) {
            const auto found = rows.constFind(name);
            return found == rows.cend() ? nullptr : &found.value();
        };
        const QList<QStringList> *data = rowsOf(i.name);
        if (i.kind == QLatin1String("table")) {
            if (!data && firstTable)
                data = rowsOf(QString());
            firstTable = false;
            auto *view = new QTableView;
            auto *model = new QStandardItemModel(view);
            if (data)
                for (const QStringList &r : *data) {
                    QList<QStandardItem *> items;
                    for (const QString &t : r)
                        items << new QStandardItem(t);
                    model->appendRow(items);
                }
            view->setModel(model);
            top->addWidget(view, 1);
        } else if (i.kind == QLatin1String("combo")) {
            auto *box = new QComboBox;
            if (data)
                for (const QStringList &r : *data)
                    box->addItem(r.value(1), r.value(0));
            place(box);
        } else if (i.kind == QLatin1String("edit")) {
            place(new QLineEdit(i.text));
        } else if (i.kind == QLatin1String("check")) {
            place(new QCheckBox(i.text));
        } else if (i.kind == QLatin1String("button")) {
            place(new QPushButton(i.text));
        } else if (i.kind == QLatin1String("label")) {
            place(new QLabel(i.text));
        } else if (i.kind == QLatin1String("group")) {
            place(new QGroupBox(i.text));
        } else if (i.kind == QLatin1String("text")) {
            top->addWidget(new QTextEdit);
        } else if (i.kind == QLatin1String("menu")) {
            if (auto *m = qobject_cast<QMainWindow *>(window))
                m->menuBar()->addMenu(QStringLiteral("&Plik"));
        } else if (i.kind == QLatin1String("status")) {
            if (auto *m = qobject_cast<QMainWindow *>(window))
                m->statusBar()->showMessage(QStringLiteral(" "));
        }
    }
    window->resize(c.size);
    return window;
}

// The widgets of a window and the statements that fill them, for the bare program: written by
// the benchmark from the window it built, read by the bare program.
inline void writePlan(const QString &path, const Census &c, const QList<std::pair<QString, RawRead>> &reads)
{
    QJsonArray items, statements;
    for (const Census::Item &i : c.items)
        items.append(QJsonArray{i.kind, i.name, i.text});
    for (const auto &[name, read] : reads)
        statements.append(QJsonObject{{QStringLiteral("name"), name},
                                      {QStringLiteral("sql"), read.sql},
                                      {QStringLiteral("values"), QJsonArray::fromVariantList(read.values)}});
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return;
    f.write(QJsonDocument(QJsonObject{{QStringLiteral("title"), c.title},
                                      {QStringLiteral("width"), c.size.width()},
                                      {QStringLiteral("height"), c.size.height()},
                                      {QStringLiteral("items"), items},
                                      {QStringLiteral("reads"), statements}})
                .toJson());
}

struct Plan {
    Census census;
    QList<std::pair<QString, RawRead>> reads;
};

inline Plan readPlan(const QString &path)
{
    Plan p;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return p;
    const QJsonObject plan = QJsonDocument::fromJson(f.readAll()).object();
    p.census.title = plan.value(QStringLiteral("title")).toString();
    p.census.size = QSize(plan.value(QStringLiteral("width")).toInt(), plan.value(QStringLiteral("height")).toInt());
    for (const QJsonValue &v : plan.value(QStringLiteral("items")).toArray()) {
        const QJsonArray i = v.toArray();
        p.census.items.append({i.at(0).toString(), i.at(1).toString(), i.at(2).toString()});
    }
    for (const QJsonValue &v : plan.value(QStringLiteral("reads")).toArray()) {
        const QJsonObject r = v.toObject();
        p.reads.append(
            {r.value(QStringLiteral("name")).toString(),
             {r.value(QStringLiteral("sql")).toString(), r.value(QStringLiteral("values")).toArray().toVariantList()}});
    }
    return p;
}

} // namespace bare
