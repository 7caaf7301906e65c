/*
 * Builds edit forms from a register's description, one plain and one with detail pages. Both
 * constructors build the editor pages at once but leave the lookups to OnAfterInit, where
 * OpenOnStart locks the caller's fields, opens the lookups and closes the form if that fails. A
 * new record gets its preset values from the pages before the base form handles it.
 */
#include "agd_EditForm.h"

#include "globalni/forms/glo_u_detail.h"

#include "repository/controls/rps_Properties.h"

#include "appframe/db/ac_Query.h"
#include "appframe/ui/ac_WaitCursor.h"

#include "data/DataSet.h"
#include "data/Field.h"

#include <QTabWidget>

namespace {

QString CannotOpenData()
{
    return QStringLiteral("messages.errors.cannot_open_data");
}

// Errors close the form with the system's message.
void OpenOnStart(TrpsEditForm& form, TAgdEditorPages& pages,
                 const std::function<void(const std::exception&)>& showError)
{
    pages.LockCallersFields();
    const TacSQLWaitCursor cursor;
    try {
        pages.OpenLookups();
    } catch (const std::exception& error) {
        showError(error);
        form.SetCloseForm(true);
        // Closing is put off through Later, because this still runs inside the form's own
        // OnAfterInit.
        form.Later([&form] { form.close(); });
    }
}

} // namespace

TAgdEditForm::TAgdEditForm(const TAgdRegister& description, QObject* owner, const TVarList* parameters,
                           const TVarList* internalParameters)
    : TrpsEditForm(owner, parameters, internalParameters), m_description(description),
      m_pages(*this, description)
{
    m_pages.Build();
    OnAfterInit = [this](QObject*) { AfterInit(); };
}

TAgdEditForm::~TAgdEditForm() = default;

void TAgdEditForm::AfterInit()
{
    OpenOnStart(*this, m_pages,
                [this](const std::exception& error) { ShowDataError(error, CannotOpenData()); });
}

void TAgdEditForm::DoMainQueryAfterInsert(kis::data::DataSet& dataSet)
{
    // Comes before the base class, so that its handling already finds the preset values in the
    // record.
    m_pages.PresetNewRecord(dataSet);
    TrpsEditForm::DoMainQueryAfterInsert(dataSet);
}

TAgdMDEditForm::TAgdMDEditForm(const TAgdRegister& description, QObject* owner, const TVarList* parameters,
                               const TVarList* internalParameters)
    : TrpsMDEditForm(owner, parameters, internalParameters), m_description(description),
      m_pages(*this, description)
{
    m_pages.Build();
    for (const TAgdDetail& detail : description.Details) {
        // The first detail takes the editor's own detail page.
        TGloDetail page = detail.Page;
        // Changes the local copy, not the description. With two details the first page is named
        // "Detail" and the second keeps its own name; the list is empty only on the first pass.
        if (m_details.empty())
            page.Name = QStringLiteral("Detail");
        // Each set of parts is held by its own pointer, so the reference stays valid when the
        // vector grows.
        const TGloDetailParts& parts =
            *m_details.emplace_back(std::make_unique<TGloDetailParts>(GloAddDetail(*this, page, nullptr)));
        if (detail.PassedFields.isEmpty())
            continue;
        // The field names are copied into the handler, but the values are read from the main
        // record each time it runs. A name the main query does not have is skipped.
        parts.Properties->OnGetOpenParameters = [this, fields = detail.PassedFields](TVarList& parameters) {
            for (const QString& name : fields)
                if (const kis::data::Field* field = qMain()->FindField(name))
                    parameters.PutValue(name, field->Value());
        };
    }
    // Starts on the first detail, whichever page was current after the others were added.
    pcDetail()->setCurrentIndex(0);
    OnAfterInit = [this](QObject*) { AfterInit(); };
}

TAgdMDEditForm::~TAgdMDEditForm() = default;

void TAgdMDEditForm::AfterInit()
{
    OpenOnStart(*this, m_pages,
                [this](const std::exception& error) { ShowDataError(error, CannotOpenData()); });
}

void TAgdMDEditForm::DoMainQueryAfterInsert(kis::data::DataSet& dataSet)
{
    m_pages.PresetNewRecord(dataSet);
    TrpsMDEditForm::DoMainQueryAfterInsert(dataSet);
}
