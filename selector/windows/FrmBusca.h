#pragma once
// The results window "Pesquisa": a read-only grid over the search's record set of matches; the row
// current when it closes (double click, Enter or its close command) is the pick, left as a bookmark
// in the shared MarcadorEscolhido.
//
// The window remembers, per user, where it was, its size and, once the user has set them, its
// columns' widths (ResultsLayout.h). With nothing remembered it opens as wide as its columns need
// to show the matches whole, as far as the screen allows; the designed size is its least.

#include "platform/db/Recordset.h"
#include "selector/windows/ResultsLayout.h"

#include <QAbstractTableModel>
#include <QDialog>
#include <QStringList>

#include <array>
#include <vector>

class QTableView;

namespace brelux {

// One column of the results grid, by index (the order of the data fields): its key, caption,
// position from the left on screen (from 1) and width (in units of 15 twips).
struct ResultsColumn {
    const char* key;
    const char* caption;
    int shownAs;
    int width;
};
const std::array<ResultsColumn, 8>& resultsColumns();

// The rows of a record set as a read-only table: column c shows the record-set field named by the
// c-th data field (found without regard to letter case). Cells are read from the record set when
// the view asks for them; nothing is copied, so any number of rows opens at once. The record set
// must stay open and unchanged while the model lives.
class ResultsModel : public QAbstractTableModel {
    Q_OBJECT
public:
    // A data field that names no column of the record set raises platform::db::Error
    // (-2146825023).
    ResultsModel(const platform::db::Recordset& registros, const QStringList& dataFields,
                 QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    // The record-set bookmark of a row of the model.
    static qint32 bookmark(int row) { return row + 1; }

private:
    const platform::db::Recordset& registros_;
    qint32 rows_;
    std::vector<int> fields_;  // record-set field of each column
};

class FrmBusca : public QDialog {
    Q_OBJECT
public:
    // The grid shows the record set with its current row current (the first when it has none).
    FrmBusca(platform::db::Recordset& registros, const QStringList& dataFields,
             QWidget* parent = nullptr);

    QTableView* grdBusca;

    // Handlers.
    void grdBusca_DblClick();
    void grdBusca_KeyDown(int keyCode);

    // Closing, whatever started it, stores the pick.
    void done(int result) override;

protected:
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Form_Load();
    void Form_Activate();
    void Form_Unload();

    // Column widths from the left.
    std::vector<int> shownWidths() const;
    void setShownWidths(const std::vector<int>& widths);
    // The inner width the window needs besides its columns: margins, frames, row numbers and the
    // vertical scroll bar when the rows overflow the given inner height.
    int widthBesideColumns(int innerHeight) const;
    void restoreRemembered(const QSize& frame, const QSize& least);
    void openToFit(const QSize& frame, const QSize& least);
    void remember();

    ResultsModel model_;
    ResultsLayout remembered_;
    std::vector<int> leastWidths_;    // the design's, from the left
    std::vector<int> naturalWidths_;  // what the matches need, from the left
    bool settingWidths_ = false;
    bool widthsSetByUser_ = false;
};

// Shows the window modally over the record set (at least one row; the first current) with the
// data fields of the grid's columns 1 to 8 (index order: Documento, Nome, Código, Endereço, Bairro,
// Cidade, UF, Fantasia), and returns when it has closed, with MarcadorEscolhido set. The record set
// is read in place, never copied. A data field that names no column of the record set raises
// platform::db::Error (-2146825023) before anything is shown.
void showResults(platform::db::Recordset& registros, const QStringList& dataFields,
                 QWidget* parent);

}  // namespace brelux
