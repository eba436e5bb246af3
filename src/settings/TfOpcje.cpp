#include "settings/TfOpcje.h"

#include "data/AppContext.h"
#include "data/Database.h"
#include "data/Settings.h"
#include "platform/Messages.h"
#include "platform/widgets/TabRows.h"
#include "settings/DateChecksTab.h"
#include "settings/DocumentTab.h"
#include "settings/FeesTab.h"
#include "settings/LetterheadTab.h"
#include "settings/RateFeeEditor.h"
#include "settings/RatesTab.h"
#include "settings/SettingsTab.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QScreen>
#include <QStringList>
#include <QVBoxLayout>
#include <algorithm>

TfOpcje::TfOpcje(AppContext &ctx, QWidget *parent)
        : QDialog(parent), ctx_(ctx), priceList_(std::make_unique<RateFeeEditor>())
{
    setObjectName(QStringLiteral("TfOpcje"));
    setWindowTitle(QStringLiteral("Ustawienia programu"));
    setModal(true);
    resize(760, 560);

    // The captions are long: they wrap onto as many rows as they need, all in sight.
    tabs_ = new TabRows(this);
    tabs_->setObjectName(QStringLiteral("tabs"));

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
    // The variables list goes back to its owner, hidden, when the settings close.
    connect(this, &QDialog::finished, this, [this] {
        if (variables_ && variables_->parentWidget() == this) {
            variables_->hide();
            variables_->setParent(variablesOwner_, variables_->windowFlags());
        }
    });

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

void TfOpcje::setVariablesWindow(QWidget *variables)
{
    variables_ = variables;
    variablesOwner_ = variables ? variables->parentWidget() : nullptr;
    for (DocumentTab *tab : findChildren<DocumentTab *>())
        tab->setVariablesOpener([this] { showVariables(); });
}

void TfOpcje::showVariables()
{
    if (!variables_)
        return;
    if (variables_->parentWidget() != this) {
        // A modal window leaves only its own windows usable.
        variables_->setParent(this, variables_->windowFlags());
        // Beside the settings where the screen has room, so it covers neither the editor nor the
        // buttons; otherwise at the screen's right edge.
        const QRect frame = frameGeometry();
        const QScreen *shown = screen();
        const QRect screenArea = shown ? shown->availableGeometry() : frame;
        const QSize size = variables_->size();
        int x = frame.right() + 1;
        if (x + size.width() > screenArea.right() + 1)
            x = frame.left() - size.width() >= screenArea.left() ? frame.left() - size.width()
                                                                 : screenArea.right() + 1 - size.width();
        const int y = std::clamp(frame.top(), screenArea.top(),
                                 std::max(screenArea.top(), screenArea.bottom() + 1 - size.height()));
        variables_->move(x, y);
    }
    variables_->show();
    variables_->raise();
    variables_->activateWindow();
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
    // The files are written beside their places first; once every tab has stored its rows, the
    // old files are set aside and the new moved in, and only then is the transaction committed.
    // A failure anywhere puts the files back and stores nothing: the save is one outcome.
    files_.discard();
    Transaction tx(*ctx_.db);
    for (SettingsTab *t : std::as_const(settingsTabs_)) {
        if (!t->save()) {
            files_.discard();
            return false; // rolled back when tx goes out of scope
        }
    }
    if (tx.failed()) {
        files_.discard();
        return false;
    }
    QStringList failures;
    if (!files_.putIn(&failures)) {
        ctx_.messages->error(QStringLiteral("Nie zapisano ustawień: nie można zapisać plików.\r") +
                             failures.join(QLatin1Char('\r')));
        return false;
    }
    if (!tx.commit()) {
        files_.putBack();
        return false;
    }
    files_.keep();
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
