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

#include "platform/db/Connection.h"
#include "selector/control/ControlError.h"
#include "selector/control/ControlIdentity.h"
#include "selector/control/PropertyBag.h"
#include "selector/shared/BreluxExport.h"

#include <QStringList>
#include <QVariant>
#include <QWidget>

#include <map>
#include <memory>
#include <vector>

class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;

namespace platform {
class ClipPlayer;
namespace db {
class Recordset;
}
}  // namespace platform

namespace brelux {

using ConnectionPtr = std::shared_ptr<platform::db::Connection>;

class BRELUX_EXPORT ZiredBrelux : public QWidget {
    Q_OBJECT
    Q_CLASSINFO("ClassID", BRELUX_CLASS_ID)
    Q_CLASSINFO("InterfaceID", BRELUX_INTERFACE_ID)
    Q_CLASSINFO("EventsID", BRELUX_EVENTS_ID)
    Q_CLASSINFO("Version", BRELUX_VERSION)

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

public:
    // The design texts a new control shows.
    static inline const QString kDesignCaption = QStringLiteral("Propriedade CAPTION");
    static inline const QString kDesignNome = QStringLiteral("Propriedade NOME");
    static inline const QString kDesignDocto = QStringLiteral("Propriedade CNPJ");
    // The caption a saved design without one shows.
    static inline const QString kDefaultCaption = QStringLiteral("Cliente/Fornecedor");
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
    QString Tabela() const { return tabela_; }
    // Stores it, then copies it, read back, into the shared TabelaAtual.
    void setTabela(const QString& value);
    bool SemCadastro() const { return semCadastro_; }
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
    bool eSQL() const { return eSQL_; }
    // Stores it, then copies it, read back, into the shared eSQLAtual.
    void seteSQL(bool value);
    // The host's connection; read while empty, a new unopened one is created and kept.
    ConnectionPtr Conexao();
    // Keeps the host's object (not a copy) and rebuilds the mode list over it (MontaModos).
    void setConexao(ConnectionPtr value);
    QString Nome() const;
    void setNome(const QString& value);
    qint32 ContReg() const { return contReg_; }
    // Always throws ControlError (387 in design mode, 382 otherwise); the value stays.
    [[noreturn]] void setContReg(qint32 value);
    QString Caption() const;
    void setCaption(const QString& value);
    QString Condicao() const { return condicao_; }
    void setCondicao(const QString& value);
    QString CarregaCombo() const { return carregaCombo_; }
    void setCarregaCombo(const QString& value);
    QString FileAvi() const { return fileAvi_; }
    void setFileAvi(const QString& value);
    QString CodigoCartao() const { return codigoCartao_; }
    void setCodigoCartao(const QString& value);
    QString URL() const { return url_; }
    void setURL(const QString& value);
    bool Cartao() const { return cartao_; }
    void setCartao(bool value);
    bool MostraCartao() const { return mostraCartao_; }
    void setMostraCartao(bool value);
    // An OLE colour: 0x00BBGGRR, or 0x800000nn for the system colour nn.
    quint32 BackColor() const { return backColor_; }
    void setBackColor(quint32 value);

    // The host's ambient mode, per control: true inside a form designer (the designer plugin sets
    // it). setContReg takes its error number from it; setDocto only shows the value there, since
    // a designer gives the control no connection to look the owner up on.
    bool designMode() const { return designMode_; }
    void setDesignMode(bool on) { designMode_ = on; }

    // Reading and writing by dispatch identifier, for hosts that stored those numbers (also
    // through the meta-object system). An unknown identifier reads as an invalid QVariant. A write
    // returns 0, or the number of its failure (errorDescription gives the text): 382 or 387 for
    // ContReg, MemberNotFound, TypeMismatch.
    Q_INVOKABLE QVariant propertyByDispatchId(qint32 dispatchId);
    Q_INVOKABLE qint32 setPropertyByDispatchId(qint32 dispatchId, const QVariant& value);
    static QString errorDescription(qint32 number);

    // The host's notifications: a new control placed in a design; a saved control loaded; the
    // design saved.
    void initProperties();
    void readProperties(const PropertyBag& bag);
    void writeProperties(PropertyBag& bag);

