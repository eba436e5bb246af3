// Moving an office in from the old desktop database's table files: the files are made by pxlib's
// writer from a seeded office, imported, and the office compared table by table.
#include "maintenance/ParadoxImport.h"

#include "data/Catalog.h"
#include "data/Schema.h"
#include "data/SortKey.h"
#include "office/OfficeSeed.h"
#include "office/ParadoxWriter.h"
#include "platform/paradox/CodePages.h"
#include "support/TestProgram.h"

#include <QDir>
#include <QFile>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Every table's rows in id (or stored) order as text. Empty text and NULL text are one: the old
// tables have only blank text.
QMap<QString, QStringList> contents(Database &db)
{
    // Each table's rows become one '|'-joined line per row, keyed by table name, so two databases
    // can be compared table by table and row by row.
    QMap<QString, QStringList> out;
    for (const Schema::Table &t : Schema::tables()) {
        QStringList names;
        for (const Schema::Column &c : t.columns)
            names << QLatin1String(c.name);
        // Ordering by every column, first to last, gives both databases the same row order however
        // the rows were inserted, so the lists line up position by position.
        QSqlQuery q = db.OpenQuery(QStringLiteral("SELECT %1 FROM %2 ORDER BY %3")
                                       .arg(names.join(", "), QLatin1String(t.name), names.join(", ")));
        QStringList rows;
        while (q.next()) {
            QStringList row;
            for (int c = 0; c < names.size(); ++c) {
                const QVariant v = q.value(c);
                // A text NULL becomes the same empty QString as blank text, while a NULL of any
                // other type prints as "<null>", so a blank number never compares equal to 0 or to
                // an empty string.
                const bool text = QByteArray(t.columns[c].type) == "TEXT";
                // Doubles are printed with a fixed 15 significant digits so the same stored value
                // formats identically whichever database it was read from.
                row << (v.isNull()                        ? (text ? QString() : QStringLiteral("<null>"))
                        : v.typeId() == QMetaType::Double ? QString::number(v.toDouble(), 'g', 15)
                                                          : v.toString());
            }
            rows << row.join(QLatin1Char('|'));
        }
        out.insert(QLatin1String(t.name), rows);
    }
    return out;
}

// A seeded office in a file of its own, and its tables written by pxlib into a folder.
struct OldOffice {
    QTemporaryDir dir;
    // The file and folder initializers call dir.filePath, so dir must stay declared before them;
    // the QTemporaryDir deletes both when the office goes out of scope.
    QString file = dir.filePath("stare.db");
    QString folder = dir.filePath("STARE");
    // The Database keeps using these messages; db is declared after said, so it is destroyed first
    // and never outlives them.
    ScriptedMessages said;
    std::unique_ptr<Database> db;

    // A failed step is only recorded with EXPECT and the object is still built, so a broken seed
    // shows up later as a failed write or comparison.
    OldOffice()
    {
        EXPECT_TRUE(Database::create(file));
        EXPECT_TRUE(seedOffice(file, OfficeSize::forTests(), QDate(2025, 5, 18)).ok);
        db = std::make_unique<Database>(said);
        EXPECT_TRUE(db->open(file));
    }
    // ASSERT_TRUE here returns only from exec, not from the calling test, which carries on after a
    // failed statement; the failing SQL is printed with the failure.
    void exec(const QString &sql, const QVariantList &values = {})
    {
        ASSERT_TRUE(db->ExecuteSql(sql, values)) << sql.toStdString();
    }
    // The result is returned so callers can ASSERT on it and stop their test, while the writer's
    // error text is attached to the failure here.
    bool write(const paradoxwriter::Options &options = {})
    {
        QString error;
        const bool ok = paradoxwriter::writeTables(file, folder, options, &error);
        EXPECT_TRUE(ok) << error.toStdString();
        return ok;
    }
};

// The import is pointed at the TestProgram's own database and program folders, which is where the
// kept report and copied documents are looked for afterwards; dryRun defaults to a real import.
paradoximport::Outcome importInto(TestProgram &p, const QString &folder, bool dryRun = false)
{
    paradoximport::Options o;
    o.folder = folder;
    o.dryRun = dryRun;
    o.databaseFolder = p.folders().databaseFolder;
    o.programFolder = p.folders().programFolder;
    return paradoximport::importInto(p.db(), o);
}

