/*
 * Loads Qt Designer forms and builds each ZiredBrelux control itself. Each control is flagged
 * while the form's saved properties are assigned, and unflagged once load() has read the whole
 * form.
 */
#include "selector/control/FormLoader.h"

#include "selector/control/ZiredBrelux.h"

#include <QList>
#include <QPointer>
#include <QtUiTools/QUiLoader>

namespace brelux {

class FormLoader::Loader final : public QUiLoader {
public:
    QWidget* createWidget(const QString& className, QWidget* parent, const QString& name) override {
        // Both the namespaced and the bare class name create the control; any other class goes to
        // the standard loader.
        if (className != QLatin1String("brelux::ZiredBrelux") &&
            className != QLatin1String("ZiredBrelux"))
            return QUiLoader::createWidget(className, parent, name);
        auto* control = new ZiredBrelux(parent);
        control->setObjectName(name);
        control->setLoadingProperties(true);
        loading << control;
        return control;
    }

    // Guarded pointers, so a control deleted while the form loads is skipped.
    QList<QPointer<ZiredBrelux>> loading;
};

FormLoader::FormLoader() : loader_(std::make_unique<Loader>()) {}

FormLoader::~FormLoader() = default;

QWidget* FormLoader::load(QIODevice* device, QWidget* parentWidget) {
    QWidget* form = loader_->load(device, parentWidget);
    // The saved properties are in: from now on assignments are the host's.
    for (const QPointer<ZiredBrelux>& control : std::as_const(loader_->loading))
        if (control) control->setLoadingProperties(false);
    // Cleared so that the next load handles only its own controls.
    loader_->loading.clear();
    return form;
}

QString FormLoader::errorString() const {
    return loader_->errorString();
}

}  // namespace brelux
