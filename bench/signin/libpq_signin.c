/*
 * Connects with libpq, runs one parameterised lookup of the login, copies the first row's password
 * and supervisor flag out, and disconnects on every path.
 */
#include "libpq_signin.h"

#include <libpq-fe.h>
#include <stdlib.h>
#include <string.h>

int libpq_signin(const char* conninfo, const char* login, char* password, int size,
                 int* supervisor) {
    PGconn* conn = PQconnectdb(conninfo);
    if (PQstatus(conn) != CONNECTION_OK) {
        PQfinish(conn);
        return -1;
    }
    const char* values[1] = {login};
    PGresult* res = PQexecParams(conn, "select * from usuario_system where login_id = $1", 1, NULL,
                                 values, NULL, NULL, 0);
    int result = -1;
    if (PQresultStatus(res) == PGRES_TUPLES_OK) {
        /* One row or more gives 1, none gives 0; only the first row is read. */
        result = PQntuples(res) > 0;
        if (result) {
            const int senha = PQfnumber(res, "senha");
            const int sup = PQfnumber(res, "supervisor");
            strncpy(password, PQgetvalue(res, 0, senha), (size_t)size - 1);
            /* strncpy leaves a value of size - 1 bytes or more unterminated, so the last byte is
               set here. */
            password[size - 1] = '\0';
            /* A null supervisor counts as set, as does any text but "0" or "f". */
            const char* s = PQgetvalue(res, 0, sup);
            *supervisor = PQgetisnull(res, 0, sup) || (strcmp(s, "0") != 0 && strcmp(s, "f") != 0);
        }
    }
    PQclear(res);
    PQfinish(conn);
    return result;
}
