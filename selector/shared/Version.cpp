/*
 * Gives the library's version number as BRELUX_VERSION defines it.
 */
#include "brelux/version.h"

namespace brelux {

unsigned int version() {
    return BRELUX_VERSION;
}

}  // namespace brelux
