#pragma once
// libpq, loaded when the first PostgreSQL connection opens rather than when the program starts:
// the library and what it brings along (TLS, Kerberos, LDAP) cost every program several
// milliseconds at start, and most runs of most programs never reach a PostgreSQL server.
// Pipeline mode needs libpq 14 or later.

#include <QString>

#include <libpq-fe.h>

namespace platform::db::detail {

// clang-format off
#define QV_LIBPQ_FUNCTIONS(F) \
    F(PQcancel) F(PQclear) F(PQcmdTuples) F(PQconnectdbParams) F(PQconnectionNeedsPassword) \
    F(PQconsumeInput) F(PQenterPipelineMode) F(PQerrorMessage) F(PQfinish) F(PQflush) \
    F(PQfname) F(PQfreeCancel) F(PQfreemem) F(PQftype) F(PQgetCancel) F(PQgetisnull) \
    F(PQgetlength) F(PQgetResult) F(PQgetvalue) F(PQisBusy) F(PQnfields) F(PQntuples) \
    F(PQpipelineSync) F(PQresultErrorField) F(PQresultErrorMessage) F(PQresultStatus) \
    F(PQsendQueryParams) F(PQsetNoticeProcessor) F(PQsetnonblocking) F(PQsetSingleRowMode) \
    F(PQsocket) F(PQstatus) F(PQtransactionStatus) F(PQunescapeBytea)
// clang-format on

struct LibPq {
#define QV_LIBPQ_MEMBER(name) decltype(&::name) name = nullptr;
    QV_LIBPQ_FUNCTIONS(QV_LIBPQ_MEMBER)
#undef QV_LIBPQ_MEMBER
};

// Loads the library once; raises the "cannot connect" failure when it cannot be loaded.
const LibPq& loadLibPq();

// The library loaded by loadLibPq(), which must have succeeded.
const LibPq& pq();

}  // namespace platform::db::detail
