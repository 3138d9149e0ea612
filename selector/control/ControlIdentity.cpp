/*
 * Scans each table in order and returns the first row that has the dispatch identifier, or nullptr
 * when no row has it.
 */
#include "selector/control/ControlIdentity.h"

namespace brelux {

const PropertyIdentity* propertyByDispatchId(qint32 dispatchId) {
    for (const PropertyIdentity& p : kProperties)
        if (p.dispatchId == dispatchId) return &p;
    return nullptr;
}

const EventIdentity* eventByDispatchId(qint32 dispatchId) {
    for (const EventIdentity& e : kEvents)
        if (e.dispatchId == dispatchId) return &e;
    return nullptr;
}

}  // namespace brelux
