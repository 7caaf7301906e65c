#pragma once

#include "repository/controls/rps_Properties.h"

#include "appframe/db/ac_Query.h"

#include "data/DataSet.h"
#include "data/DataSetModel.h"

// A data set whose current row is being edited or inserted.
inline bool IsEditing(const kis::data::DataSet* dataSet)
{
    return dataSet && (dataSet->State() == kis::data::DataSetState::Edit ||
                       dataSet->State() == kis::data::DataSetState::Insert);
}

// The query behind a detail's source; none without one.
inline TacQuery* DetailQueryOf(const TrpsDetailProperties* detail)
{
    return detail && detail->DataSource() ? qobject_cast<TacQuery*>(detail->DataSource()->GetDataSet())
                                          : nullptr;
}

// The grid that shows a detail's rows; none without one.
inline kis::ui::Grid* GridOf(const TrpsDetailProperties* detail)
{
    return detail && detail->GridUnificator() ? detail->GridUnificator()->Grid() : nullptr;
}
