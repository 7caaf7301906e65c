#pragma once

#include "appframe/runtime/ac_Exception.h"

#include "core/Variant.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <initializer_list>
#include <utility>

class QObject;
class TVarList;
class QWidget;
class TrpsAdminObject;
struct QMetaObject;

// What the administration's objects, dialogs and frames share.

// What the administration refuses, foreseeing it (a company that still has databases, the database
// the program works in): told in a plain warning, as no fault of the program, nothing to report.
class EAdmRefusal : public EacException
{
public:
    explicit EAdmRefusal(const QString& message) : EacException(message) {}
};

// What the administration cannot do until the user mends the installation (a password it lacks).
class EAdmNeedsSetup : public EAdmRefusal
{
public:
    explicit EAdmNeedsSetup(const QString& message) : EAdmRefusal(message) {}
};

// Raises EAdmNeedsSetup when the error is the server's refusal of its administrator's login: the
// text says what the installation lacks and where it goes.
void AdmCheckSystemLogin(const std::exception& error);

// The text of a key below "messages.modules.administrace." ("errors.InternalError"), with "%1"
// replaced by the argument when one is given.
QString AdmMessage(const QString& key);
QString AdmMessage(const QString& key, const QString& argument);

// The class registered under the name, its module loaded when needed; rights are not tested.
const QMetaObject* AdmGetClass(const QString& className);

using TAdmParameter = std::pair<const char*, kis::Variant>;
// Creates the class through the object's class creator with these public parameters and shows it
// modally; its modal result, 0 when the class or the creator is missing.
int AdmShowModal(TrpsAdminObject& object, const QString& className,
                 std::initializer_list<TAdmParameter> parameters);

class TacTransaction;
// Runs an executable procedure in a transaction of its own on the database and parameters of the
// given one, and commits; a failure is rolled back and passes on.
void AdmExecuteBaseProc(const TacTransaction& like, const QString& procName,
                        std::initializer_list<TAdmParameter> parameters);

class TacSelectProc;
// Reads the rows of a selectable procedure in a transaction of its own on the database and
// parameters of the given one, which stays as it is; each row is handed to `row`. A failure is
// rolled back and passes on.
void AdmReadBaseProc(const TacTransaction& like, const QString& procName,
                     std::initializer_list<TAdmParameter> parameters,
                     const std::function<void(const TacSelectProc&)>& row);

// Runs the work of an administration action; a refusal is told in a warning, any other exception
// is shown in the exception dialog with the administration's internal error text, the sender named.
void AdmGuarded(QObject* sender, const std::function<void()>& work);

// The administration object whose identity the parameter of the list holds; none when absent or
// gone.
TrpsAdminObject* AdmObjectByIdentity(const kis::Variant& identity);

template <class T> T* AdmObjectParameter(const kis::Variant& identity)
{
    return qobject_cast<T*>(AdmObjectByIdentity(identity));
}

// The "IconID" parameter: a picture of the shared image list as the window's icon.
void AdmSetWindowIcon(QWidget* window, const kis::Variant& iconID);
// The "New" parameter of a dialog: absent counts as an existing object.
bool AdmIsNew(const TVarList& parameters);

class QAction;
class QKeySequence;

// An action of the window: its name, caption, hint, menu category and picture of the shared list
// (none below 0), its key working wherever the window has the focus.
QAction* AdmNewAction(QWidget* window, const char* name, const QString& caption, const QString& hint,
                      const QString& category, int image, const QKeySequence& shortcut);

class QLineEdit;
// A company database's name becomes a file of the server's database folder: the edit takes letters
// without accents, digits and "_" only, nothing that leads out of the folder.
void AdmTakeDatabaseNamesOnly(QLineEdit* edit);

// Required fields are coloured.
void AdmMarkRequired(QWidget* control);

// A picture the user picks from a file for a logo; empty when he cancels or the file is no picture
// (he has been told).
QByteArray AdmLoadPictureFile(QWidget* parent);
