#include "settings/TfOpcje.h"

#include "data/AppContext.h"
#include "data/Database.h"
#include "data/Settings.h"
#include "platform/Messages.h"
#include "settings/DateChecksTab.h"
#include "settings/DocumentTab.h"
#include "settings/FeesTab.h"
#include "settings/LetterheadTab.h"
#include "settings/RateFeeEditor.h"
#include "settings/RatesTab.h"
#include "settings/SettingsTab.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

TfOpcje::TfOpcje(AppContext &ctx, QWidget *parent)
        : QDialog(parent), ctx_(ctx), priceList_(std::make_unique<RateFeeEditor>())
{
    setObjectName(QStringLiteral("TfOpcje"));
    setWindowTitle(QStringLiteral("Ustawienia programu"));
    setModal(true);
    resize(760, 560);

    tabs_ = new QTabWidget(this);
    tabs_->setObjectName(QStringLiteral("tabs"));
    // Qt draws one row of tabs; the captions are long, so let the row scroll.
    tabs_->setUsesScrollButtons(true);
    tabs_->setElideMode(Qt::ElideNone);

    bZapisz_ = new QPushButton(QStringLiteral("Zapisz"), this);
    bZapisz_->setObjectName(QStringLiteral("bZapisz"));
    bAnuluj_ = new QPushButton(QStringLiteral("Anuluj"), this);
    bAnuluj_->setObjectName(QStringLiteral("bAnuluj"));
    // Enter in an edit box must not save the settings.
    for (QPushButton *b : {bZapisz_, bAnuluj_}) {
        b->setAutoDefault(false);
        b->setDefault(false);
    }

    // The two buttons share the width of the window.
    auto *buttons = new QHBoxLayout;
    buttons->setContentsMargins(18, 4, 18, 4);
    buttons->setSpacing(0);
    buttons->addWidget(bZapisz_, 1);
    buttons->addWidget(bAnuluj_, 1);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(tabs_, 1);
    layout->addLayout(buttons);

    connect(bZapisz_, &QPushButton::clicked, this, &TfOpcje::bZapiszClick);
    connect(bAnuluj_, &QPushButton::clicked, this, &QDialog::reject);

    addSettingsTab(new RatesTab(ctx_, *priceList_, this));
    addSettingsTab(new FeesTab(ctx_, *priceList_, this));
    for (int k = 0; k < 4; ++k)
        addSettingsTab(new DocumentTab(ctx_, files_, DocumentKind(k), this));
    addSettingsTab(new LetterheadTab(ctx_, files_, this));
    auto *dates = new DateChecksTab(ctx_, this);
    addSettingsTab(dates);
    // The editors hold the rates, fees and templates of before the restore or import: close
    // without saving them.
    connect(dates, &DateChecksTab::dataRestored, this, [this] {
        reject();
        emit dataRestored();
    });
}

void TfOpcje::setRestoreAction(std::function<bool(QWidget *)> restore)
{
    if (auto *dates = findChild<DateChecksTab *>())
        dates->setRestoreAction(std::move(restore));
}

void TfOpcje::setImportAction(std::function<bool(QWidget *)> import)
{
    if (auto *dates = findChild<DateChecksTab *>())
        dates->setImportAction(std::move(import));
}

void TfOpcje::setVariablesOpener(std::function<void()> open)
{
    for (DocumentTab *tab : findChildren<DocumentTab *>())
        tab->setVariablesOpener(open);
}

TfOpcje::~TfOpcje() = default;

void TfOpcje::addSettingsTab(SettingsTab *tab)
{
    settingsTabs_.append(tab);
    tabs_->addTab(tab, tab->caption());
    connect(tab, &SettingsTab::entriesResetRequested, this, [this] {
        for (SettingsTab *t : std::as_const(settingsTabs_))
            t->resetEntries();
    });
}

int TfOpcje::openModal()
{
    reload(true);
    tabs_->setCurrentIndex(0);
    return exec();
}

void TfOpcje::reload(bool resetEntries)
{
    if (resetEntries)
        for (SettingsTab *t : std::as_const(settingsTabs_))
            t->resetEntries();
    for (SettingsTab *t : std::as_const(settingsTabs_))
        t->load();
}

bool TfOpcje::saveAll()
{
    // The files are written beside their places first and put in place only once the database
    // has stored everything: a failure anywhere leaves both as they were.
    files_.discard();
    {
        Transaction tx(*ctx_.db);
        for (SettingsTab *t : std::as_const(settingsTabs_)) {
            if (!t->save()) {
                files_.discard();
                return false; // rolled back when tx goes out of scope
            }
        }
        if (!tx.commit()) {
            files_.discard();
            return false;
        }
    }
    QString error;
    if (!files_.commit(&error)) {
        ctx_.messages->error(error);
        return false;
    }
    return true;
}

void TfOpcje::bZapiszClick()
{
    // On failure the window stays open with everything typed, so the save can be repeated.
    if (!saveAll())
        return;
    reload(false);
    SettingsDictionary(*ctx_.db).loadDocumentFormats(ctx_.documentFormats);
    accept();
}