    // While on, the public setters only store (no lookup, no event, no shared copy, no mode
    // list, no announcement), as reading saved properties does: for a form loader that applies
    // saved properties one by one through the Qt property system.
    void setLoadingProperties(bool on) { loading_ = on; }

    // The search (the key box's Enter runs FormataDocto and then Pesquisa), the punctuation of a
    // document key and the mode list.
    void FormataDocto();
    void Pesquisa();
    void MontaModos();

    // The last query text built by Pesquisa or MontaModos, as it would read with the key written
    // into it. The search runs the same text with the key bound as a value instead.
    const QString& sqlText() const { return sql_; }
    // The mode list's members.
    const std::map<int, QString>& TabelaModos() const { return tabelaModos_; }
    const QStringList& ListaModos() const { return listaModos_; }
    // Set when a search showed a party or captured a walk-in customer.
    bool found() const { return found_; }
    // The owner's code left by the last lookup by document.
    const QString& foundCode() const { return foundCode_; }

    // The visible parts, by their names.
    QGroupBox* fraSeleciona() const { return fraSeleciona_; }
    QComboBox* cmbModo() const { return cmbModo_; }
    QLineEdit* tdbChave() const { return tdbChave_; }
    QGroupBox* fraResultado() const { return fraResultado_; }
    QLabel* lblNome() const { return lblNome_; }
    QLabel* lblCNPJ() const { return lblCNPJ_; }
    QLabel* lblCidade() const { return lblCidade_; }
    QLabel* imgFiltro() const { return imgFiltro_; }
    QLabel* imgChave() const { return imgChave_; }
    QFrame* fraAvi() const { return fraAvi_; }
    platform::ClipPlayer* AnimLogin() const { return AnimLogin_; }

    QSize sizeHint() const override;

    // An OLE colour as a Qt colour on this palette (system colours by their palette roles).
    static QColor colorFromOle(quint32 oleColor, const QPalette& palette);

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
    struct SavedProperty;
    // The saved keys in their order, with their defaults and how each is read and written.
    static const std::vector<SavedProperty>& savedProperties();

    void buildParts();
    void announce(const QString& name);
    void applyBackColor();

    // The lookup by document that setDocto runs.
    void LocalizaDocto(const QString& docto);
    // The mode list's handlers.
    void cmbModo_Click();
    // The key box's handlers.
    void tdbChave_GotFocus();
    void tdbChave_LostFocus();
    void tdbChave_Enter();
    // The selected item's mode number, or 0.
    int selectedMode() const;
    void showNotFound();
    // lblNome, lblCidade and lblCNPJ from the current row; a null name or document throws.
    void fillLabels(const platform::db::Recordset& registros);

    QGroupBox* fraSeleciona_ = nullptr;
    QLabel* lblPesquisaPor_ = nullptr;
    QComboBox* cmbModo_ = nullptr;
    QLineEdit* tdbChave_ = nullptr;
    QGroupBox* fraResultado_ = nullptr;
    QLabel* lblNomeCaption_ = nullptr;
    QLabel* lblNome_ = nullptr;
    QLabel* lblDoctoCaption_ = nullptr;
    QLabel* lblCNPJ_ = nullptr;
    QLabel* lblCidadeCaption_ = nullptr;
    QLabel* lblCidade_ = nullptr;
    QLabel* imgFiltro_ = nullptr;
    QLabel* imgChave_ = nullptr;
    QFrame* fraAvi_ = nullptr;
    platform::ClipPlayer* AnimLogin_ = nullptr;

    QString tabela_;
    qint32 contReg_ = 0;
    bool eSQL_ = false;
    ConnectionPtr conexao_;
    QString condicao_;
    bool semCadastro_ = false;
    QString carregaCombo_;
    QString fileAvi_;
    QString codigoCartao_;
    QString url_;
    bool cartao_ = false;
    bool mostraCartao_ = false;
    quint32 backColor_ = kButtonFace;
    QString sql_;
    bool found_ = false;
    QString foundCode_;
    std::map<int, QString> tabelaModos_;  // mode number -> label
    QStringList listaModos_;
    qint16 proximoModo_ = 0;

    bool designMode_ = false;
    bool loading_ = false;
    bool searching_ = false;
    bool pressed_ = false;
};

}  // namespace brelux

Q_DECLARE_METATYPE(brelux::ConnectionPtr)
