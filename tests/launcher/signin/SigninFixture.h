#pragma once
// A launcher context with a configuration file and Brazilian regional settings in its store, so
// that the sign-in dialog opens without asking, whatever the machine's own locale.

#include "launcher/core/ConfigStore.h"
#include "platform/regional/RegionalSettings.h"
#include "tests/support/LauncherTestContext.h"
#include "tests/support/TestSupport.h"

#include <QLocale>

#include <gtest/gtest.h>

class SigninFixture : public ::testing::Test {
protected:
    SigninFixture() {
        t.ctx.strArquivoINI = t.ctx.programFolder + "/qv.ini";
        setRegional("dd/MM/yyyy", ",");
    }
    ~SigninFixture() override { QLocale::setDefault(savedDefault_); }

    // The configuration file: section "Conexao" with the given lines ("Banco=Access" ...).
    void writeIni(const QByteArray& lines) {
        testing_support::writeBytes(t.ctx.strArquivoINI, "[Conexao]\r\n" + lines);
    }
    void setRegional(const QString& shortDate, const QString& decimal) {
        platform::RegionalSettings regional(t.settings);
        regional.setValue(platform::RegionalItem::ShortDateFormat, shortDate);
        regional.setValue(platform::RegionalItem::DecimalSymbol, decimal);
        regional.setValue(platform::RegionalItem::GroupingSymbol, ".");
    }
    QString published(const QString& key) const {
        return t.settings.value("Logado", "Geral", key, "<unset>");
    }

    testing_support::LauncherTestContext t;

private:
    QLocale savedDefault_;
};
