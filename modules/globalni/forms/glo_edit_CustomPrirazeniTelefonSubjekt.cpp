/*
 * Edits one assignment of a phone number to a subject through stored procedures. The constructor
 * builds the controls, statements, required fields and lookup lists; the lists are opened later in
 * AfterInit, which also hides the side fixed by the caller. A new row is preset in
 * DoMainQueryAfterInsert. The record's name is put together from the lists by Identification, so
 * it depends on the lists being open.
 */
#include "glo_edit_CustomPrirazeniTelefonSubjekt.h"

#include "ui_glo_edit_CustomPrirazeniTelefonSubjekt.h"

#include "glo_CodeList.h"
#include "glo_u_lookuplist.h"
#include "glo_u_phonelists.h"

#include "repository/controls/rps_Properties.h"

#include "appframe/db/ac_Query.h"
#include "appframe/ui/ac_WaitCursor.h"

#include "data/DataSet.h"
#include "data/Field.h"

TGloEditCustomPrirazeniTelefonSubjekt::TGloEditCustomPrirazeniTelefonSubjekt(
    QObject* owner, const TVarList* parameters, const TVarList* internalParameters)
    : TrpsEditForm(owner, parameters, internalParameters),
      m_ui(std::make_unique<Ui::TGloEditCustomPrirazeniTelefonSubjekt>())
{
    SetHelpContext(8485);
    m_ui->setupUi(tsMain());
    pcEdit()->setTabText(0, QStringLiteral("O&becné"));
    setWindowTitle(QStringLiteral("Přiřazení subjekt - telefon"));
    resize(480, 300);
    GloSetProcedureStatements(
        *this, QStringLiteral("P_GLO_SUBJ_TEL_READ"), QStringLiteral("P_GLO_SUBJEKTY_TELEFONY_INSERT"),
        QStringLiteral("P_GLO_SUBJEKTY_TELEFONY_UPDATE"), QStringLiteral("P_GLO_SUBJEKTY_TELEFONY_DELETE"),
        {QStringLiteral("ID_TELEFONU"), QStringLiteral("ID_SUBJEKTU"), QStringLiteral("ID_TYPU_TELEFONU"),
         QStringLiteral("DATUM_OD"), QStringLiteral("DATUM_DO"), QStringLiteral("PRIMARNI")});
    TrpsEditProperties& properties = *EditProperties();
    properties.GeneratorName = QStringLiteral("G_GLO_SUBJEKTY_TELEFONY_ID");
    properties.TableName = QStringLiteral("GLO_SUBJEKTY_TELEFONY");
    properties.AllowBooks = false;
    properties.AllowConfiguration = false;
    properties.AllowDocuments = false;
    properties.AllowRelations = false;
    properties.SetStartControl(m_ui->deDatumOd);
    // Computed on each request, so the text follows the keys chosen in the record at that moment.
    properties.OnGetIdentificationField = [this](QString& identification) {
        identification = Identification();
    };
    GloSetRequiredFields(*this, {{QStringLiteral("ID_TELEFONU"), QStringLiteral("Telefonní číslo")},
                                 {QStringLiteral("ID_SUBJEKTU"), QStringLiteral("Subjekt")},
                                 {QStringLiteral("ID_TYPU_TELEFONU"), QStringLiteral("Typ telefonu")}});
    // The lists are given the form's controls, so setupUi has to come first. The class holds them
    // by a plain pointer and does not delete them itself.
    m_lists = new TGloPhoneAssignmentLists(*this, *m_ui);
    OnAfterInit = [this](QObject*) { AfterInit(); };
}

// Defaulted here because unique_ptr needs the complete Ui type to delete it, and the header only
// forward-declares that type.
TGloEditCustomPrirazeniTelefonSubjekt::~TGloEditCustomPrirazeniTelefonSubjekt() = default;

void TGloEditCustomPrirazeniTelefonSubjekt::AfterInit()
{
    // The side the calling editor stands for is given by its key.
    if (ForeignKeyFieldName() == QLatin1String("ID_SUBJEKTU")) {
        // The hidden subject is still part of the record; it is only not offered for choosing.
        // With any other foreign key both sides stay visible.
        m_ui->lblSubjekt->hide();
        m_ui->lcSubjekt->hide();
    } else if (ForeignKeyFieldName() == QLatin1String("ID_TELEFONU")) {
        m_ui->lblTelefon->hide();
        m_ui->lcTelefon->hide();
    }
    const TacSQLWaitCursor cursor;
    try {
        m_lists->Open();
        SetFormCaption(OriginalCaption());
    } catch (const std::exception& error) {
        ShowDataError(error, QStringLiteral("messages.errors.cannot_open_data"));
        SetCloseForm(true);
        // Closing is handed to Later instead of being done inside the initialisation callback.
        Later([this] { close(); });
    }
}

void TGloEditCustomPrirazeniTelefonSubjekt::DoMainQueryAfterInsert(kis::data::DataSet& dataSet)
{
    TrpsEditForm::DoMainQueryAfterInsert(dataSet);
    m_lists->PresetNewRow(dataSet, false);
}

// Joins the subject and the number as "subject - number": subject "Firma A" and number "+420 123"
// give "Firma A - +420 123", and without a number the result is "Firma A - ".
QString TGloEditCustomPrirazeniTelefonSubjekt::Identification() const
{
    // The text of a chosen key in its list; empty when it is not chosen or not listed.
    const auto text = [this](const TGloLookupList& list, const QString& keyField, const QString& textField,
                             const QString& field) {
        const kis::data::Field* key = qMain()->FindField(field);
        if (!key || key->IsNull())
            return QString();
        const kis::Variant value = list.FindKey(keyField, key->AsString(), textField);
        return value.IsEmptyOrNull() ? QString() : value.AsString();
    };
    // Both texts go into one arg call, which replaces the places in a single pass; chained calls
    // would also replace a "%2" contained in a subject's name. The subject is looked up by ID, the
    // number by ID_TELEFONU.
    return QStringLiteral("%1 - %2").arg(text(m_lists->Subjects(), QStringLiteral("ID"),
                                              QStringLiteral("SUBJEKT"), QStringLiteral("ID_SUBJEKTU")),
                                         text(m_lists->Numbers(), QStringLiteral("ID_TELEFONU"),
                                              QStringLiteral("PREDVOLBA_TELEFON"),
                                              QStringLiteral("ID_TELEFONU")));
}
