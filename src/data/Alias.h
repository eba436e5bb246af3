#pragma once

#include <QString>

class Messages;

// The database alias: a name in a small configuration file of ours that says which folder
// holds the database. Start-up binds the alias "Drivana" to the program's "Baza" folder.
class AliasConfig {
public:
    explicit AliasConfig(QString configFile) : file_(std::move(configFile)) {}

    bool exists(const QString &alias) const;
    QString path(const QString &alias) const;
    bool write(const QString &alias, const QString &path);
    QString configFile() const { return file_; }

    // Makes sure the alias exists and points at path. Returns false when the program must end
    // (check only with the alias missing, or strict with the alias pointing elsewhere); the
    // reason has then been shown.
    bool EnsureAlias(bool checkOnly, bool update, bool strict, const QString &path, const QString &alias,
                     Messages &messages);

private:
    QString file_;
};
