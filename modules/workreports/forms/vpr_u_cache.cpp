/*
 * Answers the entry forms' questions about non-working flags and working time from the in-memory
 * database. Open must come first: it connects both queries to that database and loads the flags,
 * which then stay open and also feed the model. The working time query is only connected there and
 * is run anew for each worker and date. Until Open has succeeded, both lookups answer with no
 * value.
 */
#include "vpr_u_cache.h"

#include "repository/lists/rps_SQLMemQuery.h"

#include "appframe/centre/ac_AppCentre.h"
#include "appframe/db/ac_DBCache.h"
#include "appframe/db/ac_DBComponents.h"

#include "data/DataSetModel.h"
#include "data/Field.h"

TVprCacheLookups::TVprCacheLookups(QObject* owner)
    : QObject(owner), m_flags(new TSQLMemQuery(this)),
      m_flagsModel(new kis::data::DataSetModel(m_flags, this)), m_workingTime(new TSQLMemQuery(this))
{
    m_flags->setObjectName(QStringLiteral("mqMimopracPriznaky"));
    m_flags->SetSQL(QStringLiteral("select * from VPR_MIMOPRAC_PRIZNAKY"));
    m_workingTime->setObjectName(QStringLiteral("mqPracDoba"));
    // The subquery finds the latest start on or before the date, and the outer query takes the row
    // with that start. With patterns starting on 1 March and 1 June, 15 April gives the March one,
    // and a day in February gives no row.
    m_workingTime->SetSQL(QStringLiteral(
        "SELECT PRAC_DOBA_OD, NAZEV, PRAC_DOBA, ID_PRAC_DOBA\n"
        "FROM VPR_PRACOVNI_DOBA_PRAC_SEZNAM WHERE\n"
        "ID_PRACOVNIKA = :AID_PRACOVNIKA AND PRAC_DOBA_OD <= :ADATUM AND\n"
        "PRAC_DOBA_OD = (SELECT MAX(PRAC_DOBA_OD) FROM VPR_PRACOVNI_DOBA_PRAC_SEZNAM WHERE ID_PRACOVNIKA = "
        ":AID_PRACOVNIKA AND PRAC_DOBA_OD <= :ADATUM)"));
}

void TVprCacheLookups::Open()
{
    if (!AppCentre || !AppCentre->BaseDatabase())
        return;
    const QSqlDatabase memory = AppCentre->BaseDatabase()->Cache().MemoryDatabase();
    // Closing first lets Open be called again to reread the flags.
    m_flags->Close();
    m_flags->SetDatabase(memory);
    m_flags->Open();
    // Not opened here, because its parameters are known only when WorkingTime is asked.
    m_workingTime->SetDatabase(memory);
}

// Searches the loaded rows by number, so the query's current row is left alone; the first row with
// the ID decides. With no value returned, IsDailyFlag is false.
std::optional<int> TVprCacheLookups::FlagType(const kis::Variant& flagID) const
{
    if (flagID.IsEmptyOrNull() || !m_flags->Active())
        return std::nullopt;
    const kis::data::Field* id = m_flags->FindField(QStringLiteral("ID"));
    const kis::data::Field* type = m_flags->FindField(QStringLiteral("TYP"));
    if (!id || !type)
        return std::nullopt;
    for (int row = 0; row < m_flags->RecordCount(); ++row)
        if (m_flags->ValueAt(row, id->FieldNo()).AsInt() == flagID.AsInt())
            return m_flags->ValueAt(row, type->FieldNo()).AsInt();
    return std::nullopt;
}

std::optional<QString> TVprCacheLookups::WorkingTime(const kis::Variant& workerID, QDate date) const
{
    if (workerID.IsEmptyOrNull() || !date.isValid() || !m_workingTime->Database().isValid())
        return std::nullopt;
    // The query may still be open if an earlier call threw between Open and Close.
    m_workingTime->Close();
    // The copy keeps dates as text ("yyyy-MM-dd"), which compares as the dates do.
    m_workingTime->FindParam(QStringLiteral("AID_PRACOVNIKA"))->SetValue(workerID);
    // ISO text pads month and day with zeros, which the comparison needs: unpadded, month 10 would
    // sort before month 9.
    m_workingTime->FindParam(QStringLiteral("ADATUM"))->SetValue(kis::Variant(date.toString(Qt::ISODate)));
    m_workingTime->Open();
    std::optional<QString> result;
    if (!m_workingTime->IsEmpty() && !m_workingTime->FieldByName(QStringLiteral("PRAC_DOBA")).IsNull())
        result = m_workingTime->FieldByName(QStringLiteral("PRAC_DOBA")).AsString();
    // The result is copied out before the query closes, since the field belongs to the open row.
    m_workingTime->Close();
    return result;
}
