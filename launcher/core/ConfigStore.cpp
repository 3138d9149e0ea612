/*
 * Reads and writes one key of the configuration file named by `ctx.strArquivoINI`, reading through
 * the suite's shared reader and writing values padded to `kValueWidth`.
 */
#include "launcher/core/ConfigStore.h"

#include "launcher/core/Text.h"
#include "platform/profile/ProfileFile.h"

namespace qv {

QString LeINI(const AppContext& ctx, const QString& cabecalho, const QString& chave) {
    return readConfigValue(ctx.strArquivoINI, cabecalho, chave);
}

void GravaINI(AppContext& ctx, const QString& cabecalho, const QString& chave,
              const QString& valor) {
    QString padded = trimBlanks(valor);
    // Length is checked after trimming: 100 characters are written, 101 throw before any write.
    if (padded.size() > kValueWidth) throw ValueTooLong(chave);
    // A full 100-character value reads back as 99 characters with the cut flag set, since a read
    // sees at most 99.
    padded = padded.leftJustified(kValueWidth, QChar(' '));
    if (platform::profile::writeString(ctx.strArquivoINI, cabecalho, chave, padded)) return;
    // The box's lines are separated by carriage returns.
    const QChar cr('\r');
    ctx.ui.message(QStringLiteral("Ocorreu um erro na gravação do registro interno!") + cr +
                       QStringLiteral("Cabeçalho: ") + cabecalho + cr + QStringLiteral("Chave: ") +
                       chave + cr + QStringLiteral("Valor: ") + padded + cr +
                       QStringLiteral("Arquivo: ") + ctx.strArquivoINI,
                   platform::BoxIcon::Stop, platform::BoxButtons::Ok, QStringLiteral("INI"));
}

}  // namespace qv
