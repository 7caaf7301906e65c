// A record an editor saved is read again alone: through the list's own statement given the
// record's key, or through the refresh statement of spSeznam's update object.
#include "rps_GridForm.h"
#include "rps_SQLMemQuery.h"

#include "repository/controls/rps_Properties.h"

#include "appframe/centre/ac_AppCentre.h"
#include "appframe/db/ac_DBCache.h"
#include "appframe/db/ac_DBComponents.h"
#include "appframe/db/ac_ErrorDisplay.h"

#include "data/DataSet.h"
#include "data/UpdateSql.h"

#include <optional>
#include <utility>

bool TrpsGridForm::ReadsRecordAlone() const
{
    const kis::data::DataSet* dataSet = GetCurrentDataSet();
    if (dataSet == m_spSeznam)
        return !m_gridProperties->KeyParamName.isEmpty() &&
               m_spSeznam->Params().FindParam(m_gridProperties->KeyParamName);
    if (dataSet == m_mqSeznam) {
        const QString key = KeyFieldNames().trimmed();
        return !key.contains(u';') && dataSet->FindField(key);
    }
    return false;
}

int TrpsGridForm::FetchedRowOfRecord(int id) const
{
    const kis::data::DataSet* dataSet = GetCurrentDataSet();
    const kis::data::Field* key = dataSet->FindField(KeyFieldNames().trimmed());
    if (!key)
        return -1;
    const auto holds = [&](int row) {
        const kis::Variant value = dataSet->ValueAt(row, key->FieldNo());
        return value.IsNumeric() && value.AsInt64() == id;
    };
    // The focused row is the usual one: found without walking the list.
    if (const int focused = FocusedRow(); focused >= 0 && focused < dataSet->RecordCount() && holds(focused))
        return focused;
    for (int row = 0; row < dataSet->RecordCount(); ++row)
        if (holds(row))
            return row;
    return -1;
}

bool TrpsGridForm::RefreshRecord(int id)
{
    kis::data::DataSet* dataSet = GetCurrentDataSet();
    if (!dataSet || !dataSet->Active())
        return false;
    if (!ReadsRecordAlone())
        return RefreshRecordThroughUpdateObject(id);
    const int row = FetchedRowOfRecord(id);
    // A record that is not among the rows fetched so far may still come with the rest.
    if (row < 0 && !dataSet->AllFetched()) {
        RefreshData();
        return false;
    }
    try {
        std::optional<std::vector<kis::Variant>> values =
            dataSet == m_spSeznam ? m_spSeznam->ReadRecord(m_gridProperties->KeyParamName, id)
                                  : m_mqSeznam->ReadRecord(KeyFieldNames().trimmed(), id);
        if (!values) {
            // Deleted, or no longer within the list's filter.
            if (row >= 0)
                dataSet->DropRecord(row);
        } else if (row >= 0) {
            dataSet->SetRecordValues(row, std::move(*values));
        } else {
            dataSet->AddRecord(std::move(*values));
        }
    } catch (const std::exception& e) {
        acShowDatabaseException(e, GetMessage(QStringLiteral("messages.errors.cannot_refresh_data")), this);
    }
    return true;
}

bool TrpsGridForm::RefreshRecordThroughUpdateObject(int id)
{
    const kis::data::UpdateSql* update = m_spSeznam->UpdateObject();
    if (GetCurrentDataSet() != m_spSeznam || !update || update->RefreshSQL.trimmed().isEmpty() ||
        !LocateRecord(id)) {
        RefreshData();
        return false;
    }
    try {
        // A record the statement no longer gives (deleted, or gone from the filter) is read with
        // the whole list.
        if (!m_spSeznam->RefreshCurrentRecord()) {
            RefreshData();
            return false;
        }
    } catch (const std::exception& e) {
        acShowDatabaseException(e, GetMessage(QStringLiteral("messages.errors.cannot_refresh_data")), this);
    }
    return true;
}

void TrpsGridForm::AwaitCache(int id)
{
    if (id > 0)
        m_recordsAwaitingCache.push_back(id);
    else
        m_listAwaitingCache = true;
    if (AppCentre && AppCentre->BaseDatabase())
        AppCentre->BaseDatabase()->Cache().RegisterRefreshRequest(m_gridProperties->TableName);
}

void TrpsGridForm::CacheRefreshed()
{
    const std::vector<int> records = std::exchange(m_recordsAwaitingCache, {});
    // Another window's change, or one without its record: the whole list.
    if (std::exchange(m_listAwaitingCache, false) || records.empty()) {
        RefreshData();
        return;
    }
    for (const int id : records)
        if (!RefreshRecord(id))
            return; // the whole list was read, with the other records
}
