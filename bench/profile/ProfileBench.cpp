// Reading one key of a 2,000-line profile file, against reading the file whole and finding the
// line with a plain scan.

#include "platform/profile/ProfileFile.h"

#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

struct ProfileFixture {
    ProfileFixture() {
        QByteArray bytes;
        for (int s = 0; s < 100; ++s) {
            bytes += "[Secao" + QByteArray::number(s) + "]\r\n";
            for (int k = 0; k < 19; ++k)
                bytes += "Chave" + QByteArray::number(k) + "=valor de teste " +
                         QByteArray::number(s * 100 + k) + "\r\n";
        }
        path = dir.filePath("big.ini");
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write(bytes);
    }
    QTemporaryDir dir;
    QString path;
};

ProfileFixture& fixture() {
    static ProfileFixture f;
    return f;
}

void BM_ProfileReadString(benchmark::State& state) {
    const QString path = fixture().path;
    QString out;
    for (auto _ : state) {
        const int n =
            platform::profile::readString(path, "Secao98", "Chave18", QString(), out, 100);
        benchmark::DoNotOptimize(n);
    }
}
BENCHMARK(BM_ProfileReadString);

// Baseline: read the whole file and find the key's line with a plain scan.
void BM_Baseline_ReadAllAndScan(benchmark::State& state) {
    const QString path = fixture().path;
    for (auto _ : state) {
        QFile f(path);
        f.open(QIODevice::ReadOnly);
        const QByteArray bytes = f.readAll();
        const qsizetype section = bytes.indexOf("[Secao98]");
        const qsizetype key = bytes.indexOf("\nChave18=", section);
        const qsizetype end = bytes.indexOf('\r', key);
        QString value = QString::fromLatin1(bytes.mid(key + 9, end - key - 9));
        benchmark::DoNotOptimize(value);
    }
}
BENCHMARK(BM_Baseline_ReadAllAndScan);

}  // namespace

BENCHMARK_MAIN();
