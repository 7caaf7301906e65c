/*
 * Holds its own fully fetched set of the units of measure, shown through a model and searched in
 * memory by HasMultiplesOf. Reopen has to succeed first, since a closed set makes that search
 * answer no.
 */
#include "glo_UnitsRead.h"

#include "appframe/db/ac_DBComponents.h"
#include "appframe/db/ac_SelectProc.h"
#include "appframe/ui/ac_WaitCursor.h"

#include "data/DataSetModel.h"
#include "data/Field.h"
#include "data/Params.h"

TGloUnitsRead::TGloUnitsRead(QObject* owner)
    : QObject(owner), m_units(new TacSelectProc(this)), m_model(new kis::data::DataSetModel(m_units, this))
{
    m_units->setObjectName(QStringLiteral("spJednotky"));
    m_units->SetStoredProcName(QStringLiteral("P_GLO_MERNE_JEDNOTKY_R"));
}

void TGloUnitsRead::Reopen(TacTransaction* transaction)
{
    const TacHourGlassCursor cursor;
    m_units->Close();
    m_units->SetTransaction(transaction);
    if (transaction)
        m_units->SetDatabase(transaction->DefaultDatabase());
    if (transaction && !transaction->InTransaction())
        transaction->StartTransaction();
    // The cleared AID sets no limit to one unit, so the whole register is read.
    m_units->ParamByName(QStringLiteral("AID")).Clear();
    m_units->Open();
    // HasMultiplesOf walks the rows up to RecordCount, so every one is brought in now.
    m_units->FetchAll();
}

bool TGloUnitsRead::HasMultiplesOf(int id) const
{
    if (!m_units->Active())
        return false;
    const int base = m_units->FieldByName(QStringLiteral("ID_JEDNOTKY_NASOBKU")).FieldNo();
    for (int row = 0; row < m_units->RecordCount(); ++row)
        if (m_units->ValueAt(row, base).AsInt() == id)
            return true;
    return false;
}
