#pragma once

#include "repository/controls/rps_Properties.h"
#include "repository/controls/rps_SecurityTags.h"
#include "repository/editors/rps_EditForm.h"

#include <QTabWidget>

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

// A register editor of the module under its caption and security tag, its first page "Obecné".
inline void TelSetUpRegisterEditor(TrpsEditForm& form, const QString& caption, const QString& securityTag,
                                   const QString& table, const QString& generator,
                                   const QString& identification, QWidget* start)
{
    form.setWindowTitle(caption);
    form.SecurityTags().SecurityTags().Add().SecurityTag = securityTag;
    form.pcEdit()->setTabText(form.pcEdit()->indexOf(form.tsMain()), QStringLiteral("Obecné"));
    TelSetEditProperties(form, table, generator, identification, start);
}
