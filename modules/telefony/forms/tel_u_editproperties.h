#pragma once

#include "repository/controls/rps_Properties.h"
#include "repository/editors/rps_EditForm.h"

// A register editor of the module: its table, key generator, the field that names a record and the
// control the user starts in; no books, configuration or relations.
inline void TelSetEditProperties(TrpsEditForm& form, const QString& table, const QString& generator,
                                 const QString& identification, QWidget* start)
{
    TrpsEditProperties& properties = *form.EditProperties();
    properties.TableName = table;
    properties.GeneratorName = generator;
    properties.IdentificationField = identification;
    properties.AllowBooks = false;
    properties.AllowConfiguration = false;
    properties.AllowRelations = false;
    properties.SetStartControl(start);
}
