#pragma once
// A fresh launcher context for one test: a suite root in a temporary folder with the launcher's
// folder "QV" in it, a scripted UI, a settings store of its own, a fixed clock and a process
// starter that records instead of starting.

#include "launcher/core/AppContext.h"
#include "tests/support/ui/ScriptedUiService.h"

#include <QDir>
#include <QTemporaryDir>

#include <utility>
#include <vector>

namespace testing_support {

class RecordingStarter final : public platform::ProcessStarter {
public:
    bool start(const QString& program) override {
        started.push_back(program);
        return result;
    }
    std::vector<QString> started;
    bool result = true;
};

struct LauncherTestContext {
    LauncherTestContext() { QDir().mkpath(ctx.programFolder); }

    // Brazilian regional settings in the store, which the sign-in accepts without a question.
    void useBrazilianFormats() {
        const std::pair<const char*, const char*> formats[] = {{"ShortDateFormat", "dd/MM/yyyy"},
                                                               {"DecimalSymbol", ","},
                                                               {"GroupingSymbol", "."},
                                                               {"MonetaryDecimalSymbol", ","},
                                                               {"MonetaryGroupingSymbol", "."}};
        for (const auto& [key, value] : formats)
            settings.setValue(QStringLiteral("Regional"), QStringLiteral("Formats"),
                              QString::fromLatin1(key), QString::fromLatin1(value));
    }

    QTemporaryDir dir;
    QString suiteRoot = dir.path() + QStringLiteral("/suite");
    platform::ScriptedUiService ui{QStringLiteral("QV-K7")};
    platform::SettingsStore settings{dir.path() + QStringLiteral("/settings")};
    platform::FixedClock clock{QDateTime(QDate(2024, 12, 25), QTime(14, 3, 7))};
    RecordingStarter starter;
    qv::AppContext ctx{ui,
                       settings,
                       clock,
                       starter,
                       suiteRoot + QStringLiteral("/QV"),
                       QStringLiteral("QV-K7"),
                       QVersionNumber(1, 0, 1)};
};

}  // namespace testing_support
