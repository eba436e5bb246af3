#pragma once

#include <QObject>
#include <QString>
#include <optional>

struct AppContext;
class QLineEdit;

// Checks an edit box when the focus leaves it: a valid text is rewritten in its shown form,
// anything else brings "Niepoprawna wartość.", the reset value and the focus back.
class LeaveCheck : public QObject {
public:
    using Normalizer = std::optional<QString> (*)(const QString &);

    LeaveCheck(QLineEdit *edit, Normalizer normalize, const QString &resetValue, AppContext &ctx);

    // Runs the check now; false when the text was refused (and reset).
    bool check();
    // The same, but an empty box is left for the completeness test of the caller.
    bool checkUnlessEmpty();

private:
    bool checkNow();

    QLineEdit *edit_;
    Normalizer normalize_;
    QString resetValue_;
    AppContext &ctx_;
};
