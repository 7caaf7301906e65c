#include "adm_u_classes.h"

#include "repository/admin/rps_AdminObject.h"
#include "repository/controls/rps_ImageList.h"
#include "repository/forms/rps_ClassCreator.h"

#include "appframe/ac_CentreLink.h"
#include "appframe/ac_ErrorDisplay.h"
#include "appframe/ac_Utils.h"

#include <QDateEdit>
#include <QKeyEvent>
#include <QWidget>

namespace {

const QString MessagePrefix = QStringLiteral("messages.modules.administrace.");
const QDate NoDate(1900, 1, 1);

// Delete empties a date edit.
class DateClearKey : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* edit = qobject_cast<QDateEdit*>(watched);
        if (edit && event->type() == QEvent::KeyPress &&
            static_cast<QKeyEvent*>(event)->key() == Qt::Key_Delete &&
            static_cast<QKeyEvent*>(event)->modifiers() == Qt::NoModifier) {
            AdmClearDate(edit);
            return true;
        }
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

QString AdmMessage(const QString& key)
{
    return CentreMessage(MessagePrefix + key);
}

QString AdmMessage(const QString& key, const QString& argument)
{
    return AdmMessage(key).replace(QLatin1String("%1"), argument);
}

const QMetaObject* AdmGetClass(const QString& className)
{
    if (TacCentreLink* centre = CentreLink())
        return centre->GetClass(className, false);
    return FindClass(className);
}

int AdmShowModal(TrpsAdminObject& object, const QString& className,
                 std::initializer_list<TAdmParameter> parameters)
{
    const QMetaObject* dialogClass = AdmGetClass(className);
    TrpsClassCreator* creator = object.ClassCreator();
    if (!dialogClass || !creator)
        return 0;
    for (const TAdmParameter& parameter : parameters)
        creator->Parameters().PutValue(QLatin1String(parameter.first), parameter.second);
    creator->SetClassToCreate(dialogClass);
    return creator->CreateClassAndShowModal();
}

void AdmGuarded(QObject* sender, const std::function<void()>& work)
{
    try {
        work();
    } catch (const std::exception& error) {
        acShowDatabaseException(error, AdmMessage(QStringLiteral("errors.InternalError")), sender);
    }
}

TrpsAdminObject* AdmObjectByIdentity(const kis::Variant& identity)
{
    return identity.IsEmptyOrNull() ? nullptr : TrpsAdminObject::FindLiveObject(identity.AsString());
}

void AdmSetWindowIcon(QWidget* window, const kis::Variant& iconID)
{
    if (iconID.IsEmptyOrNull() || !rpsImageList)
        return;
    const int index = iconID.AsInt();
    if (index >= 0)
        window->setWindowIcon(rpsImageList->Icon(index));
}

void AdmMarkRequired(QWidget* control)
{
    QPalette palette = control->palette();
    palette.setColor(QPalette::Base, clRequiredColor);
    control->setPalette(palette);
}

void AdmMakeNullableDate(QDateEdit* edit)
{
    edit->setMinimumDate(NoDate);
    edit->setSpecialValueText(QStringLiteral(" "));
    edit->installEventFilter(new DateClearKey(edit));
}

bool AdmDateEmpty(const QDateEdit* edit)
{
    return !edit->date().isValid() || edit->date() <= NoDate;
}

void AdmClearDate(QDateEdit* edit)
{
    edit->setDate(NoDate);
}
