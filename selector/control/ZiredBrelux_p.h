#pragma once
// The inside of ZiredBrelux: its parts, the members behind its properties, the mode list's
// members and the handlers of the key box and the mode list. Not installed: a host sees only
// ZiredBrelux.h, so members come and go here without touching the library's ABI. The tests, which
// link the library's static parts, read the state of a search here.

#include "selector/control/SearchQuery.h"
#include "selector/control/ZiredBrelux.h"

#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

class QComboBox;
class QKeyEvent;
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

class InstantList;
class InstantSearch;
struct InstantPage;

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
    // The search's steps from opening its query on: the count, nothing found, one party, or
    // several listed in the results window and the one picked; then MudaCodigo. When the query
    // finds nothing, `whenNone` may open another into the record set (false: it failed and said
    // so).
    void showMatches(const PartyQuery& query,
                     const std::function<bool(platform::db::Recordset&)>& whenNone = {});
    // The box of a search that failed (a failure other than nothing found).
    void showSearchFailure(const std::exception& failure);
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
    qint16 nextMode_ = 0;

    // Search as the clerk types (Instant.cpp).
    void instantTextEdited(const QString& text);
    void instantAnswered(const std::shared_ptr<InstantPage>& page);
    void instantFailed(const QString& description);
    // Up, Down, Enter and Escape while the list shows; true when the key was the list's.
    bool instantKey(const QKeyEvent& key);
    void instantPick(int entry);
    // "mais…": the search over every match of the key, as the mode's search shows its matches.
    void instantMore();
    void closeInstantList();
    void stopInstant();

    bool instantSearch_ = false;
    InstantSearch* instant_ = nullptr;
    InstantList* instantList_ = nullptr;
    // The page the list shows.
    std::shared_ptr<InstantPage> listed_;
    // A failure of the search's own connection has been shown (until a search works again).
    bool instantReported_ = false;
    // Whether the searches while typing ran through the SQLite word index, once known.
    std::optional<bool> instantWordIndex_;
    // For tests: rewrites the statements of the searches while typing (InstantSearch.h).
    std::function<PartyQuery(const PartyQuery&, quint64)> instantHook_;

    bool designMode_ = false;
    bool loading_ = false;
    bool searching_ = false;
    bool pressed_ = false;
};

}  // namespace brelux
