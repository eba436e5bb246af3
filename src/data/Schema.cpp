#include "data/Schema.h"

// Money columns are INTEGER grosze, dates ISO text (NULL when empty), times HH:MM:SS text,
// booleans INTEGER 0/1.
namespace Schema {

const QVector<Table> &tables()
{
    static const QVector<Table> all = {
        {"klient",
         {{"k_id", "INTEGER"},    {"k_nr", "TEXT"},       {"k_firma", "TEXT"},       {"k_nazwa", "TEXT"},
          {"k_adres", "TEXT"},    {"k_kod", "TEXT"},      {"k_miasto", "TEXT"},      {"k_nip", "TEXT"},
          {"k_telefon", "TEXT"},  {"k_nr_pj", "TEXT"},    {"k_organ_pj", "TEXT"},    {"k_nr_do", "TEXT"},
          {"k_organ_do", "TEXT"}, {"k_saldo", "INTEGER"}, {"k_ost_wyp", "TEXT"},     {"k_ilosc_trans", "INTEGER"},
          {"k_rabat", "REAL"},    {"k_pesel", "TEXT"},    {"k_aktualny", "INTEGER"}, {"k_nazwa_klucz", "SORTKEY"}}},
        {"auto",
         {{"a_id", "INTEGER"},
          {"a_grupa", "TEXT"},
          {"a_nr", "TEXT"},
          {"a_marka", "TEXT"},
          {"a_model", "TEXT"},
          {"a_rocznik", "TEXT"},
          {"a_nr_rej", "TEXT"},
          {"a_nr_vin", "TEXT"},
          {"a_nr_silnika", "TEXT"},
          {"a_nr_kp", "TEXT"},
          {"a_nr_dr", "TEXT"},
          {"a_nr_zk", "TEXT"},
          {"a_licznik", "REAL"},
          {"a_ol_silnik", "TEXT"},
          {"a_ol_sil_wymiana1", "TEXT"},
          {"a_ol_sil_wymiana2", "TEXT"},
          {"a_ol_skrzynia", "TEXT"},
          {"a_ol_sk_wymiana1", "TEXT"},
          {"a_ol_sk_wymiana2", "TEXT"},
          {"a_plyn", "TEXT"},
          {"a_plyn_wymiana1", "TEXT"},
          {"a_plyn_wymiana2", "TEXT"},
          {"a_rozrzad", "TEXT"},
          {"a_ac", "TEXT"},
          {"a_oc", "TEXT"},
          {"a_btp", "TEXT"},
          {"a_zk", "TEXT"},
          {"a_wplywy", "INTEGER"},
          {"a_uwagi", "TEXT"},
          {"a_data", "TEXT"},
          {"a_ogumienie", "TEXT"},
          {"a_aktualny", "INTEGER"}}},
        {"przyczep",
         {{"p_id", "INTEGER"},      {"p_nr", "TEXT"},      {"p_grupa", "TEXT"},      {"p_nr_rej", "TEXT"},
          {"p_model", "TEXT"},      {"p_masa_c", "TEXT"},  {"p_ladownosc", "TEXT"},  {"p_szerokosc", "TEXT"},
          {"p_wysokosc", "TEXT"},   {"p_dlugosc", "TEXT"}, {"p_ogumienie", "TEXT"},  {"p_zawieszenie", "TEXT"},
          {"p_liczba_osi", "TEXT"}, {"p_nr_zk", "TEXT"},   {"p_ac", "TEXT"},         {"p_oc", "TEXT"},
          {"p_btp", "TEXT"},        {"p_zk", "TEXT"},      {"p_hamulec", "INTEGER"}, {"p_wplywy", "INTEGER"},
          {"p_nr_dr", "TEXT"},      {"p_uwagi", "TEXT"},   {"p_data", "TEXT"},       {"p_aktualny", "INTEGER"}}},
        {"wypozycz",
         {{"w_id", "INTEGER"},
          {"w_k_id", "INTEGER"},
          {"w_pojazd_id", "INTEGER"},
          {"w_czy_auto", "INTEGER"},
          {"w_s_id", "INTEGER"},
          {"w_kaucja", "INTEGER"},
          {"w_data_od", "TEXT"},
          {"w_data_do", "TEXT"},
          {"w_data_zwrotu", "TEXT"},
          {"w_naleznosc", "INTEGER"},
          {"w_wplata", "INTEGER"},
          {"w_rabat", "REAL"},
          {"w_licznik1", "REAL"},
          {"w_licznik2", "REAL"},
          {"w_zwrocono", "INTEGER"},
          {"w_trasa", "TEXT"},
          {"w_godzina", "TEXT"},
          {"w_nr_umowy", "INTEGER"},
          {"w_nr_umowy_temp", "TEXT"}}},
        {"stawka",
         {{"s_id", "INTEGER"},
          {"s_grupa", "TEXT"},
          {"s_okres", "TEXT"},
          {"s_kwota", "INTEGER"},
          {"s_kaucja", "INTEGER"},
          {"s_limit", "REAL"},
          {"s_km_ponad_limit", "INTEGER"},
          {"s_aktualny", "INTEGER"}}},
        {"oplaty", {{"o_sl_id", "INTEGER"}, {"o_w_id", "INTEGER"}}},
        {"rezerw",
         {{"r_k_id", "INTEGER"},
          {"r_czy_auto", "INTEGER"},
          {"r_pojazd_id", "INTEGER"},
          {"r_data_od", "TEXT"},
          {"r_data_do", "TEXT"},
          {"r_rano_1", "INTEGER"},
          {"r_rano_2", "INTEGER"},
          {"r_aktualny", "INTEGER"}}},
        {"slownik",
         {{"sl_id", "INTEGER"},
          {"sl_grupa", "TEXT"},
          {"sl_nazwa", "TEXT"},
          {"sl_wartosc", "TEXT"},
          {"sl_aktualny", "INTEGER"}}},
        {"LICZNIK", {{"TABELA", "TEXT"}, {"NEXTID", "INTEGER"}}},
    };
    return all;
}

QStringList tableNames()
{
    QStringList names;
    for (const Table &t : tables())
        names << QString::fromLatin1(t.name);
    return names;
}

QStringList columnNames(const QString &table)
{
    QStringList names;
    for (const Table &t : tables())
        if (table.compare(QLatin1String(t.name), Qt::CaseInsensitive) == 0)
            for (const Column &c : t.columns)
                names << QString::fromLatin1(c.name);
    return names;
}

QStringList createStatements(const SqlDialect &dialect)
{
    QStringList out;
    for (const Table &t : tables()) {
        QStringList cols;
        for (const Column &c : t.columns)
            cols << QStringLiteral("%1 %2").arg(QLatin1String(c.name), dialect.columnType(QLatin1String(c.type)));
        if (!dialect.extraColumns().isEmpty())
            cols << dialect.extraColumns();
        out << QStringLiteral("CREATE TABLE %1 (%2)").arg(QLatin1String(t.name), cols.join(QStringLiteral(", ")));
    }
    out << indexStatements();
    for (const Guard &g : guards())
        out << g.statement;
    out << bookkeepingStatements(dialect);
    out << QStringLiteral("INSERT INTO %1 (wersja) VALUES (%2)").arg(QLatin1String(versionTable())).arg(kVersion);
    return out;
}

QStringList bookkeepingStatements(const SqlDialect &dialect)
{
    QStringList out{
        QStringLiteral("CREATE TABLE IF NOT EXISTS %1 (wersja INTEGER NOT NULL)").arg(QLatin1String(versionTable()))};
    if (dialect.isServer())
        out << QStringLiteral("CREATE TABLE IF NOT EXISTS %1 (klucz TEXT PRIMARY KEY, "
                              "kiedy TIMESTAMPTZ NOT NULL DEFAULT CURRENT_TIMESTAMP)")
                   .arg(QLatin1String(operationKeysTable()));
    return out;
}

QVector<Guard> guards()
{
    return {
        {QStringLiteral("wypozycz_otwarte"),
         QStringLiteral("CREATE UNIQUE INDEX IF NOT EXISTS wypozycz_otwarte ON wypozycz (w_czy_auto, w_pojazd_id) "
                        "WHERE w_zwrocono = 0")},
        {QStringLiteral("wypozycz_umowa_nr"),
         QStringLiteral(
             "CREATE UNIQUE INDEX IF NOT EXISTS wypozycz_umowa_nr ON wypozycz (w_nr_umowy_temp, w_nr_umowy)")},
    };
}

QStringList indexStatements()
{
    // Look-ups the desk and the lists make on every click. IF NOT EXISTS lets the start-up step
    // give an existing database the indexes added since it was made.
    static const char *const indexes[] = {
        "UNIQUE INDEX IF NOT EXISTS klient_id ON klient (k_id)",
        "INDEX IF NOT EXISTS klient_nr ON klient (k_nr)",
        // The client pick list read in name order straight from the index, without the table.
        "INDEX IF NOT EXISTS klient_lista ON klient (k_aktualny, k_nazwa_klucz, k_id, k_nazwa)",
        // The clients list window, by id, also without the table.
        "INDEX IF NOT EXISTS klient_spis ON klient (k_aktualny, k_id, k_nr, k_nazwa)",
        // The debtors list, every client current or not in name order, a page at a time.
        "INDEX IF NOT EXISTS klient_klucz ON klient (k_nazwa_klucz, k_id)",
        // What the start-up step looks for at every start: numbers shorter than eight digits and
        // names without their sort key. Both are almost always none, and these indexes hold only
        // those rows, so the step finds nothing at once instead of reading every client.
        "INDEX IF NOT EXISTS klient_nr_krotki ON klient (k_nr) WHERE LENGTH(k_nr) < 8",
        "INDEX IF NOT EXISTS klient_bez_klucza ON klient (k_id) WHERE k_nazwa_klucz IS NULL",
        "UNIQUE INDEX IF NOT EXISTS auto_id ON auto (a_id)",
        "UNIQUE INDEX IF NOT EXISTS przyczep_id ON przyczep (p_id)",
        "UNIQUE INDEX IF NOT EXISTS wypozycz_id ON wypozycz (w_id)",
        "INDEX IF NOT EXISTS wypozycz_klient ON wypozycz (w_k_id, w_zwrocono)",
        // A client's archive, newest rental first, read a page at a time: only the rows shown are
        // read, however many rentals he has had.
        "INDEX IF NOT EXISTS wypozycz_klient_archiwum ON wypozycz "
        "(w_k_id, w_czy_auto, (COALESCE(w_data_od, '')), w_id)",
        // The open rental of a vehicle, looked up before renting it.
        "INDEX IF NOT EXISTS wypozycz_pojazd ON wypozycz (w_czy_auto, w_pojazd_id, w_zwrocono)",
        // The desk's rentals grid: every open rental with all it shows, straight from this index,
        // which holds only the open ones, so it costs the same however long the history grows.
        "INDEX IF NOT EXISTS wypozycz_otwarte_lista ON wypozycz "
        "(w_czy_auto, w_zwrocono, w_pojazd_id, w_s_id, w_k_id, w_id, w_data_od, w_data_do, w_kaucja) "
        "WHERE w_zwrocono = 0",
        // A vehicle's archive, newest return first, read a page at a time from wherever it stopped.
        "INDEX IF NOT EXISTS wypozycz_archiwum ON wypozycz "
        "(w_czy_auto, w_pojazd_id, w_zwrocono, (COALESCE(w_data_zwrotu, '')), w_id)",
        // The next contract number of the month.
        "INDEX IF NOT EXISTS wypozycz_umowa ON wypozycz (w_nr_umowy_temp, w_nr_umowy)",
        // The reports of a span read only the rentals returned in it, not the whole history.
        "INDEX IF NOT EXISTS wypozycz_zwrot ON wypozycz (w_zwrocono, w_data_zwrotu)",
        // Arrears and the debtors: only the returned rentals still not settled, which stay few
        // however long the history grows; it holds what the debtors list sums, so that list does
        // not read the rentals at all.
        "INDEX IF NOT EXISTS wypozycz_zaleglosci ON wypozycz (w_k_id, w_zwrocono, w_naleznosc, w_wplata) "
        "WHERE w_zwrocono = 1 AND w_wplata <> w_naleznosc",
        "UNIQUE INDEX IF NOT EXISTS stawka_id ON stawka (s_id)",
        "INDEX IF NOT EXISTS oplaty_wyp ON oplaty (o_w_id)",
        "INDEX IF NOT EXISTS rezerw_pojazd ON rezerw (r_czy_auto, r_pojazd_id)",
        // The calendar's week: the current reservations ending, or starting, from the week's first
        // day on, so past years are never read (two indexes, one for each side of its OR).
        "INDEX IF NOT EXISTS rezerw_tydzien_do ON rezerw (r_czy_auto, r_aktualny, r_data_do)",
        "INDEX IF NOT EXISTS rezerw_tydzien_od ON rezerw (r_czy_auto, r_aktualny, r_data_od)",
        // A vehicle's current reservations still running: the clash test, renting it.
        "INDEX IF NOT EXISTS rezerw_biezace ON rezerw (r_czy_auto, r_pojazd_id, r_aktualny, r_data_do)",
        "UNIQUE INDEX IF NOT EXISTS slownik_id ON slownik (sl_id)",
        "INDEX IF NOT EXISTS slownik_nazwa ON slownik (sl_grupa, sl_nazwa)",
        "UNIQUE INDEX IF NOT EXISTS licznik_tabela ON LICZNIK (TABELA)",
    };
    QStringList out;
    for (const char *i : indexes)
        out << QStringLiteral("CREATE ") + QLatin1String(i);
    return out;
}

QStringList indexNames()
{
    QStringList names;
    for (const QString &s : indexStatements())
        names << s.section(QLatin1String(" ON "), 0, 0).section(QLatin1Char(' '), -1);
    return names;
}

} // namespace Schema
