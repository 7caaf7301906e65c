/*
 * Gives the administration's objects and forms their common helpers: message texts, class lookup,
 * modal dialogs, stored procedures, error display and small widget settings. The procedure helpers
 * borrow the database and parameters of a caller's transaction but work in one of their own, so
 * the caller's stays untouched. Failures travel as exceptions up to AdmGuarded, which tells a
 * foreseen refusal apart from a real error. Objects are passed between forms by identity and
 * looked up again when needed.
 */
#include "adm_u_classes.h"

#include "repository/admin/rps_AdminObject.h"
#include "repository/controls/rps_ImageList.h"
#include "repository/forms/rps_ClassCreator.h"

#include "appframe/centre/ac_CentreLink.h"
#include "appframe/db/ac_DBComponents.h"
#include "appframe/db/ac_ErrorDisplay.h"
#include "appframe/db/ac_SelectProc.h"
#include "appframe/runtime/ac_Utils.h"
#include "appframe/ui/ac_Dialogs.h"

#include "fb/Error.h"
#include "fb/SystemAccount.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QImage>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QWidget>

namespace {

const QString MessagePrefix = QStringLiteral("messages.modules.administrace.");

} // namespace

// Returns quietly for any other error, so the caller still has to deal with the original exception
// after the call. The text depends on whether a password is configured at all: refused if so,
// missing if not. The password file's path fills its "%1".
void AdmCheckSystemLogin(const std::exception& error)
{
    const auto* engine = dynamic_cast<const kis::fb::Error*>(&error);
    if (!engine || !engine->HasCode(kis::fb::gds::LoginFailed))
        return;
    const QString file = QDir::toNativeSeparators(SystemPasswordFileName());
    throw EAdmNeedsSetup(AdmMessage(kis::fb::ConfiguredSystemPassword()
                                        ? QStringLiteral("errors.SystemPasswordRefused")
                                        : QStringLiteral("errors.SystemPasswordMissing"),
                                    file));
}

QString AdmMessage(const QString& key)
{
    return CentreMessage(MessagePrefix + key);
}

// Replaces every "%1" in the text; a text without one comes back unchanged.
QString AdmMessage(const QString& key, const QString& argument)
{
    return AdmMessage(key).replace(QLatin1String("%1"), argument);
}

// With a centre the lookup goes through it; without one FindClass is asked instead. A null result
// means the name is unknown, and callers have to test for it.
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
    // Parameters are put only once both the class and the creator are known, so a call that gives
    // up leaves none behind in the creator. The 0 it then returns equals QDialog::Rejected, so
    // callers see a cancelled dialog.
    for (const TAdmParameter& parameter : parameters)
        creator->Parameters().PutValue(QLatin1String(parameter.first), parameter.second);
    creator->SetClassToCreate(dialogClass);
    return creator->CreateClassAndShowModal();
}

void AdmExecuteBaseProc(const TacTransaction& like, const QString& procName,
                        std::initializer_list<TAdmParameter> parameters)
{
    // Declared before the procedure that uses it, so it is destroyed after it.
    TacTransaction transaction;
    transaction.SetParams(like.Params());
    transaction.SetDefaultDatabase(like.DefaultDatabase());
    TacStoredProc proc;
    proc.SetDatabase(like.DefaultDatabase());
    proc.SetTransaction(&transaction);
    proc.SetStoredProcName(procName);
    try {
        if (!transaction.InTransaction())
            transaction.StartTransaction();
        for (const TAdmParameter& parameter : parameters)
            proc.ParamByName(QLatin1String(parameter.first)).SetValue(parameter.second);
        proc.ExecProc();
        // The commit stands inside the try block, so a commit that fails is rolled back like a
        // failed execution.
        transaction.Commit();
    } catch (...) {
        // The failure may have come from starting the transaction, when there is nothing to roll
        // back.
        if (transaction.InTransaction())
            transaction.Rollback();
        throw;
    }
}

