#pragma once

#include <QValidator>

// Turns every typed letter into a capital, Polish letters included.
class UpperCaseValidator : public QValidator {
    Q_OBJECT
public:
    using QValidator::QValidator;
    State validate(QString &input, int &pos) const override;
};
