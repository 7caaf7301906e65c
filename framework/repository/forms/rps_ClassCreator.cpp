/*
 * Creates forms, data modules and frames from their meta-objects, handing each constructor the two
 * parameter lists kept here. A caller fills the lists, picks the class by name or meta-object,
 * then asks for creation alone or for creation with modal display. The modal path goes through the
 * plain one, so logging, construction and the emptying of the lists are the same in both.
 */
#include "rps_ClassCreator.h"

#include "rps_Form.h"
#include "rps_Frame.h"

#include "appframe/centre/ac_CentreLink.h"
#include "appframe/runtime/ac_Logger.h"
#include "appframe/ui/ac_DataModule.h"
#include "appframe/ui/ac_Frame.h"

#include <QCoreApplication>
#include <QStringList>

namespace {

// Empty is tested before null, so the two leave different marks. An array calls back here for each
// item: 1, an empty value and 2 give [1,#EMPTY,2].
QString ValueText(const kis::Variant& value)
{
    if (value.IsEmpty())
        return QStringLiteral("#EMPTY");
    if (value.IsNull())
        return QStringLiteral("#NULL");
    if (value.IsArray()) {
        QStringList items;
        for (const kis::Variant& item : value.AsArray())
            items << ValueText(item);
        return u'[' + items.join(u',') + u']';
    }
    return value.AsString();
}

bool IsSecret(const QString& name)
{
    return name.contains(QLatin1String("PASSWORD"), Qt::CaseInsensitive) ||
           name.contains(QLatin1String("HESLO"), Qt::CaseInsensitive);
}

QString ListDump(const TVarList& list)
{
    QStringList entries;
    for (int i = 0; i < list.GetCount(); ++i) {
        const TVariable& variable = list.GetVariableByIndex(i);
        entries << variable.Name() + u'=' +
                       (IsSecret(variable.Name()) ? QStringLiteral("***") : ValueText(variable.Value()));
    }
    return u'[' + entries.join(QStringLiteral(", ")) + u']';
}

} // namespace

kis::Variant ParamValue(const TVarList& list, const QString& name)
{
    const TVariable* variable = list.FindVariable(name);
    return variable ? variable->Value() : kis::Variant();
}

TrpsClassCreator::TrpsClassCreator(QObject* owner)
    : QObject(owner), m_classOwner(QCoreApplication::instance()), m_logger(FindLogger(owner))
{}

TrpsClassCreator::~TrpsClassCreator() = default;

bool TrpsClassCreator::SetClassName(const QString& className, bool checkRights)
{
    // checkRights goes only to the centre; without one the class is looked up by name alone. A
    // failed lookup replaces the earlier class with null, so a following CreateClass makes
    // nothing.
    if (TacCentreLink* centre = CentreLink())
        m_classToCreate = centre->GetClass(className, checkRights);
    else
        m_classToCreate = FindClass(className);
    return m_classToCreate != nullptr;
}

QString TrpsClassCreator::ParametersDump(const TVarList& parameters, const TVarList& internalParameters)
{
    return ListDump(parameters) + ListDump(internalParameters);
}

QObject* TrpsClassCreator::CreateClass()
{
    QObject* instance = nullptr;
    if (m_classToCreate) {
        if (m_logger) {
            m_logger->Writeln(QString());
            m_logger->Writeln(QStringLiteral("%1.Create %2")
                                  .arg(QLatin1String(m_classToCreate->className()),
                                       ParametersDump(m_parameters, m_internalParameters)),
                              lfTimeStamp);
        }
        instance = Construct(*m_classToCreate);
    }
    // The new object was given pointers to these two members, so whatever is read through them
    // from here on is empty. They are cleared even when no class was set.
    m_parameters.Clear();
    m_internalParameters.Clear();
    return instance;
}

// newInstance finds the constructor by the argument types as spelled in Q_ARG, so a class needs an
// invokable constructor that takes exactly these three. Otherwise it returns null, which the
// created helper turns into EClassCreator.
QObject* TrpsClassCreator::Construct(const QMetaObject& metaObject)
{
    const auto created = [&metaObject](QObject* instance) {
        if (!instance)
            throw EClassCreator(QStringLiteral("Class %1 cannot be created by its name")
                                    .arg(QLatin1String(metaObject.className())));
        return instance;
    };
    const TVarList* parameters = &m_parameters;
    const TVarList* internalParameters = &m_internalParameters;
    if (metaObject.inherits(&TacForm::staticMetaObject)) {
        auto* form = static_cast<TacForm*>(created(
            metaObject.newInstance(Q_ARG(QObject*, m_classOwner.data()), Q_ARG(const TVarList*, parameters),
                                   Q_ARG(const TVarList*, internalParameters))));
        form->AfterConstruction();
        // Tested after AfterConstruction, so a form that asked to close by then is not shown.
        if (auto* base = qobject_cast<TrpsForm*>(form);
            base && base->VisibleAtCreation() && !base->CloseForm())
            base->ShowForm();
        return form;
    }
    if (metaObject.inherits(&TacDataModule::staticMetaObject)) {
        auto* module = static_cast<TacDataModule*>(created(
            metaObject.newInstance(Q_ARG(QObject*, m_classOwner.data()), Q_ARG(const TVarList*, parameters),
                                   Q_ARG(const TVarList*, internalParameters))));
        module->AfterConstruction();
        return module;
    }
    if (metaObject.inherits(&TacFrame::staticMetaObject)) {
        // A frame takes a widget as its parent. The default owner is the application object, for
        // which the cast gives null, so the frame then starts without a parent.
        auto* frame = static_cast<TacFrame*>(created(metaObject.newInstance(
            Q_ARG(QWidget*, qobject_cast<QWidget*>(m_classOwner.data())), Q_ARG(const TVarList*, parameters),
            Q_ARG(const TVarList*, internalParameters))));
        if (auto* base = qobject_cast<TrpsFrame*>(frame))
            base->AfterConstruction();
        return frame;
    }
    throw EClassCreator(QStringLiteral("Unknown type of class"));
}

int TrpsClassCreator::CreateClassAndShowModal()
{
    auto* form = qobject_cast<TacForm*>(CreateClass());
    // A frame or data module fails the cast but has been created all the same.
    if (!form || form->CloseForm())
        return 0;
    if (form->IsMDIChild()) {
        form->OnCloseModal = OnCloseModal;
        // m_callForm turns null by itself when that form is destroyed, so this also catches a call
        // form that has gone meanwhile.
        if (!m_callForm) {
            // The window is made already: it stays open for the user, only nobody waits for it.
            if (auto* base = qobject_cast<TrpsForm*>(form))
                base->ShowForm();
            throw EClassCreator(QStringLiteral("Call form not specified"));
        }
        form->ShowModalToForm(m_callForm);
        return 0;
    }
    // Construct may have shown the form already, when it is visible at creation; such a form is
    // not started modally.
    if (form->isVisible())
        return 0;
    return form->ShowModal(&m_parameters, &m_internalParameters);
}
