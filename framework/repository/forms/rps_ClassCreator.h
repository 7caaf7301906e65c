#pragma once

#include "appframe/runtime/ac_Exception.h"
#include "appframe/runtime/ac_VarList.h"
#include "appframe/ui/ac_Form.h"

#include <QObject>
#include <QPointer>

class TacLogger;

class EClassCreator : public EacException
{
public:
    explicit EClassCreator(const QString& message) : EacException(message) {}
};

// The standard internal parameters that travel between the system's windows.
inline constexpr char csCallClassName[] = "CALLCLASSNAME";
inline constexpr char csCallFormClassName[] = "CALLFORMCLASSNAME";
inline constexpr char csCallFormCaption[] = "CALLFORMCAPTION";
inline constexpr char csEditMode[] = "EDITMODE";
inline constexpr char csEditedRecords[] = "EDITEDRECORDS";
inline constexpr char csPeriodID[] = "PERIODID";
inline constexpr char csForeignKeyFieldName[] = "FOREIGNKEYFIELDNAME";
inline constexpr char csForeignKeyFieldValue[] = "FOREIGNKEYFIELDVALUE";
inline constexpr char csDetailDuplication[] = "DETAILDUPLICATION";
inline constexpr char csReturnValues[] = "RETURNVALUES";
inline constexpr char csMultipleReturnValues[] = "MULTIPLERETURNVALUES";
inline constexpr char csSearchedFieldName[] = "SEARCHEDFIELDNAME";
inline constexpr char csSearchedFieldValue[] = "SEARCHEDFIELDVALUE";
inline constexpr char csBookID[] = "BOOKID";
inline constexpr char csReportNameParam[] = "REPORTNAME";
inline constexpr char csAdminObject[] = "AdminObject";
inline constexpr char csPictureName[] = "PICTURENAME";
inline constexpr char csResultParam[] = "RESULT";

// The value of a parameter; empty when the list has none of that name.
kis::Variant ParamValue(const TVarList& list, const QString& name);

// How an editor opens.
enum TEditMode
{
    emNew = 0,
    emOpen = 1,
    emBrowse = 2,
    emList = 3
};

// Opens windows, frames and data modules by class, handing them two parameter lists: the
// target's own Parameters and the framework's InternalParameters. Both lists are cleared after
// every creation; a modal form gives its lists back into them when it closes with a result.
class TrpsClassCreator : public QObject
{
    Q_OBJECT
public:
    explicit TrpsClassCreator(QObject* owner = nullptr);
    ~TrpsClassCreator() override;

    TVarList& Parameters() { return m_parameters; }
    TVarList& InternalParameters() { return m_internalParameters; }
    // Owner of what is created; the application object unless set.
    QObject* ClassOwner() const { return m_classOwner; }
    void SetClassOwner(QObject* owner) { m_classOwner = owner; }
    bool DisableMDIForm() const { return m_disableMDIForm; }
    void SetDisableMDIForm(bool value) { m_disableMDIForm = value; }
    TacLogger* Logger() const { return m_logger; }
    // The form on whose behalf the creator works; a pseudo-modal MDI child locks it.
    TacForm* CallForm() const { return m_callForm; }
    void SetCallForm(TacForm* form) { m_callForm = form; }
    const QMetaObject* ClassToCreate() const { return m_classToCreate; }
    void SetClassToCreate(const QMetaObject* metaObject) { m_classToCreate = metaObject; }
    // The class registered under the name, its module loaded when needed, through the centre
    // (with checkRights only when the user may open it); none otherwise. True when found.
    bool SetClassName(const QString& className, bool checkRights = true);

    // Handed to an MDI child shown pseudo-modally; called when it closes.
    TCloseModalEvent OnCloseModal;

    // The new instance; none without a class. Raises EClassCreator for a class that is neither a
    // form, a frame nor a data module.
    QObject* CreateClass();
    // Creates the class and shows a form modally: the modal result of an ordinary form, 0 for
    // anything else and for an MDI child, which is shown pseudo-modally to CallForm.
    int CreateClassAndShowModal();

    // "[NAME=value, ...][NAME=value, ...]" of the public and the internal parameters; secrets
    // (names containing PASSWORD or HESLO) as "***".
    static QString ParametersDump(const TVarList& parameters, const TVarList& internalParameters);

private:
    QObject* Construct(const QMetaObject& metaObject);

    TVarList m_parameters;
    TVarList m_internalParameters;
    QPointer<QObject> m_classOwner;
    bool m_disableMDIForm = false;
    TacLogger* m_logger = nullptr;
    QPointer<TacForm> m_callForm;
    const QMetaObject* m_classToCreate = nullptr;
};
