/*
 * Hooks a register part into the life of a grid window. Each override runs the inherited step
 * first and then lets the register list add its own, so the register's menus, tool bar, rights and
 * filter build on what the base has already prepared. Loading and saving of its setting both
 * depend on m_remembersInactive.
 */
#include "glo_RegisterGridForm.h"

#include "glo_u_registerlist.h"

#include "appframe/db/ac_SelectProc.h"

TGloRegisterGridForm::TGloRegisterGridForm(QObject* owner, const TVarList* parameters,
                                           const TVarList* internalParameters, const QString& keyParameter,
                                           const char* inactiveName, bool withdraw)
    : TrpsExtGridForm(owner, parameters, internalParameters),
      m_register(new TGloRegisterList(*this, keyParameter, inactiveName, withdraw))
{}

void TGloRegisterGridForm::SetRights()
{
    TrpsExtGridForm::SetRights();
    m_register->ReadApprovalRight();
}

void TGloRegisterGridForm::LoadFormSettings()
{
    TrpsExtGridForm::LoadFormSettings();
    if (m_remembersInactive)
        m_register->LoadSetting();
}

void TGloRegisterGridForm::SaveFormSettings()
{
    TrpsExtGridForm::SaveFormSettings();
    if (m_remembersInactive)
        m_register->SaveSetting();
}

void TGloRegisterGridForm::BuildMenu()
{
    TrpsExtGridForm::BuildMenu();
    m_register->BuildPrintMenu();
    m_register->BuildFunctionsMenu();
}

void TGloRegisterGridForm::BuildToolbars()
{
    TrpsExtGridForm::BuildToolbars();
    m_register->BuildFunctionsToolbar();
}

void TGloRegisterGridForm::FilterDataset()
{
    TrpsExtGridForm::FilterDataset();
    // The register's filter is applied only while spSeznam is the current data set; with another
    // one current, just the inherited filtering runs.
    if (GetCurrentDataSet() == spSeznam())
        m_register->FilterActive();
}
