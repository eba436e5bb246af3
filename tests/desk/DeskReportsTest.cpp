#include "desk/TfMain.h"
#include "support/TestProgram.h"

#include <QAction>
#include <QComboBox>
#include <QPushButton>
#include <gtest/gtest.h>

TEST(DeskReports, ReportEntriesAreEnabled)
{
    TestProgram p;
    TfMain main(p.ctx());
    for (const char *name : {"miROkresowy", "miRKlient", "miRAuto", "miRPrzyczepa", "miRWypozyczenia", "miRPoTerminie",
                             "miRCennik", "miRZyskA", "miRZyskP", "miRDatyA", "miRDatyP"}) {
        QAction *a = main.findChild<QAction *>(name);
        ASSERT_NE(a, nullptr) << name;
        EXPECT_TRUE(a->isEnabled()) << name;
    }
    EXPECT_TRUE(main.bKlientArchiwum->isEnabled());
}

TEST(DeskReports, DateChecksRunOnceTheDeskIsFilled)
{
    TestProgram p;
    p.exec("INSERT INTO auto (a_id, a_nr, a_marka, a_model, a_nr_rej, a_aktualny) VALUES (1, '00000001', 'Skoda', "
           "'Fabia', 'KR 1', 1)");
    TfMain main(p.ctx());
    int carsListed = -1;
    main.setDateChecks([&] { carsListed = main.cbAuta->count(); });
    main.startDesk();
    EXPECT_EQ(carsListed, 1);
}
