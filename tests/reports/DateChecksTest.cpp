/*
 * Tests the checks of vehicle dates. DateChecks decides whether any current vehicle has a watched
 * date due and builds the report lines. reports::runStartupDateChecks asks about each check that
 * is switched on, and reports::printDates prints the report. Fleet adds cars and trailers with
 * given dates and settings in group d; questions() returns only the check questions, in the order
 * they were asked.
 */
#include "reports/DateChecks.h"
#include "reports/ReportActions.h"
#include "reports/ReportsFixture.h"

#include <algorithm>

namespace {

const QString kCarsAc = QString::fromUtf8("Sprawdź ważność AC samochodów.\rCzy wygenerować raport?");
const QString kTrailersAc = QString::fromUtf8("Sprawdź ważność AC przyczep.\rCzy wygenerować raport?");

// The clock stands at 18.05.2025.
struct Fleet : ReportsProgram {
    void carWithDates(int id, const QString &ac, const QString &oc = {}, bool current = true)
    {
        car(id, "Skoda", QString("Model%1").arg(id), QString("KR %1").arg(id), current);
        // An empty argument stores a typed null, so the date is missing rather than an empty text.
        exec("UPDATE auto SET a_ac = ?, a_oc = ? WHERE a_id = ?",
             {ac.isEmpty() ? QVariant(QMetaType(QMetaType::QString)) : QVariant(ac),
              oc.isEmpty() ? QVariant(QMetaType(QMetaType::QString)) : QVariant(oc), id});
    }
    void trailerWithAc(int id, const QString &ac)
    {
        trailer(id, QString("Neptun%1").arg(id), QString("KR %1P").arg(id));
        exec("UPDATE przyczep SET p_ac = ? WHERE p_id = ?", {ac, id});
    }
    void setting(const char *name, const char *value)
    {
        // Ids count up from 100, so one Fleet can take several settings.
        exec("INSERT INTO slownik (sl_id, sl_grupa, sl_nazwa, sl_wartosc, sl_aktualny) VALUES (?, 'd', ?, ?, 1)",
             {nextSettingId++, name, value});
    }
    int nextSettingId = 100;
    QStringList questions()
    {
        QStringList q;
        for (const auto &s : messages().shown)
            if (s.question && s.text.startsWith(QString::fromUtf8("Sprawdź")))
                q << s.text;
        return q;
    }
};

} // namespace

TEST(DateChecks, DueByTomorrowAsksLaterOrEmptyDoesNot)
{
    const struct {
        const char *name;
        QString ac;
        bool current;
        bool asks;
    } cases[] = {
        {"passed", "2025-01-01", true, true},   {"today", "2025-05-18", true, true},
        {"tomorrow", "2025-05-19", true, true}, {"the day after tomorrow", "2025-05-20", true, false},
        {"no date", "", true, false},           {"passed but no longer current", "2025-01-01", false, false},
    };
    for (const auto &c : cases) {
        Fleet f;
        f.carWithDates(1, c.ac, {}, c.current);
        // With the clock at 18.05.2025, a date is due when it is no later than 19.05. A missing
        // date, or a car no longer current, never triggers the question.
        EXPECT_EQ(DateChecks(f.db()).anyDue(true, WatchedDate::AC, QDate(2025, 5, 18)), c.asks) << c.name;
    }
}