// Counts the import-*.txt report files in the database folder; the tests expect exactly one after
// a real successful import and none after a dry run or a refused one.
QStringList importReports(TestProgram &p)
{
    return QDir(p.folders().databaseFolder).entryList({"import-*.txt"}, QDir::Files);
}

} // namespace

// The parameter is a code page number, run with 852 and 1250 by the instantiation below.
class ParadoxImport : public ::testing::TestWithParam<int> {};

TEST_P(ParadoxImport, AnOfficeComesBackWholeThroughTheTableFiles)
{
    OldOffice old;
    // Polish letters in text and memos, a memo longer than a block, blank numbers, dates and times.
    old.exec("UPDATE klient SET k_nazwa = ?, k_nazwa_klucz = ?, k_firma = ?, k_miasto = 'Łódź' WHERE k_id = 1",
             {QStringLiteral("Żółć Gęślą Jaźń"), SortKey::polish(QStringLiteral("Żółć Gęślą Jaźń")),
              QStringLiteral("ZAŻÓŁĆ GĘŚLĄ JAŹŃ sp. z o.o.")});
    // The memo is 200 copies of a 33-character line with CRLF ends, 6600 characters in all, so the
    // line breaks must survive as well as the length.
    old.exec("UPDATE auto SET a_uwagi = ? WHERE a_id = 1",
             {QStringLiteral("Wymiana opon, ślad na zderzaku.\r\n").repeated(200)});
    old.exec("UPDATE przyczep SET p_uwagi = 'Hamulec najazdowy; sprawdzić łożyska.' WHERE p_id = 1");
    // Only the rental with the lowest w_id gets the blank route partner and time; the check after
    // the comparison reads that same row back by the same order.
    old.exec("UPDATE wypozycz SET w_trasa = 'Kraków - Gdańsk\r\nprzez Toruń', w_s_id = NULL, w_godzina = NULL "
             "WHERE w_id = (SELECT MIN(w_id) FROM wypozycz)");
    old.exec("UPDATE auto SET a_ac = NULL WHERE a_id = 2");
    paradoxwriter::Options options;
    // The code page chosen here must reach the report, which the check on "strona kodowa" confirms
    // for each parameter.
    options.codePage = GetParam();
    ASSERT_TRUE(old.write(options));

    TestProgram p;
    const auto outcome = importInto(p, old.folder);
    ASSERT_TRUE(outcome.ok) << outcome.report.toStdString();
    // Both sides go through the same formatting, so any difference is in the data, not in how a
    // value was turned into text.
    const auto expected = contents(*old.db);
    const auto imported = contents(p.db());
    for (const QString &table : Schema::tableNames()) {
        const QStringList &want = expected.value(table), &got = imported.value(table);
        // Row counts are compared apart from the rows, and the loop below covers only the shorter
        // length, so a missing row is reported once and does not index past the end.
        EXPECT_EQ(got.size(), want.size()) << table.toStdString();
        // Only the first differing row of each table is reported, so one shifted row does not
        // flood the output with every row after it.
        for (qsizetype i = 0; i < std::min(got.size(), want.size()); ++i)
            if (got[i] != want[i]) {
                ADD_FAILURE() << table.toStdString() << "\n got: " << got[i].toStdString()
                              << "\nwant: " << want[i].toStdString();
                break;
            }
    }
    EXPECT_TRUE(p.value("SELECT w_s_id FROM wypozycz ORDER BY w_id LIMIT 1").isNull());
    EXPECT_TRUE(outcome.report.contains(QStringLiteral("strona kodowa %1").arg(GetParam())));
    // The seeded office breaks none of the import's rules, so the report must say it has no
    // remarks.
    EXPECT_TRUE(outcome.report.contains("Uwag: brak.")) << outcome.report.toStdString();
    // The report is kept, the guards and every other index are back, and the planner has counted
    // the rows.
    ASSERT_EQ(importReports(p).size(), 1);
    // These two indexes are the ones the import leaves out when the data breaks them, as the rules
    // test shows, so they are named here before the loop over every index.
    EXPECT_TRUE(catalog::hasIndex(p.db(), "wypozycz_otwarte"));
    EXPECT_TRUE(catalog::hasIndex(p.db(), "wypozycz_umowa_nr"));
    for (const QString &index : Schema::indexNames())
        EXPECT_TRUE(catalog::hasIndex(p.db(), index)) << index.toStdString();
    // The server path reads PostgreSQL's row estimate and the file path reads SQLite's
    // sqlite_stat1; both are filled only after the table's statistics have been gathered.
    EXPECT_GT(p.value(p.onServer() ? "SELECT reltuples FROM pg_class WHERE relname = 'wypozycz'"
                                   : "SELECT COUNT(*) FROM sqlite_stat1 WHERE tbl = 'wypozycz'")
                  .toDouble(),
              0);
}

