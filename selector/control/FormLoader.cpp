#include "selector/control/FormLoader.h"

#include "selector/control/ZiredBrelux.h"

namespace brelux {

QWidget* FormLoader::createWidget(const QString& className, QWidget* parent, const QString& name) {
    if (className != QLatin1String("brelux::ZiredBrelux") &&
        className != QLatin1String("ZiredBrelux"))
        return QUiLoader::createWidget(className, parent, name);
    auto* control = new ZiredBrelux(parent);
    control->setObjectName(name);
    control->setLoadingProperties(true);
    loading_ << control;
    return control;
}

QWidget* FormLoader::loadForm(QIODevice* device, QWidget* parentWidget) {
    QWidget* form = load(device, parentWidget);
    for (const QPointer<ZiredBrelux>& control : std::as_const(loading_))
        if (control) control->setLoadingProperties(false);
    loading_.clear();
    return form;
}

}  // namespace brelux
