#pragma once

#include "data/Settings.h"
#include "platform/Printing.h"
#include "platform/rtf/Rtf.h"
#include "support/TestProgram.h"

#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextDocument>
#include <gtest/gtest.h>

// A test office with a logo and a letterhead, every print job going to PDF, and small helpers
// that put clients, vehicles and rentals in the tables.
class ReportsProgram : public TestProgram {
public:
    ReportsProgram() : pdf(pdfDir.path())
    {
        ctx().printing = &pdf;
        QTextDocument doc;
        doc.setPlainText("BIURO WYNAJMU ACME");
        EXPECT_TRUE(rtf::writeFile(folders().databaseFolder + "naglowek.rtf", doc));
        QImage logo(40, 20, QImage::Format_RGB32);
        logo.fill(Qt::darkGreen);
        logoPath = folders().databaseFolder + "logo.png";
        logo.save(logoPath);
        SettingsDictionary(db()).setLogo(logoPath);
    }

    void client(int id, const QString &name, const QString &company = "Firma")
    {
        exec("INSERT INTO klient (k_id, k_nr, k_nazwa, k_firma, k_ilosc_trans, k_aktualny) VALUES (?, ?, ?, ?, 3, 1)",
             {id, QString("%1").arg(id, 8, 10, QLatin1Char('0')), name, company});
    }
    void car(int id, const QString &make, const QString &model, const QString &reg, bool current = true)
    {
        exec("INSERT INTO auto (a_id, a_nr, a_marka, a_model, a_nr_rej, a_aktualny) VALUES (?, ?, ?, ?, ?, ?)",
             {id, QString("%1").arg(id, 8, 10, QLatin1Char('0')), make, model, reg, current ? 1 : 0});
    }
    void trailer(int id, const QString &model, const QString &reg, bool current = true)
    {
        exec("INSERT INTO przyczep (p_id, p_nr, p_model, p_nr_rej, p_aktualny) VALUES (?, ?, ?, ?, ?)",
             {id, QString("%1").arg(id, 8, 10, QLatin1Char('0')), model, reg, current ? 1 : 0});
    }
    // A rental; an empty return day leaves it open. Paid in grosze.
    void rental(int id, int clientId, bool isCar, int vehicleId, const QString &from, const QString &due,
                const QString &returned = {}, qint64 paid = 0)
    {
        exec("INSERT INTO wypozycz (w_id, w_k_id, w_pojazd_id, w_czy_auto, w_data_od, w_data_do, w_data_zwrotu, "
             "w_wplata, w_zwrocono, w_nr_umowy) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
             {id, clientId, vehicleId, isCar ? 1 : 0, from, due,
              returned.isEmpty() ? QVariant(QMetaType(QMetaType::QString)) : QVariant(returned), paid,
              returned.isEmpty() ? 0 : 1, id});
    }

    // The text of each page of the last print job, each line of the page as it is laid out.
    QStringList printed() const
    {
        if (pdf.jobs().isEmpty())
            return {};
        QProcess p;
        p.start("pdftotext", {"-layout", "-enc", "UTF-8", pdf.jobs().last().path, "-"});
        if (!p.waitForFinished(30000) || p.exitCode() != 0)
            return {};
        QStringList pages = QString::fromUtf8(p.readAllStandardOutput()).split('\f');
        if (!pages.isEmpty() && pages.last().trimmed().isEmpty())
            pages.removeLast();
        return pages;
    }
    QString printedText() const { return printed().join("\f"); }
    // The text with every run of blanks as one blank.
    static QString folded(QString text) { return text.replace(QChar(0xA0), ' ').simplified(); }

    QTemporaryDir pdfDir;
    PdfPrinting pdf;
    QString logoPath;
};

inline const QString kPrintQuestion = QString::fromUtf8("Czy rozpocząć drukowanie?");
