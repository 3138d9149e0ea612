/*
 * Appends a failure to the day's error log, written as a profile file. The message goes under
 * section "Erros", and the current `strSql` and `strCmd` go under sections of those names. All
 * three entries share one key, the moment to the second. The clock comes from the context, so
 * tests can fix the moment.
 */
#include "launcher/core/ErrorLog.h"

#include "platform/profile/ProfileFile.h"

#include <optional>

namespace qv {

QString errorLogPath(const AppContext& ctx, const QDateTime& moment) {
    // The day's stamp is appended straight after "erros", giving one file per calendar day of the
    // clock's moment.
    return ctx.programFolder + QStringLiteral("/../erros") +
           moment.toString(QStringLiteral("yyyyMMdd")) + QStringLiteral(".log");
}

void GravaErro(const AppContext& ctx, const QString& source, qint32 number,
               const QString& description) {
    const QDateTime moment = ctx.clock.now();
    const QString file = errorLogPath(ctx, moment);
    // Two failures within the same second share this key in each section.
    const QString key = moment.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
    const auto unlessUnset = [](const QString& text) {
        // An empty text becomes no value, so nothing is written for it.
        return text.isEmpty() ? std::nullopt : std::optional<QString>(text);
    };
    using platform::profile::writeString;
    writeString(file, QStringLiteral("Erros"), key,
                ctx.programName + QChar('.') + source + QChar(' ') + QString::number(number) +
                    QStringLiteral(": ") + description);
    // An unset text writes no value, which only removes an entry of the same moment.
    writeString(file, QStringLiteral("strSql"), key, unlessUnset(ctx.strSql));
    writeString(file, QStringLiteral("strCmd"), key, unlessUnset(ctx.strCmd));
}

}  // namespace qv
