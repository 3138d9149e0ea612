#pragma once
// The launcher's main window: two button bars from which the user starts the suite's modules and
// the launcher's dialogs, the financial panel with the four financial modules, and the version.

#include "launcher/core/AppContext.h"
#include "launcher/modules/DialogOpeners.h"
#include "launcher/modules/Modules.h"
#include "platform/buttonbar/ButtonBar.h"
#include "platform/widgets/IconTheme.h"

#include <QMainWindow>

#include <array>

class QLabel;

namespace platform {
class ClickableLabel;
}  // namespace platform

namespace qv {

class frmMain2 : public QMainWindow {
    Q_OBJECT
public:
    frmMain2(AppContext& ctx, DialogOpeners openers, QWidget* parent = nullptr);
    ~frmMain2() override;

    // The load. `soleInstance` false means that another instance of the launcher runs: the stop
    // box is shown, the window closes without its unload and false is returned; nothing is
    // written. Otherwise chooses the configuration file, shows the version, hides the financial
    // panel and trims the bars to the installed modules. The launcher is marked as running right
    // after the window's first paint, and before any item or picture click is handled.
    bool Form_Load(bool soleInstance);

    // Shows or hides the four labels and pictures of the financial panel.
    void MostraFinanceiro(bool visible);

    // The workstation's name found by the load.
    const QString& computerName() const { return computerName_; }

    // ---- controls ----
    std::array<platform::ButtonBar*, 2> jbbBotoes{};
    std::array<platform::ClickableLabel*, kFinancialElements> imgFinanc{};
    std::array<platform::ClickableLabel*, kFinancialElements> lblFinanc{};
    std::array<QLabel*, 1> lblAbout{};

protected:
    bool event(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    // ---- handlers ----
    void jbbBotoes_ItemClick(int index, const QString& caption);
    void imgFinanc_Click(int index);
    void lblFinanc_Click(int index);
    void lblFinanc_MouseDown(int index);
    void lblFinanc_MouseUp(int index);
    void Form_Unload();

    void markRunningOnce();
    void Login();
    void financialClick(int index);
    void buildBars();
    void buildFinancialPanel(QWidget* panel);

    AppContext& ctx_;
    DialogOpeners openers_;
    platform::IconTheme icons_;
    QString computerName_;
    bool picturesLoaded_ = false;  // the financial pictures are made when first shown
    bool loaded_ = false;          // the load ran past the instance check
    bool runningMarked_ = false;   // "tprincipal" = "True" has been written
    bool unloaded_ = false;        // the unload has run
};

}  // namespace qv
