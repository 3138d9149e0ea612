#pragma once
// The configuration file: reads and writes of one key, each going to the file.

#include "common/suite/Contract.h"
#include "launcher/core/AppContext.h"

#include <QString>

#include <stdexcept>

namespace qv {

// Width of a value: a read sees at most kValueWidth - 1 characters, a write pads to kValueWidth.
using suite::kValueWidth;

// A value that is still longer than kValueWidth characters after trimming cannot be written.
class ValueTooLong : public std::runtime_error {
public:
    explicit ValueTooLong(const QString& key)
        : std::runtime_error(("value too long for key " + key).toStdString()) {}
};

// The value of the key in the given file, blanks trimmed; empty when the file, section or key is
// absent.
using suite::readConfigValue;

// The value of the key in the configuration file chosen at start-up (strArquivoINI).
QString LeINI(const AppContext& ctx, const QString& cabecalho, const QString& chave);

// Writes the trimmed value padded with blanks to 100 characters. A failed write shows the "INI"
// box and goes on; a value over 100 characters after trimming throws ValueTooLong, writing nothing.
void GravaINI(AppContext& ctx, const QString& cabecalho, const QString& chave,
              const QString& valor);

}  // namespace qv
