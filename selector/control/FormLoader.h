#pragma once
// Loads a form designed in Qt Designer (a .ui file) at run time, creating its selector controls
// itself: a host program needs no designer plugin at run time, and each control takes its saved
// properties as a loaded control does (no lookup, no event, no shared copy, no mode list). Other
// widgets are created as Qt's QUiLoader creates them.
//
// Thread: the GUI thread (it creates widgets).

#include "selector/shared/BreluxExport.h"

#include <QString>

#include <memory>

class QIODevice;
class QWidget;

namespace brelux {

class BRELUX_EXPORT FormLoader {
public:
    FormLoader();
    ~FormLoader();
    FormLoader(const FormLoader&) = delete;
    FormLoader& operator=(const FormLoader&) = delete;

    // The form, owned by the parent (or by the caller without one), or nullptr.
    QWidget* load(QIODevice* device, QWidget* parentWidget = nullptr);
    // Why the last load failed.
    QString errorString() const;

private:
    class Loader;
    std::unique_ptr<Loader> loader_;
};

}  // namespace brelux
