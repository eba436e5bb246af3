#pragma once

#include <QDate>
#include <QDialog>
#include <QPair>
#include <optional>

struct AppContext;
class DateBox;
class QPushButton;

// The span of a report: "Od:" and "Do:", both today when it opens. Nothing is checked: a first
// day after the last simply selects nothing.
class TfRapDaty : public QDialog {
    Q_OBJECT
public:
    enum Mode { Periodic = 1, Profit = 2 };

    TfRapDaty(AppContext &ctx, Mode mode, QWidget *parent = nullptr);

    QDate from() const;
    QDate to() const;

    // Shows the dialog; the span on "Generuj", nothing on "Anuluj".
    static std::optional<QPair<QDate, QDate>> ask(AppContext &ctx, Mode mode, QWidget *parent);

private:
    DateBox *deOd_;
    DateBox *deDo_;
};
