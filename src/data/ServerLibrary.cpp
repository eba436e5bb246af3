/*
 * Loads the PostgreSQL client library at run time with dlopen and fills a ServerLibrary table of
 * function pointers through dlsym. The table and handle live in one static Loaded record, and the
 * file name in another static that setFileName changes. load() returns the cached table while the
 * same file stays loaded. A different name, or an earlier failure, makes it open and resolve
 * again. On any failure the handle is closed, an operator message is built, and null is returned,
 * so the next call retries from scratch.
 */
#include "data/ServerLibrary.h"

#include <QByteArray>
#include <dlfcn.h>

namespace {

// Soname looked up through the dynamic linker's usual search path; setFileName falls back to it
// for an empty name.
const char *const kInstalled = "libpq.so.5";

// A function-local static, so it is initialised on first use, before any caller reads or writes
// it.
QByteArray &fileName()
{
    static QByteArray name = kInstalled;
    return name;
}

// Persists between load() calls. A null handle marks "not loaded", including after a failure.
struct Loaded {
    QByteArray file; // what was loaded (or tried)
    void *handle = nullptr;
    ServerLibrary functions{};
    QString error;
};

Loaded &loaded()
{
    static Loaded l;
    return l;
}

// dlsym returns void*, cast to the exact pointer type of the table member. On a null result the
// symbol's name is written to missing.
template <typename F> bool resolve(void *handle, const char *name, F &f, QString &missing)
{
    f = reinterpret_cast<F>(dlsym(handle, name));
    if (!f)
        missing = QString::fromLatin1(name);
    return f != nullptr;
}

} // namespace

void ServerLibrary::setFileName(const QString &name)
{
    fileName() = name.isEmpty() ? QByteArray(kInstalled) : name.toLocal8Bit();
}

const ServerLibrary *ServerLibrary::load(QString *error)
{
    Loaded &l = loaded();
    // A cache hit needs both a live handle and the same file name; after setFileName with another
    // name the library is opened again.
    if (l.handle && l.file == fileName())
        return &l.functions;
    // A library that could not be loaded is tried again at the next connection: it may have
    // been installed meanwhile.
    l = Loaded{};
    l.file = fileName();
    // Shared exit for both failures: it closes a half-loaded handle, so a later call cannot take
    // the partial table for a loaded one.
    auto fail = [&](const QString &why) -> const ServerLibrary * {
        l.error = QStringLiteral("Nie można połączyć się z serwerem bazy danych: brak biblioteki klienta PostgreSQL "
                                 "(%1). Zainstaluj pakiet libpq5.\r(%2)")
                      .arg(QString::fromLocal8Bit(l.file), why);
        if (l.handle)
            dlclose(l.handle);
        l.handle = nullptr;
        if (error)
            *error = l.error;
        return nullptr;
    };
    // Its own symbols, apart from anything else the program has loaded.
    l.handle = dlopen(l.file.constData(), RTLD_NOW | RTLD_LOCAL);
    if (!l.handle)
        return fail(QString::fromLocal8Bit(dlerror()));
    ServerLibrary &f = l.functions;
    QString missing;
    // The && chain stops at the first absent symbol, so missing names exactly that one. The table
    // is never returned partly filled.
    const bool all =
        resolve(l.handle, "PQconnectdbParams", f.PQconnectdbParams, missing) &&
        resolve(l.handle, "PQfinish", f.PQfinish, missing) && resolve(l.handle, "PQstatus", f.PQstatus, missing) &&
        resolve(l.handle, "PQerrorMessage", f.PQerrorMessage, missing) &&
        resolve(l.handle, "PQsocket", f.PQsocket, missing) &&
        resolve(l.handle, "PQconsumeInput", f.PQconsumeInput, missing) &&
        resolve(l.handle, "PQsetNoticeProcessor", f.PQsetNoticeProcessor, missing) &&
        resolve(l.handle, "PQexec", f.PQexec, missing) && resolve(l.handle, "PQexecParams", f.PQexecParams, missing) &&
        resolve(l.handle, "PQprepare", f.PQprepare, missing) &&
        resolve(l.handle, "PQexecPrepared", f.PQexecPrepared, missing) &&
        resolve(l.handle, "PQsendQuery", f.PQsendQuery, missing) &&
        resolve(l.handle, "PQgetResult", f.PQgetResult, missing) &&
        resolve(l.handle, "PQresultStatus", f.PQresultStatus, missing) &&
        resolve(l.handle, "PQresultErrorField", f.PQresultErrorField, missing) &&
        resolve(l.handle, "PQclear", f.PQclear, missing) && resolve(l.handle, "PQntuples", f.PQntuples, missing) &&
        resolve(l.handle, "PQnfields", f.PQnfields, missing) && resolve(l.handle, "PQfname", f.PQfname, missing) &&
        resolve(l.handle, "PQftype", f.PQftype, missing) && resolve(l.handle, "PQgetvalue", f.PQgetvalue, missing) &&
        resolve(l.handle, "PQgetlength", f.PQgetlength, missing) &&
        resolve(l.handle, "PQgetisnull", f.PQgetisnull, missing) &&
        resolve(l.handle, "PQcmdTuples", f.PQcmdTuples, missing) &&
        resolve(l.handle, "PQputCopyData", f.PQputCopyData, missing) &&
        resolve(l.handle, "PQputCopyEnd", f.PQputCopyEnd, missing);
    if (!all)
        return fail(QStringLiteral("brak funkcji %1").arg(missing));
    // Points into static storage, so the table outlives this call.
    return &f;
}
