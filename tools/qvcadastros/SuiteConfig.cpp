/*
 * Finds the suite's settings folder, reads the signed-in user from Logado.ini there, and builds a
 * connection string from the [Conexao] section of a profile file. connectionString calls
 * profileValue once per key, and each call reopens and rescans the file.
 */
#include "SuiteConfig.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QStringDecoder>

QString settingsFolder() {
    QString base = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (base.isEmpty()) base = QDir::homePath() + QStringLiteral("/.config");
    return base + QStringLiteral("/qv-suite");
}

std::optional<SignedInUser> signedInUser(const QString& folder) {
    const QString file = folder + QStringLiteral("/Logado.ini");
    // No file, a tConectado other than exactly "True", or an empty user all mean nobody is signed
    // in.
    if (!QFile::exists(file)) return std::nullopt;
    QSettings store(file, QSettings::IniFormat);
    store.beginGroup(QStringLiteral("Geral"));
    const QString user = store.value(QStringLiteral("usuario")).toString();
    if (store.value(QStringLiteral("tConectado")).toString() != QLatin1String("True") ||
        user.isEmpty())
        return std::nullopt;
    return SignedInUser{user, store.value(QStringLiteral("senha")).toString(),
                        store.value(QStringLiteral("servidor")).toString(),
                        store.value(QStringLiteral("supervisor")).toString() ==
                            QLatin1String("True")};
}

QString profileValue(const QString& path, const QString& section, const QString& key) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    // The profile is parsed by hand, as Windows-1252 text.
    QStringDecoder decode("windows-1252");
    const QString text = decode(file.readAll());
    bool inSection = false;
    for (QStringView line : QStringView(text).split(u'\n')) {
        line = line.trimmed();
        if (line.startsWith(u'[')) {
            const qsizetype end = line.indexOf(u']');
            // The section name lies between "[" and the first "]", trimmed and compared without
            // case; a header with no "]" ends the current section.
            inSection = end > 0 && line.mid(1, end - 1).trimmed().compare(
                                       section, Qt::CaseInsensitive) == 0;
            continue;
        }
        if (!inSection || line.startsWith(u';')) continue;
        const qsizetype equals = line.indexOf(u'=');
        // The key is what comes before the first "="; a line starting with "=" never matches, and
        // the first match wins.
        if (equals > 0 && line.left(equals).trimmed().compare(key, Qt::CaseInsensitive) == 0)
            return line.mid(equals + 1).trimmed().toString();
    }
    return {};
}

QString connectionString(const QString& configFile, const SignedInUser& user) {
    const auto value = [&](const QString& key) {
        return profileValue(configFile, QStringLiteral("Conexao"), key);
    };
    const QString kind = value(QStringLiteral("Banco"));
    if (kind.isEmpty()) return {};
    // The value of Banco names the key holding the base text; for Banco=SQLServer the result is
    // value(SQLServer) + servidor + value(SQLServer1), and any other kind returns its base alone.
    QString text = value(kind);
    if (kind == QLatin1String("SQLServer")) {
        text += user.servidor + value(QStringLiteral("SQLServer1"));
    } else if (kind == QLatin1String("Oracle")) {
        text += user.senha + value(QStringLiteral("Oracle1"));
        text += user.usuario + value(QStringLiteral("Oracle2"));
        text += user.servidor + value(QStringLiteral("Oracle3"));
    }
    return text;
}
