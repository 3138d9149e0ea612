// The selector control in Qt Designer (its plugin) and a designed form loaded at run time.

#include "selector/control/FormLoader.h"
#include "selector/control/ZiredBrelux.h"
#include "selector/shared/SharedState.h"
#include "tests/selector/control/ControlParts.h"

#include <QBuffer>
#include <QComboBox>
#include <QLineEdit>
#include <QPluginLoader>
#include <QSignalSpy>
#include <QtDesigner/QDesignerFormEditorInterface>
#include <QtUiPlugin/QDesignerCustomWidgetInterface>

#include <gtest/gtest.h>

#include <memory>

namespace {

// A form as Qt Designer saves it with a selector whose Caption, Tabela and SemCadastro were
// edited (and the design texts it was placed with).
const QByteArray kForm = R"(<?xml version="1.0" encoding="UTF-8"?>
<ui version="4.0">
 <class>Pedido</class>
 <widget class="QWidget" name="Pedido">
  <property name="geometry"><rect><x>0</x><y>0</y><width>480</width><height>160</height></rect></property>
  <widget class="brelux::ZiredBrelux" name="seletor">
   <property name="geometry"><rect><x>10</x><y>10</y><width>449</width><height>121</height></rect></property>
   <property name="Caption"><string>Fornecedor</string></property>
   <property name="Tabela"><string>fornecedores</string></property>
   <property name="SemCadastro"><bool>true</bool></property>
   <property name="Docto"><string>Propriedade CNPJ</string></property>
   <property name="Aux_Cep"><number>1310100</number></property>
  </widget>
 </widget>
 <customwidgets>
  <customwidget>
   <class>brelux::ZiredBrelux</class>
   <extends>QWidget</extends>
   <header>selector/control/ZiredBrelux.h</header>
  </customwidget>
 </customwidgets>
 <resources/>
 <connections/>
</ui>
)";

class Designer : public ::testing::Test {
protected:
    Designer() {
        brelux::resetShared();
        brelux::setUi(&ui);
    }
    ~Designer() override {
        brelux::setUi(nullptr);
        brelux::resetShared();
    }
    platform::ScriptedUiService ui{QStringLiteral("Host")};
};

TEST_F(Designer, ThePluginLoadsAndCreatesControls) {
    QPluginLoader loader(QStringLiteral(QV_DESIGNER_PLUGIN));
    ASSERT_TRUE(loader.load()) << loader.errorString().toStdString();
    auto* plugin = qobject_cast<QDesignerCustomWidgetInterface*>(loader.instance());
    ASSERT_NE(plugin, nullptr);
    EXPECT_EQ(plugin->name(), "brelux::ZiredBrelux");
    EXPECT_EQ(plugin->group(), "Brelux");
    EXPECT_EQ(plugin->includeFile(), "selector/control/ZiredBrelux.h");
    EXPECT_FALSE(plugin->icon().isNull());
    EXPECT_TRUE(plugin->domXml().contains("class=\"brelux::ZiredBrelux\""));

    QWidget form;
    const auto contRegRefusal = [](QWidget* control) {
        qint32 number = 0;
        QMetaObject::invokeMethod(control, "setPropertyByDispatchId", Q_RETURN_ARG(qint32, number),
                                  Q_ARG(qint32, brelux::dispatchIdOfRow(19)), Q_ARG(QVariant, 5));
        return number;
    };
    // Outside the designer (a loader at run time): an ordinary control.
    QWidget* atRunTime = plugin->createWidget(&form);
    EXPECT_EQ(contRegRefusal(atRunTime), 382);

    // Inside the designer: design mode, the design texts, edits through the property editor.
    QDesignerFormEditorInterface core;
    plugin->initialize(&core);
    EXPECT_TRUE(plugin->isInitialized());
    QWidget* placed = plugin->createWidget(&form);
    EXPECT_STREQ(placed->metaObject()->className(), "brelux::ZiredBrelux");
    EXPECT_EQ(placed->property("Caption"), "Propriedade CAPTION");
    EXPECT_EQ(placed->property("Nome"), "Propriedade NOME");
    EXPECT_EQ(placed->property("Docto"), "Propriedade CNPJ");
    EXPECT_EQ(contRegRefusal(placed), 387);
    EXPECT_FALSE(placed->setProperty("ContReg", 5));
    EXPECT_EQ(placed->property("ContReg"), 0);
    // The plugin holds its own copy of the library: its signals are reached by name.
    QSignalSpy changes(placed, SIGNAL(MudaCodigo()));
    EXPECT_TRUE(placed->setProperty("Docto", "123.456.789-09"));
    EXPECT_EQ(placed->property("Docto"), "123.456.789-09");
    EXPECT_EQ(changes.count(), 0) << "no lookup in the designer";
    delete atRunTime;
    delete placed;
}

TEST_F(Designer, ADesignedFormLoadsWithItsSavedProperties) {
    brelux::shared().TabelaAtual = "clientes";
    QBuffer file;
    file.setData(kForm);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    brelux::FormLoader loader;
    std::unique_ptr<QWidget> form(loader.load(&file));
    ASSERT_NE(form, nullptr) << loader.errorString().toStdString();
    auto* seletor = form->findChild<brelux::ZiredBrelux*>("seletor");
    ASSERT_NE(seletor, nullptr);
    EXPECT_EQ(seletor->Caption(), "Fornecedor");
    EXPECT_EQ(seletor->Tabela(), "fornecedores");
    EXPECT_TRUE(seletor->SemCadastro());
    EXPECT_EQ(seletor->Nome(), "Propriedade NOME");
    EXPECT_EQ(seletor->Docto(), "Propriedade CNPJ");
    EXPECT_EQ(seletor->Aux_Cep(), 1310100);
    EXPECT_FALSE(seletor->designMode());
    // Loaded as saved properties: no lookup, no shared copy, no mode list.
    EXPECT_TRUE(ui.boxes().empty());
    EXPECT_EQ(selector_testing::tdbChave(seletor)->text(), "");
    EXPECT_EQ(brelux::shared().TabelaAtual, "clientes");
    EXPECT_EQ(selector_testing::cmbModo(seletor)->count(), 0);

    // Afterwards the host's assignments are run-time assignments.
    QSignalSpy announced(seletor, &brelux::ZiredBrelux::propertyChanged);
    seletor->setTabela("clifor");
    EXPECT_EQ(brelux::shared().TabelaAtual, "clifor");
    EXPECT_EQ(announced.count(), 1);
}

}  // namespace
