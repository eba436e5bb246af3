// Takes the pictures of the operator's manual from the program's real windows, on a small
// sample office, so that the manual never shows a window as it used to be.
// Usage: drivana_screenshots OUTPUT_FOLDER [MANUAL_PAGE] (run with QT_QPA_PLATFORM=offscreen). With the
// page, every picture it shows must have been taken, so a renamed window cannot leave a hole.
#include "data/AppContext.h"
#include "data/Database.h"
#include "data/Settings.h"
#include "desk/TfMain.h"
#include "desk/TfWypozyczenie.h"
#include "desk/TfZwrot.h"
#include "documents/TfKopie.h"
#include "documents/TfZmienne.h"
#include "maintenance/TfCopyBar.h"
#include "masterdata/TfArchiwum.h"
#include "masterdata/TfKlienci.h"
#include "masterdata/TfKlient.h"
#include "masterdata/VehicleDialog.h"
#include "masterdata/VehicleList.h"
#include "platform/Clock.h"
#include "platform/Messages.h"
#include "platform/Printing.h"
#include "platform/rtf/Rtf.h"
#include "platform/widgets/TabRows.h"
#include "receivables/TfWplata.h"
#include "receivables/TfZaleglosci.h"
#include "reports/TfRapDaty.h"
#include "reports/TfWypozyczenia.h"
#include "reservations/TfRezerwacje.h"
#include "settings/TfOpcje.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QTimer>
#include <cstdio>

