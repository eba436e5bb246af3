#pragma once

#include <QDialog>

// The splash: a borderless 250 x 250 picture, centred, closing itself after 750 ms.
class TfWitamy : public QDialog {
    Q_OBJECT
public:
    explicit TfWitamy(QWidget *parent = nullptr);
    // The picture drawn anew; resources/splash.png is this picture, saved.
    static QPixmap picture();

protected:
    void paintEvent(QPaintEvent *) override;
};
