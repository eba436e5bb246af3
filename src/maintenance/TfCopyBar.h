#pragma once

#include "maintenance/Backup.h"

#include <QDialog>

class QLabel;
class QProgressBar;

// "Postęp procesu": a small window on top of the others that shows the backup's progress.
class TfCopyBar : public QDialog, public backup::Progress {
    Q_OBJECT
public:
    explicit TfCopyBar(QWidget *parent = nullptr);

    void begin(const QString &text, qint64 maximum) override;
    void setValue(qint64 value) override;
    void end() override;

private:
    QLabel *Label1;
    QProgressBar *Bar;
    qint64 maximum_ = 100;
};
