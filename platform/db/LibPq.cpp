/*
 * Loads libpq at run time, once per process. The first call to loadLibPq runs load under
 * call_once; load opens the library and looks up every listed function. A failed load leaves
 * library empty and keeps the reason, so that call and every later one throw the same "cannot
 * connect" failure. pq() returns the table without checking it.
 */
#include "platform/db/LibPq.h"

#include "platform/db/Error.h"

#include <dlfcn.h>

#include <mutex>

namespace platform::db::detail {

namespace {

// The library's major version is its interface: libpq.so.5 since PostgreSQL 8.
constexpr const char* kLibrary = "libpq.so.5";

LibPq library;
QString failure;

void load() {
    void* handle = ::dlopen(kLibrary, RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        failure = QString::fromLocal8Bit(::dlerror());
        return;
    }
    LibPq loaded;
    bool complete = true;
#define QV_LIBPQ_LOAD(name)                                                        \
    loaded.name = reinterpret_cast<decltype(loaded.name)>(::dlsym(handle, #name)); \
    complete = complete && loaded.name;
    QV_LIBPQ_FUNCTIONS(QV_LIBPQ_LOAD)
#undef QV_LIBPQ_LOAD
    if (!complete) {
        failure =
            QStringLiteral("%1 não tem todas as funções esperadas.").arg(QLatin1String(kLibrary));
        return;  // the handle stays open: nothing of it is used
    }
    // The table is copied only when every lookup succeeded, so a null PQconnectdbParams in
    // loadLibPq marks any failure.
    library = loaded;
}

}  // namespace

const LibPq& loadLibPq() {
    static std::once_flag once;
    std::call_once(once, load);
    if (!library.PQconnectdbParams)
        throw Error(
            errors::CannotConnect,
            QStringLiteral("A biblioteca do PostgreSQL não pôde ser carregada: ") + failure);
    return library;
}

const LibPq& pq() {
    return library;
}

}  // namespace platform::db::detail
