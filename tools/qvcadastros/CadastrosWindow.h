#pragma once
// The registrations module's "Clientes/Fornecedores" window: the party selector over the company
// database and, beside it, what the program reads from it (Nome, Docto, the walk-in customer's
// Aux_ values) and its events as they arrive.

#include "selector/control/ZiredBrelux.h"

#include <QWidget>

class QFormLayout;
class QLabel;
class QLineEdit;
class QListWidget;

class CadastrosWindow : public QWidget {
    Q_OBJECT
public:
    CadastrosWindow(brelux::ConnectionPtr connection, const QString& userName,
                    QWidget* parent = nullptr);

    brelux::ZiredBrelux* selector() const { return selector_; }

private:
    void refreshPanel();
    void logEvent(const QString& text);

    brelux::ZiredBrelux* selector_ = nullptr;
    QLineEdit* document_ = nullptr;
    QFormLayout* panel_ = nullptr;
    QListWidget* events_ = nullptr;
};
