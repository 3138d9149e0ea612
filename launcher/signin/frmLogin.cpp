#include "launcher/signin/frmLogin.h"

#include "common/WindowPlacement.h"
#include "launcher/core/ConfigStore.h"
#include "launcher/core/Keys.h"
#include "launcher/core/Published.h"
#include "launcher/core/Text.h"
#include "launcher/signin/AbreTabela.h"
#include "launcher/signin/Conexao.h"
#include "launcher/signin/Regional.h"
#include "platform/animation/ClipPlayer.h"
#include "platform/regional/RegionalSettings.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QStyle>

#include <algorithm>
#include <cmath>

namespace qv {

namespace {

// The dialog's layout in twips.
constexpr int kWidth = 5400;
constexpr int kHeight = 2760;
constexpr int kLabelLeft = 240, kLabelWidth = 1080, kLabelHeight = 300;
constexpr int kFieldLeft = 1380, kFieldWidth = 2700, kFieldHeight = 345;
constexpr int kUserTop = 270, kPasswordTop = 750, kServerTop = 1230;
constexpr int kLabelDrop = 30;  // a label sits this much lower than its field
constexpr int kClipLeft = 4320, kClipTop = 270, kClipSize = 840;
constexpr int kButtonTop = 1920, kButtonWidth = 1260, kButtonHeight = 420;
constexpr int kOkLeft = 1380, kCancelLeft = 2820;

}  // namespace

frmLogin::frmLogin(qv::AppContext& ctx, QWidget* parent) : QDialog(parent), ctx_(ctx) {
    setWindowTitle(QStringLiteral("Sistema de Tessaly"));
    setModal(true);

    lblUsuario = new QLabel(QStringLiteral("Usuário:"), this);
    TDBUserName = new QLineEdit(this);
    lblPassword = new QLabel(QStringLiteral("Senha:"), this);
    TDBPassword = new QLineEdit(this);
    TDBPassword->setEchoMode(QLineEdit::Password);
    // Every typed character shows as "*", at once.
    TDBPassword->setStyleSheet(QStringLiteral(
        "QLineEdit { lineedit-password-character: 42; lineedit-password-mask-delay: 0; }"));
    lblDsn = new QLabel(QStringLiteral("Servidor:"), this);
    TDBDsn = new QLineEdit(this);
    AnimLogin = new platform::ClipPlayer(this);
    cmdOk_login = new QPushButton(QStringLiteral("OK"), this);
    cmdOk_login->setDefault(true);
    cmdCanc_login = new QPushButton(QStringLiteral("Cancela"), this);

    TDBUserName->setObjectName(QStringLiteral("TDBUserName"));
    TDBPassword->setObjectName(QStringLiteral("TDBPassword"));
    TDBDsn->setObjectName(QStringLiteral("TDBDsn"));
    cmdOk_login->setObjectName(QStringLiteral("cmdOk_login"));
    cmdCanc_login->setObjectName(QStringLiteral("cmdCanc_login"));

    setTabOrder(TDBUserName, TDBPassword);
    setTabOrder(TDBPassword, TDBDsn);
    setTabOrder(TDBDsn, cmdOk_login);
    setTabOrder(cmdOk_login, cmdCanc_login);

    connect(cmdOk_login, &QPushButton::clicked, this, &frmLogin::cmdOk_login_Click);
    connect(cmdCanc_login, &QPushButton::clicked, this, &frmLogin::cmdCanc_login_Click);

    Form_Load();
}

frmLogin::~frmLogin() = default;

void frmLogin::place(QWidget* control, int left, int top, int width, int height) {
    common::placeTwips(*control, *this, left, top, width, height, leftShift_);
}

// The designed size, wider when the caption needs more: a window manager cuts a caption that does
// not fit its title bar. It needs its text in the bold face most title bars use, beside the
// window's icon and up to three buttons, each about as wide as the title bar is high (the room is
// never more than the screen's). The controls stay together in the middle.
void frmLogin::layOut() {
    QFont bold = font();
    bold.setBold(true);
    const int titleBar = style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, this);
    const int caption =
        int(std::ceil(QFontMetricsF(bold).horizontalAdvance(windowTitle()))) + 4 * titleBar;
    const int designed = common::twipsToPixels(*this, kWidth);
    int width = std::max(designed, caption);
    if (const QScreen* shown = screen())
        width = std::min(width, shown->availableGeometry().width());
    width = std::max(width, designed);
    leftShift_ = (width - designed) / 2;
    setFixedSize(width, common::twipsToPixels(*this, kHeight));

