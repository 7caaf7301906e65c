#pragma once

#include "tel_u_reader.h"

#include <QString>

#include <functional>
#include <memory>

namespace telefony {

// Creates a reader of a registered class: (file name, format node, settings).
using TTelReaderFactory = std::function<std::unique_ptr<TTelReader>(const QString&, const TTelFormatNode&,
                                                                    const TTelFormatSettings&)>;

// Registers a reader class by name; plug-in libraries do so while they load. The first
// registration of a name (compared without regard to case) stays; false for a later one.
bool RegisterReaderClass(const QString& className, TTelReaderFactory factory);
// The factory of a registered class; empty when no loaded library registered that name.
TTelReaderFactory FindReaderClass(const QString& className);

// The program's own folder of reader plug-ins: "plugins" beside the executable.
QString ReaderPluginFolder();
// The path of a plug-in library named by a description, when it lies in the plug-in folder.
// Only a plain file name is accepted, and a link must not lead out of the folder: a data file
// and its description never choose the code that reads them.
std::optional<QString> ReaderPackagePath(const QString& pluginFolder, const QString& package);
// Loads a plug-in library (it stays loaded); throws ETelReaderError when it cannot be loaded.
void LoadReaderPackage(const QString& path);

// Registers a reader class when its library loads:
//   static const telefony::TTelReaderRegistrar<TMyReader> registrar("TMyReader");
template <class Reader> class TTelReaderRegistrar
{
public:
    explicit TTelReaderRegistrar(const char* className)
    {
        RegisterReaderClass(
            QString::fromUtf8(className),
            [](const QString& fileName, const TTelFormatNode& node, const TTelFormatSettings& settings) {
                return std::make_unique<Reader>(fileName, node, settings);
            });
    }
};

} // namespace telefony
