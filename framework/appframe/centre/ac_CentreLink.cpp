/*
 * Holds the process-wide pointer to the application centre and a table of classes by name, so
 * framework code can use either without knowing the concrete centre. The pointer is atomic and not
 * owned; the helpers here read it on each call and fall back to plain behaviour while it is null.
 * The table is separate from the centre, and registering, removing and finding a class all take
 * the same mutex.
 */
#include "ac_CentreLink.h"

#include "appframe/runtime/ac_ExceptionInfo.h"
#include "appframe/ui/ac_Dialogs.h"

#include <QHash>
#include <QMetaObject>
#include <QMutex>

#include <atomic>

namespace {

std::atomic<TacCentreLink*> centreLink{nullptr};

// Registrars of other units run while static objects are made and destroyed, so both live as
// long as the first registrar needs them.
QMutex& ClassesMutex()
{
    static QMutex mutex;
    return mutex;
}

QHash<QString, const QMetaObject*>& Classes()
{
    static QHash<QString, const QMetaObject*> classes;
    return classes;
}

QString ClassKey(const QString& className)
{
    return className.toUpper();
}

} // namespace

TacCentreLink* CentreLink()
{
    return centreLink;
}

void SetCentreLink(TacCentreLink* centre)
{
    centreLink = centre;
}

QString CentreMessage(const QString& key)
{
    if (TacCentreLink* centre = CentreLink())
        return centre->GetMessage(key);
    // "messages.errors.some_key" gives "some_key"; a key without a dot comes back whole.
    return key.section(u'.', -1);
}

void HandleApplicationException(QObject* sender, const std::exception& exception)
{
    try {
        if (TacCentreLink* centre = CentreLink())
            centre->AppException(sender, exception);
        else
            acMessageDlg(ExceptionMessage(exception), mtError, {mbOK}, 0);
    } catch (...) {
        // The handler of last resort raises nothing.
    }
}

void RegisterClass(const QMetaObject& metaObject)
{
    QMutexLocker lock(&ClassesMutex());
    // The table keeps one entry per upper-cased name, so a later registration under the same name
    // replaces the earlier one.
    Classes().insert(ClassKey(QLatin1String(metaObject.className())), &metaObject);
}

void UnRegisterClass(const QMetaObject& metaObject)
{
    QMutexLocker lock(&ClassesMutex());
    Classes().remove(ClassKey(QLatin1String(metaObject.className())));
}

const QMetaObject* FindClass(const QString& className)
{
    QMutexLocker lock(&ClassesMutex());
    return Classes().value(ClassKey(className));
}
