#pragma once
// Checking a mail address before anything is handed to the mail program.

#include <QString>

namespace platform {

// True for a plain address "local@domain" in the common dot-atom form: a local part of the
// characters letters, digits and !#$%&'*+/=?^_`{|}~- in dot-separated runs (at most 64 characters)
// and a domain of one or more labels of letters, digits and inner hyphens (each at most 63
// characters, at most 253 in all). Quoted local parts, domain literals, display names, comments
// and anything outside ASCII are refused, so an accepted address can stand in a header and in a
// command line as it is.
bool isValidAddress(const QString& address);

}  // namespace platform
