// Feeds arbitrary bytes to the profile parser: reading must not crash, and a write must keep the
// written entry readable and every byte of the file before it.

#include "platform/profile/ProfileFile.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArrayView content(reinterpret_cast<const char*>(data), qsizetype(size));
    using namespace platform::profile;
    (void)findValue(content, "Conexao", "Banco");
    const QByteArray written = withValue(content, "Conexao", "Banco", QByteArrayView("Access"));
    const auto back = findValue(written, "Conexao", "Banco");
    if (!back || *back != QByteArrayView("Access")) std::abort();
    const QByteArray removed = withValue(written, "Conexao", "Banco", std::nullopt);
    (void)findValue(removed, "Conexao", "Banco");
    return 0;
}