namespace {

// Nothing is asked while the pictures are taken.
class SilentMessages : public Messages {
public:
    // Messages are dropped, and every question is answered no, so no window waits for a click.
    void show(Icon, const QString &, const QString & = {}) override {}
    bool ask(const QString &, bool, Icon, const QString &) override { return false; }
};

// Output folder from the command line; failures counts pictures that could not be saved and manual
// images with no matching file, and decides the exit code.
QString out;
int failures = 0;

// An invalid default size keeps the widget's own size. processEvents lets layout and painting
// happen before grab, and the picture is saved as name.png in the output folder.
void shoot(QWidget &w, const QString &name, QSize size = {})
{
    if (size.isValid())
        w.resize(size);
    w.show();
    QApplication::processEvents();
    const QString path = out + QLatin1Char('/') + name + QStringLiteral(".png");
    if (!w.grab().save(path)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        ++failures;
    }
    w.hide();
}

// Fixed ids let the windows below open specific rows. Rental 1 (client 1) runs 16 to 20 May and is
// not returned, so it spans the clock date. Rental 2 (client 2) is returned but owes 86000 - 74000
// = 12000, matching that client's -12000 balance.
void seed(Database &db)
{
    const char *statements[] = {
        "INSERT INTO klient (k_id, k_nr, k_nazwa, k_firma, k_adres, k_kod, k_miasto, k_telefon, k_saldo, k_aktualny) "
        "VALUES (1, '00000001', 'Nowak Jan', 'Nowak Transport', 'ul. Polna 3', '30-001', 'Kraków', '600 100 200', 0, "
        "1)",
        "INSERT INTO klient (k_id, k_nr, k_nazwa, k_adres, k_kod, k_miasto, k_saldo, k_aktualny) "
        "VALUES (2, '00000002', 'Wiśniewska Anna', 'ul. Długa 15', '31-147', 'Kraków', -12000, 1)",
        "INSERT INTO auto (a_id, a_nr, a_grupa, a_marka, a_model, a_nr_rej, a_licznik, a_aktualny) "
        "VALUES (1, '00000001', 'A', 'Skoda', 'Fabia', 'KR 1234A', 45210, 1)",
        "INSERT INTO auto (a_id, a_nr, a_grupa, a_marka, a_model, a_nr_rej, a_licznik, a_aktualny) "
        "VALUES (2, '00000002', 'B', 'Toyota', 'Corolla', 'KR 5678B', 12800, 1)",
        "INSERT INTO przyczep (p_id, p_nr, p_grupa, p_model, p_nr_rej, p_aktualny) "
        "VALUES (1, '00000001', 'P', 'Neptun N7-132', 'KR 9P01', 1)",
        "INSERT INTO stawka (s_id, s_grupa, s_okres, s_kwota, s_kaucja, s_limit, s_km_ponad_limit, s_aktualny) "
        "VALUES (1, 'A', '1-3 dni', 12000, 50000, 300, 50, 1)",
        "INSERT INTO stawka (s_id, s_grupa, s_okres, s_kwota, s_kaucja, s_limit, s_km_ponad_limit, s_aktualny) "
        "VALUES (2, 'B', '1-3 dni', 15000, 80000, 300, 60, 1)",
        "INSERT INTO wypozycz (w_id, w_k_id, w_pojazd_id, w_czy_auto, w_s_id, w_kaucja, w_data_od, w_data_do, "
        "w_godzina, w_naleznosc, w_wplata, w_zwrocono, w_nr_umowy, w_nr_umowy_temp) "
        "VALUES (1, 1, 2, 1, 2, 80000, '2025-05-16', '2025-05-20', '09:30:00', 60000, 60000, 0, 1, '05/2025')",
        "INSERT INTO wypozycz (w_id, w_k_id, w_pojazd_id, w_czy_auto, w_s_id, w_kaucja, w_data_od, w_data_do, "
        "w_data_zwrotu, w_naleznosc, w_wplata, w_zwrocono, w_nr_umowy, w_nr_umowy_temp) "
        "VALUES (2, 2, 1, 1, 1, 50000, '2025-05-05', '2025-05-08', '2025-05-08', 86000, 74000, 1, 2, '05/2025')",
        "INSERT INTO rezerw (r_k_id, r_czy_auto, r_pojazd_id, r_data_od, r_data_do, r_rano_1, r_rano_2, r_aktualny) "
        "VALUES (1, 1, 1, '2025-05-20', '2025-05-22', 0, 1, 1)",
        "INSERT INTO slownik VALUES (100, 'o', 'Fotelik dziecięcy', '20,00', 1)",
        "INSERT INTO slownik VALUES (101, 'o', 'Mycie pojazdu', '30,00', 1)",
    };
    for (const char *s : statements)
        db.ExecuteSql(QString::fromUtf8(s));
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    // Numbers and dates in the windows use Polish formats.
    QLocale::setDefault(QLocale(QLocale::Polish, QLocale::Poland));
    if (argc < 2) {
        std::fprintf(stderr, "usage: drivana_screenshots OUTPUT_FOLDER\n");
        // A missing argument exits with 2, runtime errors with 1.
        return 2;
    }
    out = QString::fromLocal8Bit(argv[1]);
    QDir().mkpath(out);

    // The database, templates and PDF output live in this folder, which is deleted when main
    // returns.
    QTemporaryDir dir;
    SilentMessages messages;
    // Pins "now" to 18 May 2025 10:00, so the dates shown are repeatable and fall among the seeded
    // rentals and reservation.
    FixedClock clock(QDateTime(QDate(2025, 5, 18), QTime(10, 0)));
    AppContext ctx;
    ctx.folders = RuntimeFolders::forProgramFolder(dir.path() + QLatin1Char('/'));
    QDir().mkpath(ctx.folders.databaseFolder);
    QString error;
    Database db(messages);
    // Short-circuit means open runs only after create succeeds; error holds the message from
    // whichever step failed.
    if (!Database::create(ctx.folders.databaseFile(), &error) || !db.open(ctx.folders.databaseFile(), &error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    db.SetCounterFolder(ctx.folders.databaseFolder);
    ctx.db = &db;
    ctx.messages = &messages;
    ctx.clock = &clock;
    PdfPrinting printing(dir.path());
    ctx.printing = &printing;
    seed(db);
    // Copies the default contract and return templates out of the Qt resources. The permissions
    // are set because files copied from resources stay read-only.
    for (const char *name : {"umowaA.rtf", "umowaP.rtf", "zwrotA.rtf", "zwrotP.rtf"}) {
        QFile::copy(QStringLiteral(":/defaults/") + QLatin1String(name),
                    ctx.folders.databaseFolder + QLatin1String(name));
        QFile::setPermissions(ctx.folders.databaseFolder + QLatin1String(name), QFile::ReadOwner | QFile::WriteOwner);
    }
    QTextDocument letterhead;
    letterhead.setPlainText(QStringLiteral("Wypożyczalnia Samochodów\nul. Źródlana 7, 30-001 Kraków"));
    // Written as the letterhead file naglowek.rtf beside the templates.
    rtf::writeFile(ctx.folders.databaseFolder + QStringLiteral("naglowek.rtf"), letterhead);

    {
        // Each block's scope destroys its windows before the next block starts.
        TfMain main(ctx);
        // Replaced by a lambda that does nothing, so the main window cannot open settings while it
        // is shot.
        main.setSettingsOpener([] {});
        main.show();
        main.startDesk();
        shoot(main, QStringLiteral("TfMain"), QSize(1280, 740));
    }
    {
        // openModal runs its own event loop, so the grabbing is queued with singleShot(0) to run
        // inside that loop. It saves one picture per tab as TfOpcje-1.png, TfOpcje-2.png and so
        // on, then reject ends the loop. If no "tabs" child is found, no picture is taken and the
        // dialog still closes.
        TfOpcje settings(ctx);
        settings.resize(760, 560);
        auto *tabs = settings.findChild<TabRows *>(QStringLiteral("tabs"));
        QTimer::singleShot(0, &settings, [&] {
            for (int i = 0; tabs && i < tabs->count(); ++i) {
                tabs->setCurrentIndex(i);
                QApplication::processEvents();
                if (!settings.grab().save(out + QStringLiteral("/TfOpcje-%1.png").arg(i + 1)))
                    ++failures;
            }
            settings.reject();
        });
        settings.openModal();
    }
    {
        TfKlienci clients(ctx);
        shoot(clients, QStringLiteral("TfKlienci"));
        TfKlient client(ctx);
        shoot(client, QStringLiteral("TfKlient"));
        TfAuta cars(ctx);
        shoot(cars, QStringLiteral("TfAuta"));
        TfAuto car(ctx);
        shoot(car, QStringLiteral("TfAuto"));
        TfPrzyczepy trailers(ctx);
        shoot(trailers, QStringLiteral("TfPrzyczepy"));
        TfPrzyczepa trailer(ctx);
        shoot(trailer, QStringLiteral("TfPrzyczepa"));
        TfKopie copies(messages);
        // Two copies are set so the counter shows a non-default value.
        copies.setCopies(2);
        shoot(copies, QStringLiteral("TfKopie"));
        TfZmienne variables;
        shoot(variables, QStringLiteral("TfZmienne"));
        TfWypozyczenie rental(ctx);
        rental.InitRental(1, true, 1, 1, QDate(2025, 5, 18));
        shoot(rental, QStringLiteral("TfWypozyczenie"));
        TfZwrot giveBack(ctx);
        // Rental 1 is the seeded one still out, so there is something to return.
        giveBack.InitReturn(1);
        shoot(giveBack, QStringLiteral("TfZwrot"));
        // Client 2 carries the 12000 debt from rental 2.
        TfZaleglosci arrears(ctx, 2);
        shoot(arrears, QStringLiteral("TfZaleglosci"));
        TfWplata payment(messages);
        shoot(payment, QStringLiteral("TfWplata"));
        TfRezerwacje calendar(ctx, true, QDate(2025, 5, 19));
        // A wider, shorter size fits the calendar strip; the start date is the day after the clock
        // date.
        shoot(calendar, QStringLiteral("TfRezerwacje"), QSize(1100, 420));
        TfRapDaty span(ctx, TfRapDaty::Periodic);
        shoot(span, QStringLiteral("TfRapDaty"));
        // This local out hides the global folder path only inside this block; shoot was defined
        // outside and still uses the global.
        TfWypozyczenia out(ctx, TfWypozyczenia::Out);
        shoot(out, QStringLiteral("TfWypozyczenia"));
        // Client 2 has the returned rental, so the archive has a row.
        TfArchiwumKlient archive(ctx, 2);
        shoot(archive, QStringLiteral("TfArchiwumKlient"));
        TfCopyBar bar;
        // Maximum 100 and value 40 show the bar at 40 percent.
        bar.begin(QStringLiteral("Pakowanie plików trwa. Proszę czekać ..."), 100);
        bar.setValue(40);
        shoot(bar, QStringLiteral("TfCopyBar"));
    }
    if (argc > 2) {
        QFile page(QString::fromLocal8Bit(argv[2]));
        if (!page.open(QIODevice::ReadOnly)) {
            std::fprintf(stderr, "cannot read %s\n", argv[2]);
            return 1;
        }
        // Captures the file name after img/ up to the closing quote. For example, <img
        // src="img/TfOpcje-2.png"> checks for OUTPUT_FOLDER/TfOpcje-2.png; only double-quoted src
        // attributes written exactly this way are matched.
        static const QRegularExpression img(QStringLiteral("<img src=\"img/([^\"]+)\""));
        for (auto it = img.globalMatch(QString::fromUtf8(page.readAll())); it.hasNext();) {
            const QString name = it.next().captured(1);
            if (!QFileInfo::exists(out + QLatin1Char('/') + name)) {
                std::fprintf(stderr, "the manual shows img/%s, which no window gave\n", qPrintable(name));
                ++failures;
            }
        }
    }
    // Exit code 0 only when every picture was saved and every image on the page exists.
    return failures == 0 ? 0 : 1;
}
