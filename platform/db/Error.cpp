#include "platform/db/Error.h"

namespace platform::db {

Error::Error(qint32 number, QString description)
    : number_(number), description_(std::move(description)),
      what_(QString::number(number_).toStdString() + ": " + description_.toStdString()) {}

}  // namespace platform::db
