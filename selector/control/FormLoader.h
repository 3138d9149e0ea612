#pragma once
// Loads a form designed in Qt Designer (a .ui file) at run time, creating its selector controls
// itself: a host program needs no designer plugin at run time, and each control takes its saved
// properties as a loaded control does (no lookup, no event, no shared copy, no mode list). Other
// widgets are created as QUiLoader creates them.

#include "selector/shared/BreluxExport.h"

#include <QList>
#include <QPointer>
#include <QUiLoader>

namespace brelux {

class ZiredBrelux;

class BRELUX_EXPORT FormLoader : public QUiLoader {
    Q_OBJECT
public:
    using QUiLoader::QUiLoader;

    // The form, or nullptr (errorString() says why). Use this instead of QUiLoader::load().
    QWidget* loadForm(QIODevice* device, QWidget* parentWidget = nullptr);

    QWidget* createWidget(const QString& className, QWidget* parent = nullptr,
                          const QString& name = QString()) override;

private:
    QList<QPointer<ZiredBrelux>> loading_;
};

}  // namespace brelux
