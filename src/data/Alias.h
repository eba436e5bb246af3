#pragma once

#include "data/Engine.h"

#include <QString>

class Messages;

// The database alias: a name in a small configuration file of ours that says which folder
// holds the database. Start-up binds the alias "Drivana" to the program's "Baza" folder.
// An office on a database server adds to the alias DRIVER=POSTGRESQL and HOST, PORT, DATABASE
// and USER; the folder then keeps the templates and the rest, the server the tables.
class AliasConfig {
public:
    explicit AliasConfig(QString configFile) : file_(std::move(configFile)) {}

    bool exists(const QString &alias) const;
    QString path(const QString &alias) const;
    // Sets the folder; a server's connection in the alias is kept.
    bool write(const QString &alias, const QString &path);
    // The server the alias names, or an address of the embedded engine when it names none.
    DatabaseAddress server(const QString &alias) const;
    QString configFile() const { return file_; }

    // Makes sure the alias exists and points at path. Returns false when the program must end
    // (check only with the alias missing, or strict with the alias pointing elsewhere); the
    // reason has then been shown.
    bool EnsureAlias(bool checkOnly, bool update, bool strict, const QString &path, const QString &alias,
                     Messages &messages);

private:
    QString file_;
};
