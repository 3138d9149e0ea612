#pragma once
// The selector control in Qt Designer's widget box, group "Brelux". In the designer a new control
// is in design mode and shows its design texts; its properties are edited in the property editor
// and saved in the form. Outside the designer (QUiLoader given this plugin's folder) it creates
// an ordinary control.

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

}  // namespace brelux
