#include "selector/windows/FrmBusca.h"

#include "common/WindowPlacement.h"
#include "platform/db/Error.h"
#include "platform/widgets/MaskedField.h"
#include "selector/shared/SharedState_p.h"
#include "selector/validation/Validation.h"

#include <QEvent>
#include <QGuiApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QScreen>
#include <QScrollBar>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>
#include <numeric>

namespace brelux {

namespace {

// The window and its grid in twips.
constexpr int kWidth = 7815;
constexpr int kHeight = 4020;
constexpr int kGridMargin = 120;
constexpr int kHeaderHeight = 285;
constexpr int kTwipsPerWidthUnit = 15;  // column widths are pixels of a 96-dpi screen

// How many matches, from the first, the columns' widths are measured on: enough to cover what the
// window shows, few enough that a search of any size opens at once.
constexpr int kMeasuredRows = 200;

const QColor kOddRow(255, 255, 255);
const QColor kEvenRow(224, 224, 224);

}  // namespace

const std::array<ResultsColumn, 8>& resultsColumns() {
    static const std::array<ResultsColumn, 8> colunas{{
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

ResultsModel::ResultsModel(const platform::db::Recordset& registros, const QStringList& dataFields,
                           QObject* parent)
    : QAbstractTableModel(parent), registros_(registros), rows_(registros.recordCount()) {
    const int count = registros.fieldCount();
    for (const QString& campo : dataFields) {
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

int ResultsModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : rows_;
}

int ResultsModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(fields_.size());
}

QVariant ResultsModel::data(const QModelIndex& index, int role) const {
    if (role != Qt::DisplayRole || !index.isValid()) return {};
    const platform::db::Field field = registros_.at(index.row(), fields_[index.column()]);
    return field.isNull() ? QVariant() : QVariant(field.text());
}

QVariant ResultsModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 &&
        section < int(resultsColumns().size()))
        return QString::fromUtf8(resultsColumns()[section].caption);
    return QAbstractTableModel::headerData(section, orientation, role);
}

Qt::ItemFlags ResultsModel::flags(const QModelIndex& index) const {
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}

// ---- the window ----

FrmBusca::FrmBusca(platform::db::Recordset& registros, const QStringList& dataFields,
                   QWidget* parent)
    : QDialog(parent), model_(registros, dataFields) {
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
    // Shown from the left in the order of each column's place.
    const int columns = int(resultsColumns().size());
    for (int place = 0; place < columns; ++place)
        for (int column = 0; column < columns; ++column)
            if (resultsColumns()[column].shownAs == place + 1)
                header->moveSection(header->visualIndex(column), place);

    // Each column at least as wide as designed, the document column also as wide as the widest
    // document of either kind needs, so that no number is ever cut; and as wide as its caption and
    // the widest of the first matches need, where there is room.
    header->setResizeContentsPrecision(kMeasuredRows);
    grdBusca->verticalHeader()->setResizeContentsPrecision(kMeasuredRows);
    const QAbstractItemView& view = *grdBusca;
    // A cell draws its text inside a focus margin and a pixel on each side, beside a grid line.
    const int cellMargins =
        2 * (grdBusca->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, grdBusca) + 1) +
        1;
    const int documentText = QFontMetrics(grdBusca->font())
                                 .horizontalAdvance(platform::MaskedField::widestText(
                                     kCnpjMask, kCnpjLetters, grdBusca->font()));
    for (int place = 0; place < columns; ++place) {
        const int column = header->logicalIndex(place);
        int least =
            common::twipsToPixels(*this, resultsColumns()[column].width * kTwipsPerWidthUnit);
        if (column == 0) least = std::max(least, documentText + cellMargins);
        const int natural =
            std::max(view.sizeHintForColumn(column), header->sectionSizeHint(column));
        leastWidths_.push_back(least);
        naturalWidths_.push_back(std::max(least, natural));
    }
    remembered_ = readResultsLayout(platform::SettingsStore(), columns);
    setShownWidths(remembered_.columnWidths.empty() ? naturalWidths_ : remembered_.columnWidths);
    connect(header, &QHeaderView::sectionResized, this, [this] {
        if (!settingWidths_) widthsSetByUser_ = true;
    });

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

std::vector<int> FrmBusca::shownWidths() const {
    const QHeaderView* header = grdBusca->horizontalHeader();
    std::vector<int> widths;
    for (int place = 0; place < header->count(); ++place)
        widths.push_back(header->sectionSize(header->logicalIndex(place)));
    return widths;
}

void FrmBusca::setShownWidths(const std::vector<int>& widths) {
    QHeaderView* header = grdBusca->horizontalHeader();
    settingWidths_ = true;
    for (int place = 0; place < int(widths.size()) && place < header->count(); ++place)
        header->resizeSection(header->logicalIndex(place), widths[place]);
    settingWidths_ = false;
}

int FrmBusca::widthBesideColumns(int innerHeight) const {
    const QMargins margins = layout()->contentsMargins();
    const int frames = 2 * grdBusca->frameWidth();
    const int rowsHeight = innerHeight - margins.top() - margins.bottom() - frames -
                           grdBusca->horizontalHeader()->height();
    const bool overflow =
        qint64(model_.rowCount()) * grdBusca->verticalHeader()->defaultSectionSize() > rowsHeight;
    return margins.left() + margins.right() + frames +
           grdBusca->verticalHeader()->sizeHint().width() +
           (overflow ? grdBusca->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr,
                                                      grdBusca->verticalScrollBar())
                     : 0);
}

// The window's size is its outer size, frame and title bar included; the frame is known once the
// window is shown. The designed size is the least the window takes.
void FrmBusca::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    const QSize frame = frameGeometry().size() - size();
    const QSize least =
        QSize(common::twipsToPixels(*this, kWidth), common::twipsToPixels(*this, kHeight)) - frame;
    setMinimumSize(least);
    if (remembered_.geometry)
        restoreRemembered(frame, least);
    else
        openToFit(frame, least);
}

