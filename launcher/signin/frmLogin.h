#pragma once
// The sign-in dialog: checks a user name and password against the company's user table and
// publishes the signed-in user in the per-user settings store, where the suite's module programs
// read it. The caller sets blnLogado false, opens the dialog modally and reads blnLogado after.
//
// Loading the dialog also checks the workstation's regional settings; a user who refuses to have
// them changed cannot sign in: the dialog closes itself and exec() returns at once.

#include "launcher/core/AppContext.h"

#include "platform/db/Recordset.h"

#include <QDialog>

#include <memory>
#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;

namespace platform {
class ClipPlayer;
}

namespace qv {

class frmLogin : public QDialog {
    Q_OBJECT
public:
    explicit frmLogin(AppContext& ctx, QWidget* parent = nullptr);
    ~frmLogin() override;

    // True when loading closed the dialog (the regional settings were not accepted).
    bool closedAtLoad() const { return closedAtLoad_; }

    int exec() override;
    void setVisible(bool visible) override;

    // Controls.
    QLabel* lblUsuario;
    QLineEdit* TDBUserName;
    QLabel* lblPassword;
    QLineEdit* TDBPassword;
    QLabel* lblDsn;
    QLineEdit* TDBDsn;
    platform::ClipPlayer* AnimLogin;
    QPushButton* cmdOk_login;
    QPushButton* cmdCanc_login;

    // Handlers.
    void cmdOk_login_Click();
    void cmdCanc_login_Click();

    // The SQL text of the user lookup, with two placeholders: the typed name, then
    // candidatePattern() of it.
    static QString userLookupSql();
    // The LIKE pattern ("!" escapes) that an upper-cased name fits when it can equal the typed
    // name without regard to letter case.
    static QString candidatePattern(const QString& name);
    // The row of the user whose name is the typed one without regard to letter case; a name of the
    // exact case wins. Nothing when no row has such a name.
    static std::optional<qint32> chooseUser(platform::db::Recordset& users, const QString& name);

protected:
    void changeEvent(QEvent* event) override;

private:
    void Form_Load();
    void Form_Activate();
    void layOut();
    void place(QWidget* control, int left, int top, int width, int height);
    void closeConnection();
    // The general failure of OK: one box, then back to waiting for input.
    void failed(const QString& description);

    AppContext& ctx_;
    bool closedAtLoad_ = false;
    int leftShift_ = 0;  // pixels the designed layout moves right to stay in the middle
    std::unique_ptr<platform::db::Recordset> userLookup_;  // the user lookup
    QString storedPassword_;                               // the user's stored password
    QString connectionNote_;  // what a failure adds when a connection value may have been cut
};

}  // namespace qv
