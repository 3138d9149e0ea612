#pragma once
// The inside of ZiredBrelux: its parts, the members behind its properties, the mode list's
// members and the handlers of the key box and the mode list. Not installed: a host sees only
// ZiredBrelux.h, so members come and go here without touching the library's ABI. The tests, which
// link the library's static parts, read the state of a search here.

#include "selector/control/ZiredBrelux.h"

#include <QString>
#include <QStringList>
#include <QVariant>

#include <map>
#include <optional>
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

class ZiredBreluxPrivate {
public:
    explicit ZiredBreluxPrivate(ZiredBrelux* control);

    static ZiredBreluxPrivate* get(ZiredBrelux* control) { return control->d.get(); }
    static const ZiredBreluxPrivate* get(const ZiredBrelux* control) { return control->d.get(); }

    // A saved key with its defaults and how it is read and written.
    struct SavedProperty {
        const char* key;
        std::optional<QVariant> defaultValue;  // none: always written (Conex)
        QVariant readDefault;
        QVariant (*get)(ZiredBreluxPrivate&);
        void (*set)(ZiredBreluxPrivate&, const QVariant&);
    };
    // The saved keys in their order.
    static const std::vector<SavedProperty>& savedProperties();

    // An OLE colour as a Qt colour on this palette (system colours by their palette roles).
    static QColor colorFromOle(quint32 oleColor, const QPalette& palette);

    void buildParts();
    void announce(const QString& name);
    void applyBackColor();

    // The search, the punctuation of a document key and the mode list.
    void FormataDocto();
    void Pesquisa();
    void MontaModos();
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

    ZiredBrelux* const q;

    // The visible parts, named as the control names them (findChild finds them by these names).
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
    quint32 backColor_ = ZiredBrelux::kButtonFace;
    // The last query text built by Pesquisa or MontaModos, as it would read with the key written
    // into it. The search runs the same text with the key bound as a value instead.
    QString sql_;
    // Set when a search showed a party or captured a walk-in customer.
    bool found_ = false;
    // The owner's code left by the last lookup by document.
    QString foundCode_;
    std::map<int, QString> tabelaModos_;  // TabelaModos: mode number -> label
    QStringList listaModos_;              // ListaModos
    qint16 proximoModo_ = 0;

    bool designMode_ = false;
    bool loading_ = false;
    bool searching_ = false;
    bool pressed_ = false;
};

}  // namespace brelux
