/*
 * Constant tables of sample Polish people, places, companies, vehicles, rates and fees, plus small
 * helpers that turn a caller's QRandomGenerator into values drawn from them. pick returns a
 * uniformly chosen element of any of the arrays. digits, letters and plate build random strings,
 * femaleForm derives a woman's surname from a man's, and nr8 pads a number to eight digits. Every
 * random helper draws only from the generator it is given, so a generator seeded the same way
 * yields the same values.
 */
#pragma once

// The made-up office's vocabulary: Polish names, towns and companies, vehicles, rates and fees,
// and small generators of numbers and texts.
#include <QRandomGenerator>
#include <QString>
#include <cstddef>

namespace seed {

// Only masculine surname forms are listed; femaleForm turns the adjective-like ones into the
// feminine form.
inline const char *const maleSurnames[] = {
    "Nowak",      "Kowalski",  "Wiśniewski", "Wójcik",    "Kowalczyk", "Kamiński",    "Lewandowski", "Zieliński",
    "Szymański",  "Woźniak",   "Dąbrowski",  "Kozłowski", "Jankowski", "Mazur",       "Kwiatkowski", "Krawczyk",
    "Piotrowski", "Grabowski", "Nowakowski", "Pawłowski", "Michalski", "Nowicki",     "Adamczyk",    "Dudek",
    "Zając",      "Wieczorek", "Jabłoński",  "Król",      "Majewski",  "Olszewski",   "Jaworski",    "Wróbel",
    "Malinowski", "Pawlak",    "Witkowski",  "Walczak",   "Stępień",   "Górski",      "Rutkowski",   "Michalak",
    "Sikora",     "Ostrowski", "Baran",      "Duda",      "Szewczyk",  "Tomaszewski", "Pietrzak",    "Marciniak",
    "Wróblewski", "Żak",       "Łukasik",    "Ćwik",      "Śliwa",     "Źrebiec",     "Żurawski",    "Ślusarczyk"};
inline const char *const maleNames[] = {"Jan",    "Piotr",  "Andrzej", "Krzysztof", "Tomasz", "Paweł",    "Michał",
                                        "Łukasz", "Marcin", "Jakub",   "Grzegorz",  "Ścibor", "Zbigniew", "Adam"};
inline const char *const femaleNames[] = {"Anna",   "Katarzyna", "Małgorzata", "Agnieszka", "Barbara", "Ewa",
                                          "Żaneta", "Joanna",    "Magdalena",  "Elżbieta",  "Urszula", "Łucja"};
inline const char *const towns[] = {"Warszawa", "Kraków",      "Łódź",   "Wrocław",      "Poznań",
                                    "Gdańsk",   "Szczecin",    "Lublin", "Białystok",    "Katowice",
                                    "Gdynia",   "Częstochowa", "Radom",  "Toruń",        "Kielce",
                                    "Rzeszów",  "Olsztyn",     "Opole",  "Zielona Góra", "Żyrardów"};
inline const char *const streets[] = {"Lipowa",      "Polna",    "Leśna",      "Słoneczna",   "Krótka",
                                      "Szkolna",     "Ogrodowa", "Kościuszki", "Mickiewicza", "Piłsudskiego",
                                      "Żeromskiego", "Długa",    "Łąkowa"};
inline const char *const companyStems[] = {"Trans", "Bud",  "Pol",  "Mar",  "Eko",   "Agro", "Inter",   "Tech",
                                           "Med",   "Drew", "Stal", "Auto", "Żuraw", "Łęg",  "Śnieżka", "Gród"};
inline const char *const companyTails[] = {"-Pol", "max", "ex", "Serwis", "bud", "pol", "-Trans", "mar", "Kom"};
inline const char *const companyForms[] = {"sp. z o.o.", "s.c.", "S.A.", "sp.j.", "P.H.U."};

// group is a letter that also appears in Rate::group (A to D), tying a car to the rates of its
// class.
struct CarModel {
    const char *make, *model, *group;
};
inline const CarModel carModels[] = {
    {"Škoda", "Fabia", "A"},     {"Toyota", "Yaris", "A"},   {"Fiat", "Panda", "A"},    {"Opel", "Astra", "B"},
    {"Volkswagen", "Golf", "B"}, {"Toyota", "Corolla", "B"}, {"Škoda", "Octavia", "C"}, {"Ford", "Mondeo", "C"},
    {"Dacia", "Duster", "C"},    {"Renault", "Master", "D"}, {"Ford", "Transit", "D"},  {"Fiat", "Ducato", "D"}};
inline const char *const trailerModels[] = {"Niewiadów B1300", "Neptun N7-263", "Tema Rider", "Boro Atlas",
                                            "Brenderup 1205S"};

// limit and overLimit are zero for groups D, P1 and P2.
struct Rate {
    int id;
    const char *group, *period;
    qint64 amount, deposit;
    int limit;
    qint64 overLimit;
};
// Ids run 1 to 11 in array order; the entry with id 11 sits last, so it can be left out by
// position.
inline const Rate rates[] = {{1, "A", "1-3 dni", 12000, 50000, 300, 50},
                             {2, "A", "4-14 dni", 9900, 50000, 300, 50},
                             {3, "B", "1-3 dni", 15000, 80000, 300, 60},
                             {4, "B", "4-14 dni", 12900, 80000, 300, 60},
                             {5, "C", "1-3 dni", 19000, 100000, 400, 70},
                             {6, "C", "4-14 dni", 16500, 100000, 400, 70},
                             {7, "D", "doba", 25000, 150000, 0, 0},
                             {8, "D", "weekend", 59000, 150000, 0, 0},
                             {9, "P1", "doba", 5000, 20000, 0, 0},
                             {10, "P2", "doba", 8000, 30000, 0, 0},
                             {11, "A", "stara stawka", 10000, 40000, 250, 40}};
// Indexes 0 to 9 cover ids 1 to 10, so taking only the first currentRates entries leaves out id
// 11.
inline const int currentRates = 10; // the last one is no longer offered

struct Fee {
    const char *title;
    qint64 amount;
};
inline const Fee fees[] = {{"Mycie", 3000},
                           {"Fotelik dziecięcy", 1500},
                           {"Pełny bak", 25000},
                           {"Drugi kierowca", 5000},
                           {"Łańcuchy śniegowe", 4000}};
// Pads on the left with zeros to at least eight characters, e.g. 42 gives "00000042"; longer
// numbers are not cut.
inline QString nr8(int n)
{
    return QStringLiteral("%1").arg(n, 8, 10, QLatin1Char('0'));
}

// N is deduced from the array, so it is at least 1; bounded(int(N)) yields 0..N-1, and the result
// refers into the array itself.
template <typename T, size_t N> const T &pick(QRandomGenerator &rng, const T (&list)[N])
{
    return list[rng.bounded(int(N))];
}

// Replaces only the final 'i' with 'a', e.g. "Kowalski" gives "Kowalska" and "Nowicki" gives
// "Nowicka"; "dzki" needs its own test because it ends in neither "ski" nor "cki". Other surnames
// such as "Nowak" come back unchanged.
inline QString femaleForm(const QString &surname)
{
    if (surname.endsWith(QLatin1String("ski")) || surname.endsWith(QLatin1String("cki")) ||
        surname.endsWith(QLatin1String("dzki")))
        return surname.left(surname.size() - 1) + QLatin1Char('a');
    return surname;
}

// n characters, each '0'..'9'; n of zero or less gives an empty string.
inline QString digits(QRandomGenerator &rng, int n)
{
    QString s;
    for (int i = 0; i < n; ++i)
        s += QChar('0' + rng.bounded(10));
    return s;
}

// Only the uppercase ASCII letters A to Z; n of zero or less gives an empty string.
inline QString letters(QRandomGenerator &rng, int n)
{
    QString s;
    for (int i = 0; i < n; ++i)
        s += QChar('A' + rng.bounded(26));
    return s;
}

// Result has the shape prefix, space, four digits, one letter, e.g. "KR 0427X".
inline QString plate(QRandomGenerator &rng)
{
    static const char *const prefixes[] = {"WA", "WX", "KR", "PO", "GD", "WR", "EL", "LU", "SK", "ZS"};
    return QString::fromLatin1(pick(rng, prefixes)) + QLatin1Char(' ') + digits(rng, 4) + letters(rng, 1);
}

} // namespace seed
