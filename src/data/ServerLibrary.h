#pragma once

#include <QString>
#include <libpq-fe.h>

// The server's client library, loaded at the first server connection rather than linked: an office
// on a file never loads it, nor the security libraries it brings with it.
struct ServerLibrary {
    decltype(&::PQconnectdbParams) PQconnectdbParams;
    decltype(&::PQfinish) PQfinish;
    decltype(&::PQstatus) PQstatus;
    decltype(&::PQerrorMessage) PQerrorMessage;
    decltype(&::PQsocket) PQsocket;
    decltype(&::PQconsumeInput) PQconsumeInput;
    decltype(&::PQsetNoticeProcessor) PQsetNoticeProcessor;
    decltype(&::PQexec) PQexec;
    decltype(&::PQexecParams) PQexecParams;
    decltype(&::PQprepare) PQprepare;
    decltype(&::PQexecPrepared) PQexecPrepared;
    decltype(&::PQsendQuery) PQsendQuery;
    decltype(&::PQgetResult) PQgetResult;
    decltype(&::PQresultStatus) PQresultStatus;
    decltype(&::PQresultErrorField) PQresultErrorField;
    decltype(&::PQclear) PQclear;
    decltype(&::PQntuples) PQntuples;
    decltype(&::PQnfields) PQnfields;
    decltype(&::PQfname) PQfname;
    decltype(&::PQftype) PQftype;
    decltype(&::PQgetvalue) PQgetvalue;
    decltype(&::PQgetlength) PQgetlength;
    decltype(&::PQgetisnull) PQgetisnull;
    decltype(&::PQcmdTuples) PQcmdTuples;
    decltype(&::PQputCopyData) PQputCopyData;
    decltype(&::PQputCopyEnd) PQputCopyEnd;

    // The library, loaded and resolved at the first call; null when it cannot be, with *error
    // saying so in the operator's words.
    static const ServerLibrary *load(QString *error = nullptr);
    // Test seam: the file name to load instead of the installed library's (empty: that one).
    static void setFileName(const QString &name);
};