    place(lblUsuario, kLabelLeft, kUserTop + kLabelDrop, kLabelWidth, kLabelHeight);
    place(TDBUserName, kFieldLeft, kUserTop, kFieldWidth, kFieldHeight);
    place(lblPassword, kLabelLeft, kPasswordTop + kLabelDrop, kLabelWidth, kLabelHeight);
    place(TDBPassword, kFieldLeft, kPasswordTop, kFieldWidth, kFieldHeight);
    place(lblDsn, kLabelLeft, kServerTop + kLabelDrop, kLabelWidth, kLabelHeight);
    place(TDBDsn, kFieldLeft, kServerTop, kFieldWidth, kFieldHeight);
    place(AnimLogin, kClipLeft, kClipTop, kClipSize, kClipSize);
    place(cmdOk_login, kOkLeft, kButtonTop, kButtonWidth, kButtonHeight);
    place(cmdCanc_login, kCancelLeft, kButtonTop, kButtonWidth, kButtonHeight);
}

void frmLogin::Form_Load() {
    const QString banco = qv::LeINI(ctx_, qv::config::Conexao, qv::config::Banco);

    // 1. Caption: kind of database and version.
    setWindowTitle(windowTitle() + QStringLiteral(" - [") + banco + QStringLiteral("] - Versão ") +
                   QString::number(ctx_.version.majorVersion()) + QChar('.') +
                   QString::number(ctx_.version.minorVersion()) + QChar('.') +
                   QString::number(ctx_.version.microVersion()));
    layOut();

    // 2. Centred across, raised above the middle.
    common::placeWindow(*this);

    // 3. The server last confirmed.
    TDBDsn->setText(qv::LeINI(ctx_, qv::config::Conexao, qv::config::Nome));

    // 4. A database file has no server: the field goes and the other two spread out.
    if (banco == qv::banco::Access) {
        lblDsn->setVisible(false);
        TDBDsn->setVisible(false);
        TDBDsn->setFocusPolicy(Qt::NoFocus);
        place(lblUsuario, kLabelLeft, kUserTop + kLabelDrop + 100, kLabelWidth, kLabelHeight);
        place(TDBUserName, kFieldLeft, kUserTop + 100, kFieldWidth, kFieldHeight);
        place(lblPassword, kLabelLeft, kPasswordTop + kLabelDrop + 200, kLabelWidth, kLabelHeight);
        place(TDBPassword, kFieldLeft, kPasswordTop + 200, kFieldWidth, kFieldHeight);
    } else {
        lblDsn->setVisible(true);
        TDBDsn->setVisible(true);
        TDBDsn->setFocusPolicy(Qt::StrongFocus);
    }

    // 5. The clip beside the launcher, or in the folder above for another program.
    const QString program = ctx_.programName.toUpper();
    const QString clip = (program == QLatin1String("VARUDAZ") || program == QLatin1String("QV-K7"))
                             ? ctx_.programFolder + QStringLiteral("/findcomp.avi")
                             : ctx_.programFolder + QStringLiteral("/../findcomp.avi");
    AnimLogin->open(clip);
    AnimLogin->setAutoPlay(true);
    AnimLogin->setVisible(false);

    // 6. Regional settings; refusing them closes the dialog.
    platform::RegionalSettings regional(ctx_.settings);
    if (!qv::checkRegionalSettings(ctx_, regional)) {
        closedAtLoad_ = true;
        done(QDialog::Rejected);
    }
}

