/*
 * Checks the regional formats by formatting a known date and a known number. When they differ, it
 * offers to overwrite the symbols and the short date format, and checkRegionalSettings ties the
 * check, the question and the change together.
 */
#include "launcher/signin/Regional.h"

#include <QStringList>

namespace qv {

using platform::RegionalItem;

bool regionalSettingsRight(const platform::RegionalSettings& regional) {
    const QDate serialZero(1899, 12, 30);
    // Day 5 and month 3 differ, so the exact comparison below tells day/month from month/day. It
    // also needs the leading zeros, the slashes and a four-digit year.
    const QString date = regional.formatShortDate(serialZero.addDays(38416));
    // With a point as decimal symbol and a comma as grouping symbol, 11.11 shows as "11.11" with
    // no comma, so the check fails.
    const QString number = regional.formatNumber(11.11, 2);
    return date == QLatin1String("05/03/2005") && number.contains(QChar(','));
}

void MudaFormatos(platform::RegionalSettings& regional) {
    regional.setValue(RegionalItem::DecimalSymbol, QStringLiteral(","));
    regional.setValue(RegionalItem::GroupingSymbol, QStringLiteral("."));
    regional.setValue(RegionalItem::MonetaryDecimalSymbol, QStringLiteral(","));
    regional.setValue(RegionalItem::MonetaryGroupingSymbol, QStringLiteral("."));
    regional.announceChange();
    regional.setValue(RegionalItem::ShortDateFormat, QStringLiteral("dd/MM/yyyy"));
    regional.announceChange();
}

bool checkRegionalSettings(AppContext& ctx, platform::RegionalSettings& regional) {
    if (regionalSettingsRight(regional)) return true;
    const QStringList lines{
        QStringLiteral("Suas Configurações Regionais estão diferentes das necessárias "),
        QStringLiteral("para o funcionamento correto do sistema QV-K7. Deseja que"),
        QStringLiteral("elas sejam alteradas para a configuração obrigatória?"),
        QString(),
        QStringLiteral("Configuração obrigatória:"),
        QStringLiteral("-> Estilo de data abreviada: dd/MM/aaaa"),
        QStringLiteral("-> Separador decimal: ','"),
        QStringLiteral("-> Símbolo de agrupamento de dígitos: '.'"),
        QStringLiteral("-> Exibir zeros à esquerda: 0,7"),
    };
    const platform::BoxAnswer answer = ctx.ui.message(
        lines.join(QChar('\r')), platform::BoxIcon::Stop, platform::BoxButtons::YesNo,
        QStringLiteral("Configurações"), platform::BoxAnswer::Yes);
    // Yes counts as success without checking again that the writes took effect.
    if (answer == platform::BoxAnswer::Yes) {
        MudaFormatos(regional);
        return true;
    }
    ctx.ui.message(
        QStringLiteral("Atenção, altere as configurações através do painel de controle."),
        platform::BoxIcon::Stop, platform::BoxButtons::Ok, QStringLiteral("QV-K7"));
    return false;
}

}  // namespace qv