void AdmReadBaseProc(const TacTransaction& like, const QString& procName,
                     std::initializer_list<TAdmParameter> parameters,
                     const std::function<void(const TacSelectProc&)>& row)
{
    TacTransaction transaction;
    transaction.SetParams(like.Params());
    transaction.SetDefaultDatabase(like.DefaultDatabase());
    TacSelectProc reader;
    reader.SetDatabase(like.DefaultDatabase());
    reader.SetTransaction(&transaction);
    reader.SetProcName(procName);
    try {
        if (!transaction.InTransaction())
            transaction.StartTransaction();
        for (const TAdmParameter& parameter : parameters)
            reader.ParamByName(QLatin1String(parameter.first)).SetValue(parameter.second);
        // The callback runs while the transaction is open. An exception it throws ends the
        // reading, rolls back and reaches the caller, so rows already handed over must not be
        // taken for a complete result.
        for (reader.Open(); !reader.Eof(); reader.Next())
            row(reader);
        reader.Close();
        transaction.Commit();
    } catch (...) {
        reader.Close();
        if (transaction.InTransaction())
            transaction.Rollback();
        throw;
    }
}

// The refusal handler must stay first, or the general one would report a foreseen refusal as an
// internal error. Exceptions not derived from std::exception pass through.
void AdmGuarded(QObject* sender, const std::function<void()>& work)
{
    try {
        work();
    } catch (const EAdmRefusal& refusal) {
        acWarningMessage(refusal.Message());
    } catch (const std::exception& error) {
        acShowDatabaseException(error, AdmMessage(QStringLiteral("errors.InternalError")), sender);
    }
}

TrpsAdminObject* AdmObjectByIdentity(const kis::Variant& identity)
{
    return identity.IsEmptyOrNull() ? nullptr : TrpsAdminObject::FindLiveObject(identity.AsString());
}

bool AdmIsNew(const TVarList& parameters)
{
    const kis::Variant isNew = ParamValue(parameters, QStringLiteral("New"));
    return !isNew.IsEmptyOrNull() && isNew.AsBool();
}

void AdmSetWindowIcon(QWidget* window, const kis::Variant& iconID)
{
    // Without an identity, without the shared list, or with a negative index, the window keeps the
    // icon it has.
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

QByteArray AdmLoadPictureFile(QWidget* parent)
{
    const QString file =
        QFileDialog::getOpenFileName(parent, QStringLiteral("Načíst logo ze souboru"), QString(),
                                     QStringLiteral("Obrázky (*.png *.jpg *.jpeg *.bmp *.gif)"));
    if (file.isEmpty())
        return {};
    QString error;
    const std::optional<QByteArray> picture = ReadPictureFile(file, error);
    if (!picture) {
        acErrorMessage(error);
        return {};
    }
    return *picture;
}

void AdmTakeDatabaseNamesOnly(QLineEdit* edit)
{
    // The validator matches the whole text, so "firma_2024" is accepted and "../x" is stopped at
    // its first character. An empty edit is merely incomplete, not refused while typing, so a
    // dialog has to test for it.
    static const QRegularExpression name(QStringLiteral("[A-Za-z0-9_]+"));
    edit->setValidator(new QRegularExpressionValidator(name, edit));
}

QAction* AdmNewAction(QWidget* window, const char* name, const QString& caption, const QString& hint,
                      const QString& category, int image, const QKeySequence& shortcut)
{
    auto* action = new QAction(caption, window);
    action->setObjectName(QLatin1String(name));
    action->setToolTip(hint);
    action->setProperty("category", category);
    if (image >= 0)
        action->setProperty("imageIndex", image);
    action->setShortcut(shortcut);
    action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    // AssignActionImage gets nothing but the action, so the picture number has to be set as a
    // property beforehand.
    AssignActionImage(action);
    // A shortcut works through the widgets an action was added to; without this the key would do
    // nothing.
    window->addAction(action);
    return action;
}
