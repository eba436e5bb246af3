/*
 * Builds each top-level window of the program over one TestProgram's context and checks that its
 * smallest possible size fits a 1280 by 768 screen. Each entry pairs a name, used only in failure
 * output, with a factory. The loop makes the window, lets its layout settle, and compares the
 * larger of its set minimum and its layout's hint against the screen, leaving room for the title
 * bar and frame.
 */
#include "app/OfficeChoiceDialog.h"
#include "app/TfWitamy.h"
#include "desk/TfMain.h"
#include "desk/TfStawka.h"
#include "desk/TfWypozyczenie.h"
#include "desk/TfZwrot.h"
#include "documents/TfKopie.h"
#include "documents/TfZmienne.h"
#include "maintenance/TfCopyBar.h"
#include "masterdata/TfArchiwum.h"
#include "masterdata/TfKlienci.h"
#include "masterdata/TfKlient.h"
#include "masterdata/TfUwagi.h"
#include "masterdata/VehicleDialog.h"
#include "masterdata/VehicleList.h"
#include "receivables/TfWplata.h"
#include "receivables/TfZaleglosci.h"
#include "receivables/TfZaleglosciLista.h"
#include "reports/TfRapDaty.h"
#include "reports/TfWypozyczenia.h"
#include "reservations/ReservationDialogs.h"
#include "reservations/TfRezerwacje.h"
#include "settings/TfOpcje.h"
#include "support/TestProgram.h"

#include <QLayout>
#include <QWidget>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

// Every window must fit and work on a 1280 x 768 screen: its smallest size, title bar and
// frame included, stays within it.
TEST(ScreenFit, EveryWindowFitsA1280By768Screen)
{
    TestProgram p;
    AppContext &ctx = p.ctx();
    // The table holds factories rather than built windows, so each window lives only for its own
    // check and is destroyed by the unique_ptr before the next one is made.
    const std::pair<const char *, std::function<QWidget *()>> windows[] = {
        {"TfMain", [&] { return new TfMain(ctx); }},
        {"TfKlient", [&] { return new TfKlient(ctx); }},
        {"TfKlienci", [&] { return new TfKlienci(ctx); }},
        {"TfAuto", [&] { return new TfAuto(ctx); }},
        {"TfPrzyczepa", [&] { return new TfPrzyczepa(ctx); }},
        {"TfAuta", [&] { return new TfAuta(ctx); }},
        {"TfPrzyczepy", [&] { return new TfPrzyczepy(ctx); }},
        {"TfWypozyczenie", [&] { return new TfWypozyczenie(ctx); }},
        {"TfZwrot", [&] { return new TfZwrot(ctx); }},
        {"TfStawka", [&] { return new TfStawka(ctx, QString()); }},
        {"TfOpcje", [&] { return new TfOpcje(ctx); }},
        {"TfZmienne", [&] { return new TfZmienne(); }},
        {"TfKopie", [&] { return new TfKopie(*ctx.messages); }},
        {"TfUwagi", [&] { return new TfUwagi(); }},
        {"TfWitamy", [&] { return new TfWitamy(); }},
        {"OfficeChoiceDialog", [&] { return new OfficeChoiceDialog(office::Request{}, true); }},
        {"TfZaleglosci", [&] { return new TfZaleglosci(ctx, 1); }},
        {"TfZaleglosciLista", [&] { return new TfZaleglosciLista(ctx); }},
        {"TfWplata", [&] { return new TfWplata(*ctx.messages); }},
        {"TfRezerwacje", [&] { return new TfRezerwacje(ctx, true, QDate(2025, 5, 12)); }},
        {"TfRezerwacjeKlient", [&] { return new TfRezerwacjeKlient(ctx); }},
        {"TfRezerwacjeDaty", [&] { return new TfRezerwacjeDaty(ctx, QDate(2025, 5, 12)); }},
        {"TfRezerwacjeInit", [&] { return new TfRezerwacjeInit(ctx); }},
        {"TfRapDaty", [&] { return new TfRapDaty(ctx, TfRapDaty::Periodic); }},
        {"TfWypozyczenia", [&] { return new TfWypozyczenia(ctx, TfWypozyczenia::Out); }},
        {"TfArchiwumKlient", [&] { return new TfArchiwumKlient(ctx, 1); }},
        {"TfArchiwumAP", [&] { return new TfArchiwumAP(ctx, true, 1); }},
        {"TfCopyBar", [&] { return new TfCopyBar(); }},
    };
    // This is the height the title bar and frame take on top of the client area. A window whose
    // smallest client height is 730 needs 770 and fails; one of 728 passes exactly.
    const int titleAndFrame = 40;
    for (const auto &[name, make] : windows) {
        std::unique_ptr<QWidget> w(make());
        // Activating the layout makes minimumSizeHint reflect the window's contents. A window with
        // no layout is judged by its set minimum and its own hint alone.
        if (w->layout())
            w->layout()->activate();
        // The larger of the two is taken in each direction, since either can stop the window from
        // shrinking: a minimum of 300x500 and a hint of 640x400 give 640x500.
        const QSize smallest = w->minimumSize().expandedTo(w->minimumSizeHint());
        EXPECT_LE(smallest.width(), 1280) << name;
        EXPECT_LE(smallest.height() + titleAndFrame, 768) << name;
    }
}
