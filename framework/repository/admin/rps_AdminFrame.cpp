/*
 * Ties a frame to one administration object through a guarded pointer, so the frame sees null once
 * the object is freed. The constructor does not call AdminObjectChanged, as a virtual call there
 * would not reach a descendant; ChangeAdminObject does, after storing the new object.
 */
#include "rps_AdminFrame.h"

#include "rps_AdminObject.h"

#include "repository/forms/rps_ClassCreator.h"

#include "appframe/centre/ac_CentreLink.h"

namespace {

const TacClassRegistrar registrar(TrpsAdminFrame::staticMetaObject);

} // namespace

TrpsAdminFrame::TrpsAdminFrame(QWidget* parent, const TVarList* parameters,
                               const TVarList* internalParameters)
    : TrpsFrame(parent, parameters, internalParameters)
{
    // The object is named by its identity, never by its address.
    const kis::Variant id = ParamValue(InternalParameters(), QLatin1String(csAdminObject));
    if (!id.IsEmptyOrNull())
        m_shownAdminObject = TrpsAdminObject::FindLiveObject(id.AsString());
}

void TrpsAdminFrame::ChangeAdminObject(TrpsAdminObject* adminObject)
{
    m_shownAdminObject = adminObject;
    AdminObjectChanged();
}
