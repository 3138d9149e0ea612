#include "selector/windows/FrmBusca.h"

#include "common/WindowPlacement.h"
#include "platform/db/Error.h"
#include "selector/shared/SharedState_p.h"

#include <QEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QTableView>
#include <QVBoxLayout>

namespace brelux {

namespace {

// The window and its grid in twips.
constexpr int kWidth = 7815;
constexpr int kHeight = 4020;
constexpr int kGridMargin = 120;
constexpr int kHeaderHeight = 285;
constexpr int kTwipsPerWidthUnit = 15;  // column widths are pixels of a 96-dpi screen

const QColor kOddRow(255, 255, 255);
const QColor kEvenRow(224, 224, 224);

}  // namespace

const std::array<ColunaBusca, 8>& colunasBusca() {
    static const std::array<ColunaBusca, 8> colunas{{
        {"DOCTO", "Documento", 4, 113},
        {"NOME", "Nome", 2, 267},
        {"Codigo", "Código", 1, 67},
        {"endereco", "Endereço", 5, 167},
        {"Bairro", "Bairro", 6, 100},
        {"EMP_CIDADE", "Cidade", 7, 100},
        {"UF", "UF", 8, 100},
        {"apelido", "Fantasia", 3, 167},
    }};
    return colunas;
}

// ---- the model ----

ResultadoModel::ResultadoModel(const platform::db::Recordset& registros,
                               const QStringList& camposDados, QObject* parent)
    : QAbstractTableModel(parent), registros_(registros), rows_(registros.recordCount()) {
    const int count = registros.fieldCount();
    for (const QString& campo : camposDados) {
        int found = -1;
        for (int i = 0; i < count && found < 0; ++i)
            if (registros.fieldName(i).compare(campo, Qt::CaseInsensitive) == 0) found = i;
        if (found < 0)
            throw platform::db::Error(
                platform::db::errors::NoSuchField,
                QStringLiteral("O campo \"%1\" não existe no conjunto de registros.").arg(campo));
        fields_.push_back(found);
    }
}

int ResultadoModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : rows_;
}

int ResultadoModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(fields_.size());
}

QVariant ResultadoModel::data(const QModelIndex& index, int role) const {
    if (role != Qt::DisplayRole || !index.isValid()) return {};
    const platform::db::Field field = registros_.at(index.row(), fields_[index.column()]);
    return field.isNull() ? QVariant() : QVariant(field.text());
}

QVariant ResultadoModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 &&
        section < int(colunasBusca().size()))
        return QString::fromUtf8(colunasBusca()[section].caption);
    return QAbstractTableModel::headerData(section, orientation, role);
}

Qt::ItemFlags ResultadoModel::flags(const QModelIndex& index) const {
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}

// ---- the window ----

FrmBusca::FrmBusca(platform::db::Recordset& registros, const QStringList& camposDados,
                   QWidget* parent)
    : QDialog(parent), model_(registros, camposDados) {
    setWindowTitle(QStringLiteral("Pesquisa"));
    setModal(true);

    grdBusca = new QTableView(this);
    grdBusca->setObjectName(QStringLiteral("grdBusca"));
    grdBusca->setModel(&model_);
    grdBusca->setToolTip(QStringLiteral("selecione o cliente procurado"));
    grdBusca->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdBusca->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdBusca->setSelectionMode(QAbstractItemView::SingleSelection);
    grdBusca->setTabKeyNavigation(false);
    grdBusca->setWordWrap(false);
    grdBusca->verticalHeader()->setVisible(true);
    grdBusca->setAlternatingRowColors(true);
    QPalette palette = grdBusca->palette();
    palette.setColor(QPalette::Base, kOddRow);  // the first row counts as row 1, an odd one
    palette.setColor(QPalette::AlternateBase, kEvenRow);
    grdBusca->setPalette(palette);

    QHeaderView* header = grdBusca->horizontalHeader();
    header->setFixedHeight(common::twipsToPixels(*this, kHeaderHeight));
    header->setHighlightSections(false);
    for (int column = 0; column < int(colunasBusca().size()); ++column)
        header->resizeSection(column, common::twipsToPixels(*this, colunasBusca()[column].width *
                                                                       kTwipsPerWidthUnit));
    // Shown from the left in the order of each column's place.
    for (int place = 0; place < int(colunasBusca().size()); ++place)
        for (int column = 0; column < int(colunasBusca().size()); ++column)
            if (colunasBusca()[column].shownAs == place + 1)
                header->moveSection(header->visualIndex(column), place);

    // The grid fills the window inside a margin, whatever the window's size.
    auto* layout = new QVBoxLayout(this);
    const int margin = common::twipsToPixels(*this, kGridMargin);
    layout->setContentsMargins(margin, margin, margin, margin);
    layout->addWidget(grdBusca);

    const qint32 current = registros.eof() || registros.bof() ? 1 : registros.bookmark();
    grdBusca->setCurrentIndex(model_.index(current - 1, header->logicalIndex(0)));

    connect(grdBusca, &QAbstractItemView::doubleClicked, this, &FrmBusca::grdBusca_DblClick);
    grdBusca->installEventFilter(this);

    Form_Load();
}

void FrmBusca::Form_Load() {
    resize(common::twipsToPixels(*this, kWidth), common::twipsToPixels(*this, kHeight));
    common::placeWindow(*this);
}

// The window's size is its outer size, frame and title bar included; the frame is known once the
// window is shown.
void FrmBusca::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    const QSize frame = frameGeometry().size() - size();
    resize(QSize(common::twipsToPixels(*this, kWidth), common::twipsToPixels(*this, kHeight)) -
           frame);
    common::placeWindow(*this);
}

void FrmBusca::changeEvent(QEvent* event) {
    QDialog::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow()) Form_Activate();
}

void FrmBusca::Form_Activate() {
    ui().setPointer(platform::MousePointer::Default);
}

bool FrmBusca::eventFilter(QObject* watched, QEvent* event) {
    if (watched == grdBusca && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            grdBusca_KeyDown(13);
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void FrmBusca::grdBusca_DblClick() {
    close();
}

void FrmBusca::grdBusca_KeyDown(int keyCode) {
    if (keyCode == 13) close();
}

void FrmBusca::done(int result) {
    Form_Unload();
    QDialog::done(result);
}

void FrmBusca::Form_Unload() {
    ui().setPointer(platform::MousePointer::Default);
    const int row = grdBusca->currentIndex().isValid() ? grdBusca->currentIndex().row() : 0;
    shared().MarcadorEscolhido = ResultadoModel::bookmark(row);
}

void mostraBusca(platform::db::Recordset& registros, const QStringList& camposDados,
                 QWidget* parent) {
    FrmBusca janela(registros, camposDados, parent);
    janela.exec();
}

}  // namespace brelux
