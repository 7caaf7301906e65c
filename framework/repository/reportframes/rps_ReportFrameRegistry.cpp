/*
 * Keeps the set of classes that may serve as report parameter frames and creates such a frame by
 * class name. Registrar objects enter their class when constructed and withdraw it when destroyed,
 * and a static installer offers CreateReportFrame to the reports machinery for as long as this
 * library is loaded. One mutex guards the set.
 */
#include "rps_ReportFrameRegistry.h"

#include "repository/forms/rps_ClassCreator.h"
#include "repository/forms/rps_Form.h"
#include "repository/forms/rps_Frame.h"

#include "appframe/db/ac_DBComponents.h"

#include "appframe/centre/ac_CentreLink.h"
#include "appframe/db/ac_ErrorDisplay.h"
#include "appframe/models/ac_Reports.h"
#include "appframe/runtime/ac_Exception.h"

#include <QDialog>
#include <QMutex>
#include <QSet>

namespace {

// Made on first use, since registrars in other units may run before this unit's statics exist.
// Being complete before the first registrar is, it also outlives it.
QMutex& RegistryMutex()
{
    static QMutex mutex;
    return mutex;
}

// Holds addresses of meta objects, not names, so a class must be withdrawn before its library is
// unloaded.
QSet<const QMetaObject*>& Registry()
{
    static QSet<const QMetaObject*> frames;
    return frames;
}

QString RefusedText(const QString& className)
{
    return QStringLiteral("Tisková sestava uvádí rámec parametrů „%1“, který není registrován jako rámec "
                          "parametrů tiskových sestav. Sestava se otevře bez něj, s uloženými hodnotami "
                          "parametrů.")
        .arg(className);
}

// The reports machinery of the application frame asks the form framework for frames.
struct FactoryInstaller
{
    FactoryInstaller() { SetReportFrameFactory(&CreateReportFrame); }
    // Withdraws the factory so that no call reaches code that is being unloaded.
    ~FactoryInstaller() { SetReportFrameFactory({}); }
};
const FactoryInstaller installer;

} // namespace

void RegisterReportFrame(const QMetaObject& frameClass)
{
    RegisterClass(frameClass);
    QMutexLocker lock(&RegistryMutex());
    Registry().insert(&frameClass);
}

void UnRegisterReportFrame(const QMetaObject& frameClass)
{
    {
        // The class leaves the set before it is unregistered, and the inner block releases the
        // mutex before UnRegisterClass is called.
        QMutexLocker lock(&RegistryMutex());
        Registry().remove(&frameClass);
    }
    UnRegisterClass(frameClass);
}

bool IsReportFrame(const QMetaObject* frameClass)
{
    QMutexLocker lock(&RegistryMutex());
    return frameClass && Registry().contains(frameClass);
}

TrpsReportFrameRegistrar::TrpsReportFrameRegistrar(const QMetaObject& frameClass) : m_frameClass(frameClass)
{
    RegisterReportFrame(frameClass);
}

TrpsReportFrameRegistrar::~TrpsReportFrameRegistrar()
{
    UnRegisterReportFrame(m_frameClass);
}

// Returns null after telling the user why, both for a refused class and for a failed construction.
TacFrame* CreateReportFrame(const QString& className, QWidget* parent, const TVarList& internalParameters)
{
    TrpsClassCreator creator;
    // The centre loads the module of a class it does not know yet; rights are not asked here.
    if (!creator.SetClassName(className, false) || !IsReportFrame(creator.ClassToCreate())) {
        acShowDatabaseErrorBox(RefusedText(className));
        return nullptr;
    }
    creator.SetClassOwner(parent);
    creator.InternalParameters().Assign(&internalParameters);
    try {
        auto* frame = qobject_cast<TacFrame*>(creator.CreateClass());
        // The user's last values are kept when the dialog that shows the frame closes.
        auto* base = qobject_cast<TrpsFrame*>(frame);
        // Without a parent inside a dialog nothing is connected, and keeping the values is left to
        // the frame's own destruction.
        if (auto* dialog = parent ? qobject_cast<QDialog*>(parent->window()) : nullptr; base && dialog)
            QObject::connect(dialog, &QDialog::finished, base, &TrpsFrame::BeforeDestruction);
        return frame;
    } catch (const std::exception& error) {
        acShowDatabaseException(error, {});
        return nullptr;
    }
}
