// The selector control in Qt Designer's widget box, group "Brelux". In the designer a new control
// is in design mode and shows its design texts; its properties are edited in the property editor
// and saved in the form. Outside the designer (QUiLoader given this plugin's folder) it creates
// an ordinary control. The plugin uses the Brelux library, so a host that loads forms through it
// shares the library's values with its own controls.

#include "selector/control/ZiredBrelux.h"

#include <QLabel>
#include <QObject>
#include <QtUiPlugin/QDesignerCustomWidgetInterface>

namespace brelux {

class ZiredBreluxPlugin : public QObject, public QDesignerCustomWidgetInterface {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID "org.qt-project.Qt.QDesignerCustomWidgetInterface")
    Q_INTERFACES(QDesignerCustomWidgetInterface)

public:
    explicit ZiredBreluxPlugin(QObject* parent = nullptr);

    QString name() const override;
    QString group() const override;
    QString toolTip() const override;
    QString whatsThis() const override;
    QString includeFile() const override;
    QIcon icon() const override;
    bool isContainer() const override;
    QWidget* createWidget(QWidget* parent) override;
    bool isInitialized() const override;
    void initialize(QDesignerFormEditorInterface* core) override;
    QString domXml() const override;

private:
    QDesignerFormEditorInterface* core_ = nullptr;
};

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

// The control's own key picture.
QIcon ZiredBreluxPlugin::icon() const {
    const ZiredBrelux control;
    return QIcon(control.findChild<QLabel*>(QStringLiteral("imgChave"))->pixmap());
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

#include "ZiredBreluxPlugin.moc"