// The whole round trip runs once for each code page.
INSTANTIATE_TEST_SUITE_P(CodePages, ParadoxImport, ::testing::Values(852, 1250));

TEST(ParadoxImport, DocumentsAndTheLogoComeAlong)
{
    OldOffice old;
    // The LOGO setting holds a path in the old program's folder, which the import must replace
    // with the copied file's new path.
    old.exec("INSERT INTO slownik VALUES (9001, 'nagl', 'LOGO', 'C:\\Program Files\\Biuro\\Baza\\LOGO.BMP', 1)");
    ASSERT_TRUE(old.write());
    // Each file's content is "stary " plus its own name, so every copy can be traced back to its
    // source; the names are deliberately in mixed case.
    for (const char *name : {"UMOWAA.RTF", "zwrotP.rtf", "Logo.bmp", "drivanatodo.cfg"}) {
        QFile f(QDir(old.folder).filePath(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray("stary ") + name);
    }
    TestProgram p;
    // The program folder's own configuration is removed first, so the file found there after the
    // import can only have come from the old folder.
    QFile::remove(QDir(p.folders().programFolder).filePath("drivanatodo.cfg"));
    const auto outcome = importInto(p, old.folder);
    ASSERT_TRUE(outcome.ok) << outcome.report.toStdString();
    const QDir db(p.folders().databaseFolder);
    auto read = [](const QString &path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    // The contract template arrives under a different case of its name than in the old folder,
    // while zwrotP.rtf and Logo.bmp keep theirs.
    EXPECT_EQ(read(db.filePath("umowaA.rtf")), "stary UMOWAA.RTF");
    EXPECT_EQ(read(db.filePath("zwrotP.rtf")), "stary zwrotP.rtf");
    EXPECT_EQ(read(db.filePath("Logo.bmp")), "stary Logo.bmp");
    EXPECT_EQ(read(QDir(p.folders().programFolder).filePath("drivanatodo.cfg")), "stary drivanatodo.cfg");
    // The setting is rewritten to the copied logo's full path in the database folder, in the
    // platform's native separators.
    EXPECT_EQ(p.value("SELECT sl_wartosc FROM slownik WHERE sl_nazwa = 'LOGO'").toString(),
              QDir::toNativeSeparators(db.filePath("Logo.bmp")));
    // After a successful import no file with the .wczytywany suffix may be left in the database
    // folder.
    EXPECT_TRUE(db.entryList({"*.wczytywany"}).isEmpty());
}

TEST(ParadoxImport, DamagedInputIsNamedAndNothingIsWritten)
{
    struct Case {
        const char *what;
        std::function<void(const QString &folder)> damage;
        const char *message;
    };
    // ASSERT_TRUE inside the lambda returns only from the lambda; resize truncates the file to the
    // given size.
    auto cut = [](const QString &path, qint64 size) {
        QFile f(path);
        ASSERT_TRUE(f.resize(size));
    };
    // Each case damages its own fresh copy of the written tables, and each message names the file
    // at fault.
    const Case cases[] = {
        {"truncated table",
         [&](const QString &f) { cut(f + "/wypozycz.db", QFileInfo(f + "/wypozycz.db").size() / 2); },
         "Plik wypozycz.db: plik jest obcięty"},
        {"wrong header",
         [](const QString &f) {
             QFile file(f + "/auto.db");
             ASSERT_TRUE(file.open(QIODevice::ReadWrite));
             // Overwrites the first 0x60 bytes of the file in place, leaving its length and the
             // rest of its contents as written.
             file.write(QByteArray(0x60, '\x7f'));
         },
         "Plik auto.db: uszkodzony nagłówek"},
        {"missing memo file", [](const QString &f) { QFile::remove(f + "/przyczep.mb"); },
         "Plik przyczep.db: brak pliku notatek przyczep.mb"},
        {"truncated memo file", [&](const QString &f) { cut(f + "/auto.mb", 4096); }, "auto.mb jest obcięty"},
        {"missing table", [](const QString &f) { QFile::remove(f + "/rezerw.db"); }, "brak tabeli rezerw.db"},
    };
    OldOffice old;
    // A 9000-character memo makes auto.mb longer than the 4096 bytes the truncated-memo case
    // keeps, so that cut really removes memo data.
    old.exec("UPDATE auto SET a_uwagi = ? WHERE a_id = 1", {QString(9000, QLatin1Char('x'))});
    ASSERT_TRUE(old.write());
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // A new copy and a new TestProgram per case keep one case's damage or partial writes from
        // reaching the next.
        QTemporaryDir copy;
        for (const QString &name : QDir(old.folder).entryList(QDir::Files))
            QFile::copy(QDir(old.folder).filePath(name), copy.filePath(name));
        c.damage(copy.path());
        TestProgram p;
        // The new program may already hold default settings, so the settings count is compared
        // with its value before the import rather than with zero.
        const qint64 settingsBefore = p.value("SELECT COUNT(*) FROM slownik").toLongLong();
        const auto outcome = importInto(p, copy.path());
        EXPECT_FALSE(outcome.ok);
        EXPECT_TRUE(outcome.report.contains(QString::fromUtf8(c.message))) << outcome.report.toStdString();
        // A refused import must leave no clients, no changed settings and no kept report behind.
        EXPECT_EQ(p.value("SELECT COUNT(*) FROM klient").toLongLong(), 0);
        EXPECT_EQ(p.value("SELECT COUNT(*) FROM slownik").toLongLong(), settingsBefore);
        EXPECT_TRUE(importReports(p).isEmpty());
    }
}

// The first half refuses a program that already holds a client and leaves that client as it was;
// the second refuses a source folder that is the program's own database folder.
TEST(ParadoxImport, RefusesAnOfficeThatHasDataAndItsOwnFolder)
{
    OldOffice old;
    ASSERT_TRUE(old.write());
    TestProgram p;
    p.exec("INSERT INTO klient (k_id, k_nr, k_nazwa, k_saldo, k_aktualny) VALUES (1, '00000001', 'Nowak', 0, 1)");
    auto outcome = importInto(p, old.folder);
    EXPECT_FALSE(outcome.ok);
    EXPECT_TRUE(outcome.report.contains("zawiera już dane biura")) << outcome.report.toStdString();
    EXPECT_EQ(p.value("SELECT COUNT(*) FROM klient").toLongLong(), 1);

    TestProgram q;
    outcome = importInto(q, q.folders().databaseFolder);
    EXPECT_FALSE(outcome.ok);
    EXPECT_TRUE(outcome.report.contains("jest folderem bazy danych programu")) << outcome.report.toStdString();
}

TEST(ParadoxImport, MissingAndExtraColumnsAreNamed)
{
    OldOffice old;
    paradoxwriter::Options options;
    // The writer leaves these two columns out of their tables and adds a column the schema does
    // not have.
    options.leftOut = QStringList{"klient.k_pesel", "stawka.s_aktualny"};
    options.extra = QStringList{"auto.a_kolor"};
    ASSERT_TRUE(old.write(options));
    TestProgram p;
    const auto outcome = importInto(p, old.folder);
    ASSERT_TRUE(outcome.ok) << outcome.report.toStdString();
    // A missing column gets the value a new row would have: empty text for k_pesel and 1 for
    // s_aktualny, which the counts below confirm in the data.
    EXPECT_TRUE(outcome.report.contains(
        "klient.db: brak kolumny k_pesel; każdy wiersz otrzymał wartość nowego wiersza (pusty tekst)."));
    EXPECT_TRUE(outcome.report.contains("stawka.db: brak kolumny s_aktualny; każdy wiersz otrzymał wartość nowego "
                                        "wiersza (1)."));
    EXPECT_TRUE(outcome.report.contains("auto.db: kolumna a_kolor nie należy do tabeli auto; pominięto ją."));
    EXPECT_EQ(p.value("SELECT COUNT(*) FROM klient WHERE k_pesel <> ''").toLongLong(), 0);
    EXPECT_EQ(p.value("SELECT COUNT(*) FROM stawka WHERE s_aktualny = 1"), p.value("SELECT COUNT(*) FROM stawka"));
    // The extra column is skipped without losing any rows of its table.
    EXPECT_EQ(p.value("SELECT COUNT(*) FROM auto"), old.db->readValue("SELECT COUNT(*) FROM auto"));
}

TEST(ParadoxImport, WhatBreaksOurRulesIsImportedAndNamed)
{
    OldOffice old;
    // Rows our guards refuse, as an old office may hold them.
    for (const Schema::Guard &g : Schema::guards())
        old.exec("DROP INDEX " + g.name);
    // The first two returned rentals are taken; b is given a's contract number and month, so that
    // number is issued twice in one month.
    QSqlQuery first = old.db->OpenQuery(
        "SELECT w_id, w_nr_umowy, w_nr_umowy_temp FROM wypozycz WHERE w_zwrocono = 1 ORDER BY w_id LIMIT 2");
    ASSERT_TRUE(first.next());
    const int a = first.value(0).toInt();
    const QVariant number = first.value(1), month = first.value(2);
    ASSERT_TRUE(first.next());
    const int b = first.value(0).toInt();
    first.finish();
    old.exec("UPDATE wypozycz SET w_nr_umowy = ?, w_nr_umowy_temp = ? WHERE w_id = ?", {number, month, b});
    // Rental a points at a client id that does not exist; the import keeps the value, as the check
    // after the import shows.
    old.exec("UPDATE wypozycz SET w_k_id = 99999 WHERE w_id = ?", {a});
    // The highest returned rental gets a vehicle id that does not exist, and whether it is a car
    // decides which word the message uses.
    const int c = old.db->readValue("SELECT MAX(w_id) FROM wypozycz WHERE w_zwrocono = 1").toInt();
    const bool car = old.db->readValue("SELECT w_czy_auto FROM wypozycz WHERE w_id = ?", {c}).toInt() == 1;
    old.exec("UPDATE wypozycz SET w_pojazd_id = 88888 WHERE w_id = ?", {c});
    // A client number of two digits instead of eight, which the import reports by quoting it.
    old.exec("UPDATE klient SET k_nr = '42' WHERE k_id = 2");
    paradoxwriter::Options options;
    // The writer adds more faults of its own: a vehicle out twice, three fee rows without a rental
    // and four rentals with two-digit years.
    options.vehicleOutTwice = true;
    options.cancelledRentalFees = 3;
    options.twoDigitYearRentals = 4;
    ASSERT_TRUE(old.write(options));
    // The written tables hold one rental more than the old database, with id MAX(w_id)+1, as the
    // counts and the first expected report line use.
    const qint64 rentals = old.db->readValue("SELECT COUNT(*) FROM wypozycz").toLongLong() + 1;
    const qint64 maxRental = old.db->readValue("SELECT MAX(w_id) FROM wypozycz").toLongLong() + 1;

    TestProgram p;
    // The dry run finds the same and writes nothing.
    const auto dry = importInto(p, old.folder, true);
    // The dry run uses the same program as the real import after it, so it must leave no rentals
    // and no report behind for that import to start clean.
    ASSERT_TRUE(dry.ok) << dry.report.toStdString();
    EXPECT_EQ(p.value("SELECT COUNT(*) FROM wypozycz").toLongLong(), 0);
    EXPECT_TRUE(importReports(p).isEmpty());

    const auto outcome = importInto(p, old.folder);
    ASSERT_TRUE(outcome.ok) << outcome.report.toStdString();
    const QString report = outcome.report;
    for (const QString &line :
         {QStringLiteral("wypozycz, w_id = %1 (umowa").arg(maxRental),
          QStringLiteral("jest wypożyczony więcej niż raz"),
          QStringLiteral("wypozycz, w_id = %1: numer umowy %2/%3 wydano w tym miesiącu więcej niż raz.")
              .arg(b)
              .arg(number.toString(), month.toString()),
          QStringLiteral("wypozycz, w_id = %1: klient o identyfikatorze 99999 nie istnieje.").arg(a),
          QStringLiteral("wypozycz, w_id = %1: %2 o identyfikatorze 88888 nie istnieje.")
              .arg(c)
              .arg(car ? QStringLiteral("samochód") : QStringLiteral("przyczepa")),
          QStringLiteral("numer klienta „42” nie ma ośmiu cyfr"),
          QStringLiteral("Opłaty anulowanych wypożyczeń (wiersze oplaty bez wypożyczenia): 3"),
          QStringLiteral("Daty wypożyczeń z dwucyfrowym rokiem poprawione według miesiąca i roku umowy: "),
          QStringLiteral("Licznik WYPOZYCZ: podniesiono"),
          QStringLiteral("Indeks chroniący przed podwójnym wypożyczeniem pojazdu nie został dodany")}) {
        EXPECT_TRUE(report.contains(line)) << line.toStdString() << "\n" << report.toStdString();
        // The dry run must find every problem too, except the note about the index, which is only
        // decided when indexes are actually added.
        EXPECT_TRUE(dry.report.contains(line) || line.startsWith("Indeks")) << line.toStdString();
    }
    // Imported as they were; the century of the early dates put right.
    EXPECT_EQ(p.value("SELECT COUNT(*) FROM wypozycz").toLongLong(), rentals);
    // No rental may start before 2000, so each two-digit year was given the century taken from the
    // contract's month and year.
    EXPECT_EQ(p.value("SELECT COUNT(*) FROM wypozycz WHERE w_data_od < '2000-01-01'").toLongLong(), 0);
    EXPECT_EQ(p.value("SELECT w_k_id FROM wypozycz WHERE w_id = ?", {a}).toInt(), 99999);
    // The counter sits one past the highest imported id: if the old database's highest w_id is
    // 120, the extra row is 121 and NEXTID is 122.
    EXPECT_EQ(p.value("SELECT NEXTID FROM LICZNIK WHERE TABELA = 'WYPOZYCZ'").toLongLong(), maxRental + 1);
    // Both guards stay off because the imported rows break them.
    EXPECT_FALSE(catalog::hasIndex(p.db(), "wypozycz_otwarte"));
    EXPECT_FALSE(catalog::hasIndex(p.db(), "wypozycz_umowa_nr"));
}

TEST(ParadoxImport, TwoRowsWithOneIdStopTheImport)
{
    OldOffice old;
    // The unique index is dropped first so that two clients can share id 5 in the old office.
    old.exec("DROP INDEX klient_id");
    old.exec("UPDATE klient SET k_id = 5 WHERE k_id = 7");
    ASSERT_TRUE(old.write());
    TestProgram p;
    const auto outcome = importInto(p, old.folder);
    EXPECT_FALSE(outcome.ok);
    // A duplicate id stops the import outright; the message names the id and both rows, and no
    // client is written.
    EXPECT_TRUE(outcome.report.contains("Plik klient.db: identyfikator k_id = 5 występuje dwa razy (wiersze 5 i 7)"))
        << outcome.report.toStdString();
    EXPECT_EQ(p.value("SELECT COUNT(*) FROM klient").toLongLong(), 0);
}

TEST(ParadoxCodePages, PolishLettersBothWaysAndBytesWithoutACharacterNamed)
{
    const QString letters = QStringLiteral("ąćęłńóśźż ĄĆĘŁŃÓŚŹŻ");
    for (const int cp : {852, 1250}) {
        QByteArray bytes;
        // Every Polish letter must encode and decode back unchanged in both code pages.
        ASSERT_TRUE(paradox::encode(letters, cp, &bytes));
        EXPECT_EQ(paradox::decode(bytes, cp), letters);
    }
    QVector<uchar> bad;
    // 0x81 has no character in code page 1250; it decodes to U+FFFD and is collected in bad, while
    // the bytes around it decode normally.
    EXPECT_EQ(paradox::decode(QByteArray("a\x81z"), 1250, &bad), QStringLiteral("a\uFFFDz"));
    EXPECT_EQ(bad, QVector<uchar>{0x81});
    QByteArray out;
    // The euro sign has no byte in code page 852, so encoding fails.
    EXPECT_FALSE(paradox::encode(QStringLiteral("€"), 852, &out));
    // The import's table straight to UTF-8 agrees with the above for every byte.
    QByteArray all;
    // Every byte from 1 to 255 is used, leaving out zero.
    for (int b = 1; b < 256; ++b)
        all.append(char(b));
    for (const int cp : {852, 1250}) {
        QVector<uchar> viaString, viaTable;
        const QString expected = paradox::decode(all, cp, &viaString);
        // The "przed:" prefix shows that decodeToUtf8 appends to the buffer rather than replacing
        // its contents.
        QByteArray utf8("przed:");
        paradox::decodeToUtf8(all, cp, &utf8, &viaTable);
        EXPECT_EQ(QString::fromUtf8(utf8), QStringLiteral("przed:") + expected) << cp;
        // Both decoding routes must report the same unmapped bytes.
        EXPECT_EQ(viaTable, viaString) << cp;
    }
}
