#pragma once
// The selector control's parts and inner state as its tests see them: the parts by the object
// names the control gives them, the state of the last search through its private implementation.

#include "platform/animation/ClipPlayer.h"
#include "selector/control/ZiredBrelux.h"
#include "selector/control/ZiredBrelux_p.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>

namespace selector_testing {

template <typename Part>
Part* part(const brelux::ZiredBrelux* control, const char* name) {
    Part* found = control->findChild<Part*>(QLatin1String(name));
    Q_ASSERT(found);
    return found;
}

inline QComboBox* cmbModo(const brelux::ZiredBrelux* c) {
    return part<QComboBox>(c, "cmbModo");
}
inline QLineEdit* tdbChave(const brelux::ZiredBrelux* c) {
    return part<QLineEdit>(c, "tdbChave");
}
inline QGroupBox* fraResultado(const brelux::ZiredBrelux* c) {
    return part<QGroupBox>(c, "fraResultado");
}
inline QLabel* lblCidade(const brelux::ZiredBrelux* c) {
    return part<QLabel>(c, "lblCidade");
}
inline platform::ClipPlayer* AnimLogin(const brelux::ZiredBrelux* c) {
    return part<platform::ClipPlayer>(c, "AnimLogin");
}

inline const brelux::ZiredBreluxPrivate& inside(const brelux::ZiredBrelux* c) {
    return *brelux::ZiredBreluxPrivate::get(c);
}
// Set when a search showed a party or captured a walk-in customer.
inline bool found(const brelux::ZiredBrelux* c) {
    return inside(c).found_;
}
// The last query text, with the key written into it.
inline const QString& sqlText(const brelux::ZiredBrelux* c) {
    return inside(c).sql_;
}

}  // namespace selector_testing
