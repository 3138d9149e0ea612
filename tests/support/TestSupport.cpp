#include "tests/support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace testing_support {

QByteArray readBytes(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    return file.readAll();
}

void writeBytes(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate)) file.write(bytes);
}

std::optional<PgServer> pgServer() {
    const QString host = qEnvironmentVariable("QV_TEST_PG_HOST");
    if (host.isEmpty()) return std::nullopt;
    return PgServer{host, qEnvironmentVariableIntValue("QV_TEST_PG_PORT"),
                    qEnvironmentVariable("QV_TEST_PG_USER"),
                    qEnvironmentVariable("QV_TEST_PG_PASSWORD"),
                    qEnvironmentVariable("QV_TEST_PG_DATABASE")};
}

bool underCi() { return qEnvironmentVariable("CI") == QLatin1String("true"); }

}  // namespace testing_support
