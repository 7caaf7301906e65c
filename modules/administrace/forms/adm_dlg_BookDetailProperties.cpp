/*
 * Runs a dialog that edits the settings of one book detail. Once the form has initialised, the
 * detail is looked up by ID among the application's books, the code of its book and the dates of
 * its period are shown, and its settings pass to the inherited form through LoadSettings.
 * SaveSettings later writes the edited values to that same detail. A lookup that fails shows the
 * error and asks the form to close.
 */
#include "adm_dlg_BookDetailProperties.h"

#include "ui_adm_dlg_BookDetailProperties.h"

#include "administrace/adm_u_classes.h"

#include "repository/forms/rps_ClassCreator.h"

#include "appframe/centre/ac_AppCentre.h"
#include "appframe/db/ac_ErrorDisplay.h"
#include "appframe/models/ac_Periods.h"

#include <QTabWidget>

TAdmDlgBookDetailProperties::TAdmDlgBookDetailProperties(QObject* owner, const TVarList* parameters,
                                                         const TVarList* internalParameters)
    : TAdmBookSettingsForm(owner, parameters, internalParameters),
      m_ui(std::make_unique<Ui::TAdmDlgBookDetailProperties>())
{
    m_ui->setupUi(tabMain());
    pcMain()->setTabText(0, QStringLiteral("Detail knihy"));
    setWindowTitle(QStringLiteral("Vlastnosti detailu knihy"));
    resize(460, 540);
    m_ui->gbValues->CodeEdit()->setMaxLength(10);
    SetSettingsControl(m_ui->gbValues, QStringLiteral("BookDetailMaskEmpty"));
    // Loading hangs on this callback, so the controls and the settings control registered above
    // exist before acFormAfterInit fills them.
    OnAfterInit = [this](QObject*) { acFormAfterInit(); };
}

TAdmDlgBookDetailProperties::~TAdmDlgBookDetailProperties() = default;

void TAdmDlgBookDetailProperties::acFormAfterInit()
{
    try {
        AdmSetWindowIcon(this, ParamValue(Parameters(), QStringLiteral("IconID")));
        const kis::Variant id = ParamValue(Parameters(), QStringLiteral("BookDetailID"));
        const kis::Variant books = ParamValue(Parameters(), QStringLiteral("Books"));
        // The application's books: the details the documents are numbered by.
        TacBooks* applicationBooks = AppCentre ? AppCentre->GetBooks() : nullptr;
        // "Books" only has to be present here: the lookup itself goes to the books of AppCentre. A
        // missing ID, missing books or no AppCentre all end as a null detail.
        m_detail = !books.IsEmptyOrNull() && !id.IsEmptyOrNull() && applicationBooks
                       ? applicationBooks->BookDetailByID(id.AsInt())
                       : nullptr;
        // The book is required because its code is read next; a detail without a period is
        // accepted and just leaves the period field unset.
        if (!m_detail || !m_detail->Book())
            throw EAdmDlgBookDetailProperties(AdmMessage(QStringLiteral("errors.InternalError")));
        m_ui->edKniha->setText(m_detail->Book()->Code());
        if (const TacPeriod* period = m_detail->Period())
            m_ui->edObdobi->setText(QStringLiteral("%1 - %2").arg(kis::Variant(period->DateFrom()).AsString(),
                                                                  kis::Variant(period->DateTo()).AsString()));
        LoadSettings(m_detail->Settings());
        m_ui->gbValues->CodeEdit()->setFocus();
    } catch (const std::exception& error) {
        acShowDatabaseException(error, QString(), this);
        SetCloseForm(true);
    }
}

bool TAdmDlgBookDetailProperties::SaveSettings(const TacBookTypeDefaults& settings)
{
    // Without a loaded detail the answer is false, the same as for a refused update.
    return m_detail && m_detail->Update(settings);
}
