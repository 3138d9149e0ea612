#pragma once
/* The plain baseline of the sign-in benchmark: libpq alone connects and looks the user up. */

#ifdef __cplusplus
extern "C" {
#endif

/* Connects with the conninfo, looks the login up in usuario_system with a bound parameter, copies
   its password (at most size - 1 bytes) and supervisor flag, disconnects. 1 when the user was
   found, 0 when not, -1 on a failure. */
int libpq_signin(const char* conninfo, const char* login, char* password, int size,
                 int* supervisor);

#ifdef __cplusplus
}
#endif
