#include "app/TfWitamy.h"

#include <QGuiApplication>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>
#include <QTimer>

TfWitamy::TfWitamy(QWidget *parent) : QDialog(parent, Qt::FramelessWindowHint | Qt::Dialog)
{
    setObjectName(QStringLiteral("TfWitamy"));
    setFixedSize(250, 250);
    if (QScreen *s = QGuiApplication::primaryScreen())
        move(s->geometry().center() - rect().center());
    auto *timer = new QTimer(this);
    timer->setObjectName(QStringLiteral("Timer1"));
    timer->setSingleShot(true);
    // The splash stays its 750 ms, not up to 5 % longer as a coarse timer may keep it.
    timer->setTimerType(Qt::PreciseTimer);
    timer->setInterval(750);
    connect(timer, &QTimer::timeout, this, &QDialog::accept);
    timer->start();
}

QPixmap TfWitamy::picture()
{
    QPixmap pix(250, 250);
    QPainter p(&pix);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient sky(0, 0, 0, 250);
    sky.setColorAt(0, QColor(28, 72, 140));
    sky.setColorAt(1, QColor(120, 170, 220));
    p.fillRect(pix.rect(), sky);
    // A road and a small car with a trailer.
    p.fillRect(QRect(0, 175, 250, 75), QColor(60, 60, 60));
    p.setPen(QPen(QColor(240, 240, 240), 4, Qt::DashLine));
    p.drawLine(0, 215, 250, 215);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(230, 60, 40));
    QPainterPath body;
    body.addRoundedRect(QRectF(40, 140, 110, 32), 8, 8);
    body.addRoundedRect(QRectF(62, 118, 64, 30), 10, 10);
    p.drawPath(body);
    p.setBrush(QColor(200, 200, 200));
    p.drawRect(QRectF(160, 145, 60, 26));
    p.setBrush(QColor(40, 40, 40));
    for (int x : {65, 125, 190})
        p.drawEllipse(QPointF(x, 176), 11, 11);
    p.setPen(Qt::white);
    QFont f(QStringLiteral("Arial"), 30, QFont::Bold);
    p.setFont(f);
    p.drawText(QRect(0, 20, 250, 50), Qt::AlignCenter, QStringLiteral("Drivana"));
    f.setPointSize(10);
    f.setBold(false);
    p.setFont(f);
    p.drawText(QRect(0, 68, 250, 24), Qt::AlignCenter, QStringLiteral("Wypożyczalnia samochodów i przyczep"));
    return pix;
}

void TfWitamy::paintEvent(QPaintEvent *)
{
    // The picture ships ready made: drawing its lettering here would first load the fonts, and
    // the splash is the first thing the operator waits for.
    static const QPixmap shipped(QStringLiteral(":/app/splash.png"));
    QPainter p(this);
    p.drawPixmap(0, 0, shipped.isNull() ? picture() : shipped);
}
