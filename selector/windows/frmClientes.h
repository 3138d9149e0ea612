#pragma once
// The quick registration window "Cadastro de Clientes" for a walk-in customer: filled from the
// shared DadosAux every time it is opened, stored back into it on OK, nothing stored when closed
// otherwise. Nothing is written to the database.

#include <QDialog>

#include <array>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace platform {
class MaskedField;
}

namespace brelux {

class frmClientes : public QDialog {
    Q_OBJECT
public:
    explicit frmClientes(QWidget* parent = nullptr);

    // Controls, in tab order.
    QLineEdit* tdbNome;
    QGroupBox* fraDocto;
    std::array<QRadioButton*, 2> optDocto;  // 0 "Física" (CPF), 1 "Jurídica" (CNPJ)
    platform::MaskedField* tdbNumDocto;
    QLineEdit* tdbIERG;
    QLineEdit* tdbEnder;
    QLineEdit* tdbBairro;
    platform::MaskedField* TdbCEP;
    QLineEdit* tdbCidade;
    QComboBox* cmbUF;
    QLineEdit* tdbFone;
    QPushButton* cmdOK;
    std::array<QLabel*, 9> Label1;

    // Handlers.
    void optDocto_Click(int index);
    // The check run before the focus leaves the document field; false keeps the focus there.
    bool tdbNumDocto_Validate();
    void cmdOK_Click();

    // Closing, whatever started it, puts the default pointer back.
    void done(int result) override;

protected:
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Form_Activate();
    void layOut();
    void setDocumentMask(bool cnpj);

    bool activatedSinceShown_ = false;
};

// Shows the window modally and returns when it has closed.
void showRegistration(QWidget* parent);

}  // namespace brelux
