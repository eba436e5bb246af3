/*
 * Shows the template placeholders as a single-selection list with a close button. The constructor
 * fills the list from items(), where each text is a placeholder followed by a description. It
 * connects a double click to copySelected, which cuts the placeholder off with placeholderOf, puts
 * it on the clipboard and closes the window.
 */
#include "documents/TfZmienne.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

// A window of its own that stays above the window it belongs to (the settings while they are
// open), not above every window: it must never cover a message box.
TfZmienne::TfZmienne(QWidget *parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("TfZmienne"));
    setWindowTitle(QStringLiteral("Lista zmiennych do wykorzystania w treści umowy"));

    list_ = new QListWidget(this);
    list_->setObjectName(QStringLiteral("lbZmienne"));
    list_->setSelectionMode(QAbstractItemView::SingleSelection);
    list_->setUniformItemSizes(true);
    // Each row is given the same 17-pixel height; with uniform item sizes the view can take one
    // row's height for all instead of measuring each.
    for (const QString &text : items()) {
        auto *item = new QListWidgetItem(text, list_);
        item->setSizeHint(QSize(0, 17));
    }
    auto *close = new QPushButton(QStringLiteral("Zamknij"), this);
    close->setObjectName(QStringLiteral("bZamknij"));

    auto *layout = new QVBoxLayout(this);
    // The stretch factor gives the list all the extra height when the window grows; the button
    // keeps its own.
    layout->addWidget(list_, 1);
    layout->addWidget(close);
    resize(620, 420);

    // copySelected reads the selection rather than the clicked item; in single-selection mode the
    // double click has already made its row the selected one.
    connect(list_, &QListWidget::itemDoubleClicked, this, [this] { copySelected(); });
    connect(close, &QPushButton::clicked, this, &QWidget::close);
}

const QStringList &TfZmienne::items()
{
    // Built once on the first call and shared by every later one. Each entry starts with its
    // bracketed placeholder; the text after " - " is only shown to the operator and never copied.
    static const QStringList list = {
        QStringLiteral("[DATA] - data systemowa"),
        QStringLiteral("[DANE KLIENTA] - nazwisko i imię klienta"),
        QStringLiteral("[FIRMA] - nazwa firmy reprezentowanej przez klienta "),
        QStringLiteral("[ADRES KLIENTA] - dokładne dane adresowe klienta"),
        QStringLiteral("[NIP KLIENTA] - NIP klienta"),
        QStringLiteral("[PESEL KLIENTA] - Pesel klienta"),
        QStringLiteral("[NR DO KLIENTA] - nr dowodu osobistego klienta "),
        QStringLiteral("[ORGAN DO KLIENTA] - organ wydający dowód osobisty klienta"),
        QStringLiteral("[NR PJ KLIENTA] - nr prawa jazdy klienta"),
        QStringLiteral("[ORGAN PJ KLIENTA] - organ wydający prawo jazdy klienta"),
        QStringLiteral("[TELEFON KLIENTA] - numer telefonu klienta"),
        QStringLiteral("[MARKA I TYP] - marka i model samochodu lub model przyczepy"),
        QStringLiteral("[NR REJESTRACYJNY] - nr rejestracyjny samochodu lub przyczepy"),
        QStringLiteral("[NR NADWOZIA] - nr nadwozia samochodu"),
        QStringLiteral("[NR SILNIKA] - nr silnika samochodu"),
        QStringLiteral("[NR DOWODU] - nr dowodu rejestracyjnego samochodu lub przyczepy"),
        QStringLiteral("[STAN LICZNIKA] - stan licznika samochodu"),
        QStringLiteral(
            "[TERMIN] - ustalonu termin zwrotu wypożyczonego samochodu lub przyczepy (data systemowa + ilość dni)"),
        QStringLiteral("[STAWKA] - stawka za dzień wypożyczenia samochodu lub przyczepy "),
        QStringLiteral("[OPLATA ZA KM] - opłata za nadmiarowy kilometr "),
        QStringLiteral("[LIMIT] - limit kilometrów obowiązujący przy danej stawce"),
        QStringLiteral("[KAUCJA] - wysokość kaucji"),
        QStringLiteral("[DO ZAPLATY] - kwota do zapłaty przez wypożyczajcego"),
        QStringLiteral("[WPLACONO] - kwota wpłacona przez klienta do kasy"),
        QStringLiteral("[KWOTA ZA NAJEM] - kwota do zapłaty naliczana według stawki za ilość dni"),
        QStringLiteral("[KWOTA ZA KM] - kwota do zapłaty za przekroczony limit kilometrów"),
        QStringLiteral("[KWOTA DO ZWROTU] - kwota do zwrotu dla klienta w dniu zwrotu pojazdu"),
        QStringLiteral("[OPLATY DODATKOWE] - wykaz dodatkowych opłat dotyczących wypożyczenia i zwrotu"),
        QStringLiteral("[NALEZNOSC LACZNA] - całkowita należność za wynajem pojazdu obliczana w dniu zwrotu"),
        QStringLiteral(
            "[WPLATA LACZNA] - całkowita wpłata obejmująca kwotę zapłaty w dniu wypożyczenia i w dniu zwrotu"),
        QStringLiteral("[PRZEDPLATA] - kwota wpłacona w dniu wypożyczenia (zmienna uzupełniana tylko w dniu zwrotu)"),
        QStringLiteral("[POZOSTALO DO ZAPLATY] - kwota do zapłaty w przypadku, gdy klient nie uiścił całkowitej "
                       "należności (zmienna uzupełniana tylko w dniu zwrotu)"),
        QStringLiteral("[TRASA] - trasa zapisana przy wypożyczeniu"),
        QStringLiteral("[GODZINA] - czas wypożyczenia pojazdu"),
        QStringLiteral("[NR UMOWY] - numer umowy wypożyczenia pojazdu"),
        QStringLiteral("[DATA WYPOZYCZENIA] - data wypożyczenia pojazdu"),
        QStringLiteral("[LICZNIK PRZY WYPOZYCZENIU] - stan licznika samochodu w dniu wypożyczenia"),
        QStringLiteral("[RABAT] - rabat w procentach"),
        QStringLiteral("[ILOSC DNI] - liczba dni, za które naliczono opłatę"),
    };
    return list;
}

QString TfZmienne::placeholderOf(const QString &item)
{
    // Cuts after the first "]": "[NR UMOWY] - numer umowy ..." gives "[NR UMOWY]". A text without
    // "]" comes back unchanged, and a "]" inside the description is never reached because the
    // placeholder's own comes first.
    const qsizetype end = item.indexOf(QLatin1Char(']'));
    return end < 0 ? item : item.left(end + 1);
}

void TfZmienne::copySelected()
{
    const QList<QListWidgetItem *> selected = list_->selectedItems();
    // With nothing selected the clipboard is set to an empty string, replacing what it held.
    const QString text = selected.isEmpty() ? QString() : placeholderOf(selected.first()->text());
    QGuiApplication::clipboard()->setText(text);
    // The window closes after each copy, even an empty one.
    close();
}
