#include "selector/designer/ZiredBreluxPlugin.h"

#include "selector/control/ControlPictures.h"
#include "selector/control/ZiredBrelux.h"

namespace brelux {

ZiredBreluxPlugin::ZiredBreluxPlugin(QObject* parent) : QObject(parent) {}

QString ZiredBreluxPlugin::name() const {
    return QStringLiteral("brelux::ZiredBrelux");
}

QString ZiredBreluxPlugin::group() const {
    return QStringLiteral("Brelux");
}

QString ZiredBreluxPlugin::toolTip() const {
    return QStringLiteral("Seleção de cliente ou fornecedor");
}

QString ZiredBreluxPlugin::whatsThis() const {
    return QStringLiteral(
        "Procura um cliente ou fornecedor por código, nome, apelido, documento "
        "ou telefone e mostra o nome, o documento e a cidade/UF.");
}

QString ZiredBreluxPlugin::includeFile() const {
    return QStringLiteral("selector/control/ZiredBrelux.h");
}

QIcon ZiredBreluxPlugin::icon() const {
    return QIcon(keyPicture());
}

bool ZiredBreluxPlugin::isContainer() const {
    return false;
}

QWidget* ZiredBreluxPlugin::createWidget(QWidget* parent) {
    auto* control = new ZiredBrelux(parent);
    if (core_) {
        // A control placed in a design: design mode, properties initialised.
        control->setDesignMode(true);
        control->initProperties();
    }
    return control;
}

bool ZiredBreluxPlugin::isInitialized() const {
    return core_ != nullptr;
}

void ZiredBreluxPlugin::initialize(QDesignerFormEditorInterface* core) {
    if (!core_) core_ = core;
}

QString ZiredBreluxPlugin::domXml() const {
    return QStringLiteral(
        "<ui language=\"c++\" displayname=\"ZiredBrelux\">\n"
        " <widget class=\"brelux::ZiredBrelux\" name=\"ziredBrelux\"/>\n"
        "</ui>\n");
}

}  // namespace brelux