// Where the user left it and as large, inside the screen that shows that place (or the window's
// own screen when none does), never below the least size; the columns as the user left them, or
// fitted to the width.
void FrmBusca::restoreRemembered(const QSize& frame, const QSize& least) {
    const QRect& place = *remembered_.geometry;
    const QScreen* screen = QGuiApplication::screenAt(place.topLeft() + QPoint(1, 1));
    if (!screen) screen = this->screen();
    const QRect area = screen->availableGeometry();
    const QSize size = place.size().boundedTo(area.size() - frame).expandedTo(least);
    resize(size);
    const QSize outer = size + frame;
    move(
        std::clamp(place.x(), area.left(), std::max(area.left(), area.right() + 1 - outer.width())),
        std::clamp(place.y(), area.top(),
                   std::max(area.top(), area.bottom() + 1 - outer.height())));
    if (remembered_.columnWidths.empty())
        setShownWidths(fitColumns(leastWidths_, naturalWidths_,
                                  size.width() - widthBesideColumns(size.height())));
}

// Wide enough for every column to show its values whole, as far as the screen allows, and placed
// as the suite's windows are.
void FrmBusca::openToFit(const QSize& frame, const QSize& least) {
    const int room = screen()->availableGeometry().width() - frame.width();
    const int beside = widthBesideColumns(least.height());
    const std::vector<int> widths = fitColumns(leastWidths_, naturalWidths_, room - beside);
    setShownWidths(widths);
    const int columns = std::accumulate(widths.begin(), widths.end(), 0);
    resize(std::clamp(beside + columns, least.width(), std::max(least.width(), room)),
           least.height());
    common::placeWindow(*this);
}

// Where the window is and how large, and the columns' widths once the user has set them.
void FrmBusca::remember() {
    ResultsLayout now;
    now.geometry = QRect(pos(), size());
    if (widthsSetByUser_ || !remembered_.columnWidths.empty()) now.columnWidths = shownWidths();
    platform::SettingsStore store;
    writeResultsLayout(store, now);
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
    if (isVisible()) remember();
    QDialog::done(result);
}

void FrmBusca::Form_Unload() {
    ui().setPointer(platform::MousePointer::Default);
    const int row = grdBusca->currentIndex().isValid() ? grdBusca->currentIndex().row() : 0;
    shared().MarcadorEscolhido = ResultsModel::bookmark(row);
}

void showResults(platform::db::Recordset& registros, const QStringList& dataFields,
                 QWidget* parent) {
    FrmBusca window(registros, dataFields, parent);
    window.exec();
}

}  // namespace brelux