int frmLogin::exec() {
    if (closedAtLoad_) return QDialog::Rejected;
    return QDialog::exec();
}

void frmLogin::setVisible(bool visible) {
    if (visible && closedAtLoad_) return;
    QDialog::setVisible(visible);
}

void frmLogin::changeEvent(QEvent* event) {
    QDialog::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow()) Form_Activate();
}

void frmLogin::Form_Activate() {
    TDBUserName->setFocus();
    ctx_.ui.setPointer(platform::MousePointer::Default);
}

// The user lookup. The typed name is bound as parameters, never put in the text. The database
// narrows the table to the candidates: the row of that exact name, and the rows whose name,
// upper-cased by the database, fits a pattern made of the typed name's ASCII letters upper-cased,
// its other non-wildcard ASCII characters as they are, and every other character a one-character
// wildcard (databases upper-case non-ASCII letters differently, SQLite not at all). The letter case
// is then compared here, the same on every database and under every collation (chooseUser).
QString frmLogin::userLookupSql() {
    return QStringLiteral("select * from ") + qv::BDTabela(QStringLiteral("usuario_system")) +
           QStringLiteral(" where login_id = ? or upper(login_id) like ? escape '!'");
}

QString frmLogin::candidatePattern(const QString& name) {
    QString pattern;
    pattern.reserve(name.size());
    for (const char32_t c : QStringView(name).toUcs4()) {
        if (c >= 0x80) {
            pattern += QChar('_');
            continue;
        }
        // "[" opens a character class in some databases' LIKE.
        if (c == '!' || c == '%' || c == '_' || c == '[') pattern += QChar('!');
        pattern += QChar(c >= 'a' && c <= 'z' ? c - ('a' - 'A') : c);
    }
    return pattern;
}

std::optional<qint32> frmLogin::chooseUser(platform::db::Recordset& users, const QString& name) {
    std::optional<qint32> chosen;
    if (users.eof()) return chosen;  // no candidate (an empty set cannot move)
    QString chosenName;
    for (users.moveFirst(); !users.eof(); users.moveNext()) {
        const platform::db::Field login = users.field(QStringLiteral("login_id"));
        if (login.isNull()) continue;
        const QString stored = login.text();
        if (stored == name) return users.bookmark();
        if (QString::compare(stored, name, Qt::CaseInsensitive) != 0) continue;
        // Of the names that differ from the typed one in letter case alone, the first in code
        // point order, whatever order the database returned them in.
        if (!chosen || stored < chosenName) {
            chosen = users.bookmark();
            chosenName = stored;
        }
    }
    return chosen;
}

