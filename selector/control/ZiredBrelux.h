#pragma once
// ZiredBrelux, the party selector: the host gives it a connection (Conexao), the party table
// (Tabela) and, when it wants, an SQL condition of its own (Condicao); the user picks a search
// mode, types a key and presses Enter; the control finds the client or supplier, shows its name,
// document and city/state, and raises MudaCodigo. The host then reads Nome and Docto, or the
// Aux_ properties for a walk-in customer captured by the quick registration window.
//
// Its 28 properties are Qt properties; every setter announces the property's name through
// propertyChanged. Its three events are the signals Click, MudaCodigo and WebService. The host
// saves and restores the properties through a PropertyBag (writeProperties, readProperties);
// initProperties sets up a control newly placed in a design. A form designed in Qt Designer loads
// at run time through FormLoader.
//
// ContReg is read-only: setContReg always throws ControlError, 387 in design mode (set by the
// host's form designer through setDesignMode) and 382 otherwise; through Qt's property system the
// write returns false. The value stays.
//
// Thread: the GUI thread, as every widget: a control is created, used and destroyed on the thread
// of the application object, and so are the library values it shares (SharedState.h).

#include "platform/db/Connection.h"
#include "selector/control/ControlError.h"
#include "selector/control/ControlIdentity.h"
#include "selector/control/PropertyBag.h"
#include "selector/shared/BreluxExport.h"

#include <QString>
#include <QVariant>
#include <QWidget>

#include <memory>

namespace brelux {

class ZiredBreluxPrivate;

using ConnectionPtr = std::shared_ptr<platform::db::Connection>;

class BRELUX_EXPORT ZiredBrelux : public QWidget {
    Q_OBJECT
    Q_CLASSINFO("ClassID", BRELUX_CLASS_ID)
    Q_CLASSINFO("InterfaceID", BRELUX_INTERFACE_ID)
    Q_CLASSINFO("EventsID", BRELUX_EVENTS_ID)
    Q_CLASSINFO("Version", BRELUX_TYPELIB_VERSION)

    // In interface order.
    Q_PROPERTY(bool Enabled READ Enabled WRITE setEnabled)
    Q_PROPERTY(bool FVisible READ FVisible WRITE setFVisible)
    Q_PROPERTY(bool CVisible READ CVisible WRITE setCVisible)
    Q_PROPERTY(QString Docto READ Docto WRITE setDocto)
    Q_PROPERTY(QString Tabela READ Tabela WRITE setTabela)
    Q_PROPERTY(bool SemCadastro READ SemCadastro WRITE setSemCadastro)
    Q_PROPERTY(QString Aux_Nome READ Aux_Nome WRITE setAux_Nome)
    Q_PROPERTY(QString Aux_CNPJ READ Aux_CNPJ WRITE setAux_CNPJ)
    Q_PROPERTY(QString Aux_InsEst READ Aux_InsEst WRITE setAux_InsEst)
    Q_PROPERTY(QString Aux_Ender READ Aux_Ender WRITE setAux_Ender)
    Q_PROPERTY(QString Aux_Bairro READ Aux_Bairro WRITE setAux_Bairro)
    Q_PROPERTY(QString Aux_Cidade READ Aux_Cidade WRITE setAux_Cidade)
    Q_PROPERTY(QString Aux_UF READ Aux_UF WRITE setAux_UF)
    Q_PROPERTY(QString Aux_Fone READ Aux_Fone WRITE setAux_Fone)
    Q_PROPERTY(qint32 Aux_Cep READ Aux_Cep WRITE setAux_Cep)
    Q_PROPERTY(bool eSQL READ eSQL WRITE seteSQL)
    Q_PROPERTY(
        brelux::ConnectionPtr Conexao READ Conexao WRITE setConexao DESIGNABLE false STORED false)
    Q_PROPERTY(QString Nome READ Nome WRITE setNome)
    Q_PROPERTY(qint32 ContReg READ ContReg STORED false)
    Q_PROPERTY(QString Caption READ Caption WRITE setCaption)
    Q_PROPERTY(QString Condicao READ Condicao WRITE setCondicao)
    Q_PROPERTY(QString CarregaCombo READ CarregaCombo WRITE setCarregaCombo)
    Q_PROPERTY(QString FileAvi READ FileAvi WRITE setFileAvi)
    Q_PROPERTY(QString CodigoCartao READ CodigoCartao WRITE setCodigoCartao)
    Q_PROPERTY(QString URL READ URL WRITE setURL)
    Q_PROPERTY(bool Cartao READ Cartao WRITE setCartao)
    Q_PROPERTY(bool MostraCartao READ MostraCartao WRITE setMostraCartao)
    Q_PROPERTY(quint32 BackColor READ BackColor WRITE setBackColor)
    // Beyond the 28: search as the clerk types (off by default).
    Q_PROPERTY(bool instantSearch READ instantSearch WRITE setInstantSearch)

public:
    // The design texts of a control newly placed in a design (initProperties). A control created
    // in code, or loaded from a design that lacks these keys, shows the empty texts and
    // kDefaultCaption.
    static constexpr QLatin1StringView kDesignCaption{"Propriedade CAPTION"};
    static constexpr QLatin1StringView kDesignNome{"Propriedade NOME"};
    static constexpr QLatin1StringView kDesignDocto{"Propriedade CNPJ"};
    // The caption a saved design without one shows.
    static constexpr QLatin1StringView kDefaultCaption{"Cliente/Fornecedor"};
    // The system's button-face colour as an OLE colour.
    static constexpr quint32 kButtonFace = 0x8000000F;