TEST(DateChecks, StartupAsksEachSwitchedOnCheckCarsThenTrailers)
{
    Fleet f;
    f.carWithDates(1, "2025-05-19", "2025-05-01");
    f.trailerWithAc(1, "2025-05-10");
    // False and N both switch a check off; True, below, switches one on.
    f.setting("DATA_OC", "False");
    f.setting("DATA_BTP", "N");
    f.setting("DATA_ZK", "N");
    f.setting("DATA_INNE", "N");
    // DATA_AC has no row: the check runs. Declining the cars still asks for the trailers.
    f.messages().answer(false, kCarsAc);
    f.messages().answer(true, kTrailersAc);
    // Accepting the trailer question leads to the print question; declining it still leaves one
    // preview made.
    f.messages().answer(false, kPrintQuestion);
    reports::runStartupDateChecks(f.ctx());
    EXPECT_TRUE(f.messages().allAnswered());
    EXPECT_EQ(f.questions(), QStringList({kCarsAc, kTrailersAc})); // no OC question although the OC date passed
    EXPECT_EQ(f.pdf.previews(), 1);
    const auto asked = std::find_if(f.messages().shown.begin(), f.messages().shown.end(),
                                    [](const auto &s) { return s.text == kCarsAc; });
    ASSERT_NE(asked, f.messages().shown.end());
    EXPECT_EQ(asked->icon, Messages::Icon::Error); // the stop icon

    // With the OC check switched on it asks too.
    Fleet g;
    // AC in 2030 is not due, so the only question is the one about OC.
    g.carWithDates(1, "2030-01-01", "2025-05-01");
    g.setting("DATA_OC", "True");
    g.messages().answer(false, QString::fromUtf8("Sprawdź ważność OC samochodów.\rCzy wygenerować raport?"));
    reports::runStartupDateChecks(g.ctx());
    EXPECT_TRUE(g.messages().allAnswered());
    EXPECT_EQ(g.questions().size(), 1);
}

TEST(DateChecks, AlertReportListsSetDatesMenuReportListsAll)
{
    Fleet f;
    f.carWithDates(1, "2025-06-01");
    f.carWithDates(2, "");
    f.carWithDates(3, "2025-05-19");
    f.carWithDates(4, "2025-05-01", {}, false);
    DateChecks checks(f.db());
    auto names = [](const report::Rows &rows) {
        QStringList out;
        for (const auto &r : rows)
            out << report::fieldValue(r, "P1").toString();
        return out;
    };
    // With true, only cars with an AC date set are listed, soonest first. With false, car 2, which
    // has no date, is added last. Car 4 is not current and never appears.
    EXPECT_EQ(names(checks.lines(true, WatchedDate::AC, true)),
              QStringList({"Skoda, nr rejestr.: KR 3", "Skoda, nr rejestr.: KR 1"}));
    EXPECT_EQ(names(checks.lines(true, WatchedDate::AC, false)),
              QStringList({"Skoda, nr rejestr.: KR 3", "Skoda, nr rejestr.: KR 1", "Skoda, nr rejestr.: KR 2"}));

    f.messages().answer(true, kPrintQuestion);
    EXPECT_TRUE(reports::printDates(f.ctx(), true, WatchedDate::AC, false));
    const QString text = ReportsProgram::folded(f.printedText());
    EXPECT_TRUE(text.contains("Ważne daty - samochody")) << text.toStdString();
    EXPECT_TRUE(text.contains("Model AC OC BTP Zielona Karta Inne")) << text.toStdString();
    EXPECT_TRUE(text.contains("19.05.2025"));
}

TEST(DateChecks, EachReportKindLeadsWithItsDate)
{
    auto headers = [](WatchedDate d) {
        QStringList out;
        for (const auto &[title, field] : DateChecks::dateColumns(d))
            out << title + "=" + field;
        return out;
    };
    // The watched date's column comes first; the rest keep the order AC, OC, BTP, Zielona Karta,
    // Inne, mapped to fields P3 to P7.
    EXPECT_EQ(headers(WatchedDate::AC), QStringList({"AC=P3", "OC=P4", "BTP=P5", "Zielona Karta=P6", "Inne=P7"}));
    EXPECT_EQ(headers(WatchedDate::ZK), QStringList({"Zielona Karta=P6", "AC=P3", "OC=P4", "BTP=P5", "Inne=P7"}));
    EXPECT_EQ(headers(WatchedDate::Inne), QStringList({"Inne=P7", "AC=P3", "OC=P4", "BTP=P5", "Zielona Karta=P6"}));

    Fleet f;
    f.trailerWithAc(1, "2025-05-10");
    f.messages().answer(true, kPrintQuestion);
    // false selects trailers, and the ZK report leads with the Zielona Karta column.
    EXPECT_TRUE(reports::printDates(f.ctx(), false, WatchedDate::ZK, false));
    const QString text = ReportsProgram::folded(f.printedText());
    EXPECT_TRUE(text.contains("Model Zielona Karta AC OC BTP Inne")) << text.toStdString();
}
