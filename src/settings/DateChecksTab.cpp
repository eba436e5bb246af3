/*
 * A settings tab for which vehicle dates are checked at start-up, how long backup archives are
 * kept, and a button that runs a restore action supplied from outside. The five checkboxes are
 * built in a fixed order into checks_. load and save pair checks_[i] with
 * SettingsDictionary::dateCheckNames()[i], so that list must follow the same order and hold at
 * least five names. save writes the checks as True/False in group "d" and the two retention counts
 * in group "kopie".
 */
#include "settings/DateChecksTab.h"

#include "data/AppContext.h"
#include "data/Settings.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

DateChecksTab::DateChecksTab(AppContext &ctx, QWidget *parent) : SettingsTab(parent), ctx_(ctx)
{
    setObjectName(QStringLiteral("tabOpcjeDodatkowe"));
    auto *dates = new QGroupBox(QStringLiteral("Kontrola dat przy uruchamianiu programu"), this);
    auto *datesLayout = new QVBoxLayout(dates);
    // The object name and label of each check; the row order fixes each check's index in checks_
    // and hence its setting name.
    static const char *const boxes[][2] = {
        {"cbAC", "sprawdzanie ważności AC samochodów i przyczep"},
        {"cbOC", "sprawdzanie ważności OC samochodów i przyczep"},
        {"cbBTP", "sprawdzanie ważności BTP samochodów i przyczep "},
        {"cbZK", "sprawdzanie ważności Zielonej Karty samochodów i przyczep"},
        {"cbInne", "sprawdzanie ważności daty określonej jako \"Data - pole dodatkowe\" samochodów i przyczep"},
    };
    for (const auto &b : boxes) {
        auto *check = new QCheckBox(QString::fromUtf8(b[1]), dates);
        check->setObjectName(QLatin1String(b[0]));
        datesLayout->addWidget(check);
        checks_.append(check);
    }

    auto *restoreGroup = new QGroupBox(QStringLiteral("Kopia bezpieczeństwa"), this);
    auto *restoreLayout = new QVBoxLayout(restoreGroup);
    auto *note =
        new QLabel(QStringLiteral("Kopia bezpieczeństwa danych jest zapisywana przy każdym zamknięciu programu "
                                  "w folderze Baza/Backups. Przed przywróceniem bieżące dane są zapisywane "
                                  "w osobnym archiwum."),
                   restoreGroup);
    note->setWordWrap(true);
    auto *bPrzywroc = new QPushButton(QStringLiteral("Przywróć dane z kopii bezpieczeństwa..."), restoreGroup);
    bPrzywroc->setObjectName(QStringLiteral("bPrzywroc"));
    // Not auto-default, so pressing Enter while the button has focus does not start a restore.
    bPrzywroc->setAutoDefault(false);
    restoreLayout->addWidget(note);
    // How long the archives stay in Baza/Backups; 0 keeps every one.
    auto *keep = new QGridLayout;
    // Each spin box allows 0, which the note below marks as no time limit; the upper bounds are
    // 3650 days and 1200 months.
    const auto number = [restoreGroup](const char *name, int maximum) {
        auto *box = new QSpinBox(restoreGroup);
        box->setObjectName(QLatin1String(name));
        box->setRange(0, maximum);
        return box;
    };
    seKopieDni_ = number("seKopieDni", 3650);
    seKopieMiesiace_ = number("seKopieMiesiace", 1200);
    keep->addWidget(new QLabel(QStringLiteral("Przechowuj wszystkie archiwa z ostatnich (dni):"), restoreGroup), 0, 0);
    keep->addWidget(seKopieDni_, 0, 1);
    keep->addWidget(
        new QLabel(QStringLiteral("oraz ostatnie archiwum każdego miesiąca przez (miesięcy):"), restoreGroup), 1, 0);
    keep->addWidget(seKopieMiesiace_, 1, 1);
    keep->addWidget(new QLabel(QStringLiteral("0 – bez ograniczenia czasu"), restoreGroup), 2, 0, 1, 2);
    // The stretch on an empty third column keeps the labels and spin boxes packed to the left.
    keep->setColumnStretch(2, 1);
    restoreLayout->addLayout(keep);
    restoreLayout->addWidget(bPrzywroc, 0, Qt::AlignLeft);
    connect(bPrzywroc, &QPushButton::clicked, this, &DateChecksTab::bPrzywrocClick);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(dates);
    layout->addWidget(restoreGroup);
    layout->addStretch(1);
}

void DateChecksTab::load()
{
    // Each check is read through the setting name at its own index. The two counts fall back to
    // the dictionary's defaults when they are not stored.
    SettingsDictionary settings(*ctx_.db);
    const QStringList &names = SettingsDictionary::dateCheckNames();
    for (int i = 0; i < checks_.size(); ++i)
        checks_[i]->setChecked(settings.dateCheckEnabled(names[i]));
    seKopieDni_->setValue(settings.count(SettingsDictionary::keepDaysName(), SettingsDictionary::defaultKeepDays));
    seKopieMiesiace_->setValue(
        settings.count(SettingsDictionary::keepMonthsName(), SettingsDictionary::defaultKeepMonths));
}

bool DateChecksTab::save()
{
    QList<QPair<QString, QString>> values;
    const QStringList &names = SettingsDictionary::dateCheckNames();
    for (int i = 0; i < checks_.size(); ++i)
        values.append({names[i], checks_[i]->isChecked() ? QStringLiteral("True") : QStringLiteral("False")});
    SettingsDictionary settings(*ctx_.db);
    // The && short-circuits, so if group "d" fails, "kopie" is not written and false is returned.
    return settings.replaceGroup(QStringLiteral("d"), values) &&
           settings.replaceGroup(QStringLiteral("kopie"),
                                 {{SettingsDictionary::keepDaysName(), QString::number(seKopieDni_->value())},
                                  {SettingsDictionary::keepMonthsName(), QString::number(seKopieMiesiace_->value())}});
}

void DateChecksTab::bPrzywrocClick()
{
    // With no restore action set, the button does nothing. dataRestored is emitted only when the
    // action returns true.
    if (restore_ && restore_(this))
        emit dataRestored();
}