    explicit ZiredBrelux(QWidget* parent = nullptr);
    ~ZiredBrelux() override;

    // The properties. Setters of the same name as QWidget's (setEnabled) hide them: a host that
    // sets through a QWidget pointer bypasses the announcement.
    bool Enabled() const;
    void setEnabled(bool value);
    bool FVisible() const;
    void setFVisible(bool value);
    bool CVisible() const;
    void setCVisible(bool value);
    QString Docto() const;
    // Shows the value, looks its owner up (LocalizaDocto), raises MudaCodigo, puts the owner's
    // code in the key box.
    void setDocto(const QString& value);
    QString Tabela() const;
    // Stores it, then copies it, read back, into the shared TabelaAtual.
    void setTabela(const QString& value);
    bool SemCadastro() const;
    void setSemCadastro(bool value);
    QString Aux_Nome() const;
    void setAux_Nome(const QString& value);
    QString Aux_CNPJ() const;
    void setAux_CNPJ(const QString& value);
    QString Aux_InsEst() const;
    void setAux_InsEst(const QString& value);
    QString Aux_Ender() const;
    void setAux_Ender(const QString& value);
    QString Aux_Bairro() const;
    void setAux_Bairro(const QString& value);
    QString Aux_Cidade() const;
    void setAux_Cidade(const QString& value);
    QString Aux_UF() const;
    void setAux_UF(const QString& value);
    QString Aux_Fone() const;
    void setAux_Fone(const QString& value);
    qint32 Aux_Cep() const;
    void setAux_Cep(qint32 value);
    bool eSQL() const;
    // Stores it, then copies it, read back, into the shared eSQLAtual.
    void seteSQL(bool value);
    // The host's connection; read while empty, a new unopened one is created and kept.
    ConnectionPtr Conexao();
    // Keeps the host's object (not a copy) and rebuilds the mode list over it (MontaModos).
    void setConexao(ConnectionPtr value);
    QString Nome() const;
    void setNome(const QString& value);
    qint32 ContReg() const;
    // Always throws ControlError (387 in design mode, 382 otherwise); the value stays.
    [[noreturn]] void setContReg(qint32 value);
    QString Caption() const;
    void setCaption(const QString& value);
    QString Condicao() const;
    void setCondicao(const QString& value);
    QString CarregaCombo() const;
    void setCarregaCombo(const QString& value);
    QString FileAvi() const;
    void setFileAvi(const QString& value);
    QString CodigoCartao() const;
    void setCodigoCartao(const QString& value);
    QString URL() const;
    void setURL(const QString& value);
    bool Cartao() const;
    void setCartao(bool value);
    bool MostraCartao() const;
    void setMostraCartao(bool value);
    // An OLE colour: 0x00BBGGRR, or 0x800000nn for the system colour nn.
    quint32 BackColor() const;
    void setBackColor(quint32 value);

    // Search as the clerk types, off by default. While on, every change of the key box's text
    // typed by the clerk looks the key up at once over code, name, alias, document and phone, on a
    // thread and a connection of the control's own (opened like Conexao's on first use), and a
    // list under the key box shows the best few parties: Up and Down move in it, Enter or a click
    // picks (shown and announced as a pick in the results window is), Escape closes it, and its
    // last entry "mais…" opens the results window over every match. Enter with the list closed,
    // and leaving the key box, search by the selected mode as always. Saved as one more key,
    // "instantSearch", after the 28.
    bool instantSearch() const;
    void setInstantSearch(bool on);

    // The host's ambient mode, per control: true inside a form designer (the designer plugin sets
    // it). setContReg takes its error number from it; setDocto only shows the value there, since
    // a designer gives the control no connection to look the owner up on.
    bool designMode() const;
    void setDesignMode(bool on);

    // Reading and writing by dispatch identifier, for hosts that stored those numbers (also
    // through the meta-object system). An unknown identifier reads as an invalid QVariant. A write
    // returns 0, or the number of its failure (errorDescription gives the text): 382 or 387 for
    // ContReg, MemberNotFound, TypeMismatch.
    Q_INVOKABLE QVariant propertyByDispatchId(qint32 dispatchId);
    Q_INVOKABLE qint32 setPropertyByDispatchId(qint32 dispatchId, const QVariant& value);
    static QString errorDescription(qint32 number);

    // The host's notifications: a new control placed in a design (it then shows the design
    // texts); a saved control loaded; the design saved.
    void initProperties();
    void readProperties(const PropertyBag& bag);
    void writeProperties(PropertyBag& bag);

    // While on, the public setters only store (no lookup, no event, no shared copy, no mode
    // list, no announcement), as reading saved properties does: for a form loader that applies
    // saved properties one by one through the Qt property system.
    void setLoadingProperties(bool on);

    // The search (the key box's Enter runs FormataDocto and then Pesquisa), the punctuation of a
    // document key and the mode list.
    void FormataDocto();
    void Pesquisa();
    void MontaModos();

    QSize sizeHint() const override;

signals:
    // The property of that name has changed (the design should be saved).
    void propertyChanged(const QString& name);
    void Click();
    void MudaCodigo();
    void WebService();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    friend class ZiredBreluxPrivate;
    const std::unique_ptr<ZiredBreluxPrivate> d;
};

}  // namespace brelux

Q_DECLARE_METATYPE(brelux::ConnectionPtr)
