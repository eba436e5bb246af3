#pragma once

#include "data/Money.h"

#include <QColor>
#include <QList>
#include <QPair>
#include <QString>
#include <array>
#include <optional>

class Database;

// The four kinds of printed document, each with its own formatting and template.
enum class DocumentKind { CarContract = 0, TrailerContract = 1, CarReturn = 2, TrailerReturn = 3 };

// Font, size, colour, style and paragraph alignment of one document kind.
struct DocumentFormat {
    QString fontName = QStringLiteral("Courier New");
    int fontSize = 11;
    int color = 0; // red in the lowest byte
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strikeOut = false;
    int alignmentCode = 0; // "1" left, "2" centre, "3" right, "0" none pressed
    QString copies = QStringLiteral("2");

    Qt::Alignment alignment() const;
    QColor qcolor() const;
};

using DocumentFormats = std::array<DocumentFormat, 4>;

struct FeeRow {
    int id = 0;
    QString title;
    QString amountText; // as stored: two decimals with a comma ("50,00")
    Money amount() const;
};

// The settings dictionary: named settings and the fee list, all in the table slownik.
class SettingsDictionary {
public:
    explicit SettingsDictionary(Database &db) : db_(db) {}

    static QString prefix(DocumentKind kind); // "UMA_", "UMP_", "ZWA_", "ZWP_"
    static QString group(DocumentKind kind);  // "um", "ump", "zwa", "zwp"
    // The group a catalogue name belongs to ("LOGO" -> "nagl", "DATA_AC" -> "d", ...).
    // Empty for a name that is not in the catalogue.
    static QString groupOf(const QString &name);
    static const QStringList &fontSizes();
    static const QStringList &dateCheckNames(); // DATA_AC, DATA_OC, DATA_BTP, DATA_ZK, DATA_INNE

    // The stored value of a current setting row of the name's own group; nothing when missing.
    std::optional<QString> read(const QString &name) const;
    // A date check switch: missing or a value starting with T, t, Y or y means on.
    bool dateCheckEnabled(const QString &name) const;

    // How long the backup archives are kept: every archive of the last KOPIE_DNI days (30 when
    // missing) and the last one of each of the last KOPIE_MIESIACE months (12 when missing); 0
    // keeps them all. Both settings are in the group "kopie".
    static QString keepDaysName() { return QStringLiteral("KOPIE_DNI"); }
    static QString keepMonthsName() { return QStringLiteral("KOPIE_MIESIACE"); }
    static constexpr int defaultKeepDays = 30;
    static constexpr int defaultKeepMonths = 12;
    // A whole number of 0 or more; the default when missing or not such a number.
    int count(const QString &name, int missing) const;

    // Deletes the rows of a group and writes them anew in the given order, in one transaction.
    // The letterhead group "nagl" keeps its "LOGO" row.
    bool replaceGroup(const QString &group, const QList<QPair<QString, QString>> &values);
    // Sets the logo path, or removes every "LOGO" row when the path is empty.
    bool setLogo(const QString &path);
    // The logo's file: a stored path relative to the database folder is taken from there, so a
    // program folder moved elsewhere keeps its logo. Nothing when no logo is set.
    std::optional<QString> logoPath(const QString &databaseFolder) const;
    // What "LOGO" stores for a chosen file: relative to the database folder when it lies inside
    // it (the backup archives that folder), otherwise the full path.
    static QString logoToStore(const QString &path, const QString &databaseFolder);

    // Current fees in table order.
    QList<FeeRow> currentFees() const;
    // The amount of any fee, current or not.
    std::optional<Money> feeAmount(int feeId) const;
    bool updateFee(int id, const QString &title, const QString &amountText);
    bool insertFee(int id, const QString &title, const QString &amountText);
    bool deactivateFee(int id);

    DocumentFormat loadDocumentFormat(DocumentKind kind) const;
    void loadDocumentFormats(DocumentFormats &formats) const;

private:
    Database &db_;
};