void frmLogin::cmdOk_login_Click() {
    connectionNote_.clear();
    try {
        // 1-2. A name is needed.
        AnimLogin->setVisible(true);
        if (qv::trimBlanks(TDBUserName->text()).isEmpty()) {
            ctx_.ui.message(QStringLiteral("O nome do usuário não pode estar em branco!"),
                            platform::BoxIcon::Exclamation, platform::BoxButtons::Ok,
                            QStringLiteral("Login"));
            AnimLogin->setVisible(false);
            TDBUserName->setFocus();
            return;
        }

        // 3-4. Connect.
        QString server = TDBDsn->text();
        connectionNote_ = qv::MontaConexao(ctx_, TDBUserName->text(), TDBPassword->text(), server);
        TDBDsn->setText(server);
        qv::AbreConexao(ctx_);

        // 5-6. Look the user up.
        ctx_.strSql = userLookupSql();
        if (!userLookup_) userLookup_ = std::make_unique<platform::db::Recordset>();
        const QString userName = TDBUserName->text();
        if (!qv::abretabela(ctx_, *userLookup_, ctx_.strSql, *ctx_.cnConexao, 1,
                            {userName, candidatePattern(userName)}))
            return;

        // 7. Unknown user.
        const std::optional<qint32> row = chooseUser(*userLookup_, userName);
        if (!row) {
            ctx_.ui.message(QStringLiteral("Usuário não cadastrado no sistema."),
                            platform::BoxIcon::Exclamation, platform::BoxButtons::Ok,
                            QStringLiteral("Login"));
            closeConnection();
            AnimLogin->setVisible(false);
            return;
        }

        // 8-9. The password, compared exactly.
        userLookup_->setBookmark(*row);
        storedPassword_ = userLookup_->field(QStringLiteral("senha")).text();
        if (storedPassword_ != TDBPassword->text()) {
            ctx_.ui.setPointer(platform::MousePointer::Default);
            ctx_.ui.message(
                QStringLiteral("Senha Incorreta. Tente novamente.") + QChar('\n') + QChar('\r'),
                platform::BoxIcon::Exclamation, platform::BoxButtons::Ok,
                QStringLiteral("Entrada Sistema"));
            closeConnection();
            return;
        }

        // 10. Anything but 0 (or false) is a supervisor, a null included.
        const platform::db::Field supervisorField =
            userLookup_->field(QStringLiteral("supervisor"));
        const bool supervisor = supervisorField.isNull() || supervisorField.number() != 0;

        // 11. Keep a new server name, if the user wants it.
        const QString currentServer = TDBDsn->text();
        if (qv::LeINI(ctx_, qv::config::Conexao, qv::config::Nome) != currentServer &&
            !currentServer.isEmpty()) {
            if (ctx_.ui.message(QStringLiteral("Deseja alterar o nome do servidor?"),
                                platform::BoxIcon::Question, platform::BoxButtons::YesNo,
                                QStringLiteral("Parâmetros"),
                                platform::BoxAnswer::Yes) == platform::BoxAnswer::Yes)
                qv::GravaINI(ctx_, qv::config::Conexao, qv::config::Nome, currentServer);
        }

        // 12-13. Publish the user for the module programs.
        userLookup_->close();
        if (!qv::publishSignIn(ctx_, userName, storedPassword_, currentServer, supervisor)) {
            failed(QStringLiteral("Não foi possível gravar o usuário em ") +
                   ctx_.settings.filePath(qv::published::Application) + QChar('.'));
            return;
        }

        // 14-16.
        ctx_.blnLogado = true;
        ctx_.ui.setPointer(platform::MousePointer::Default);
        accept();
    } catch (const platform::db::Error& e) {
        // A connection value that filled the read width may have been cut: the description says
        // so.
        failed(connectionNote_.isEmpty() ? e.description()
                                         : e.description() + QChar(' ') + connectionNote_);
    } catch (const qv::ValueTooLong&) {
        failed(
            QStringLiteral("O nome do servidor tem mais de %1 caracteres.").arg(qv::kValueWidth));
    } catch (const std::exception& e) {
        failed(QString::fromLocal8Bit(e.what()));
    }
}

void frmLogin::closeConnection() {
    if (ctx_.cnConexao && ctx_.cnConexao->state() != platform::db::State::Closed)
        ctx_.cnConexao->close();
}

void frmLogin::failed(const QString& description) {
    const QChar cr('\r');
    ctx_.ui.message(
        QStringLiteral("Parâmetros inválidos, tente novamente.") + cr + cr + description + cr,
        platform::BoxIcon::Information, platform::BoxButtons::Ok,
        QStringLiteral("Login Banco Dados"));
    ctx_.ui.setPointer(platform::MousePointer::Default);
    AnimLogin->setVisible(false);
    TDBUserName->setFocus();
}

void frmLogin::cmdCanc_login_Click() {
    reject();
}

}  // namespace qv
