/*
 * Edits one address record through stored procedures. The constructor sets the statements, the
 * editor's properties and the required field and creates the helper for the address controls; that
 * helper opens its data only after initialisation, and a failure there closes the editor.
 */
#include "glo_edit_CustomAdresy.h"

#include "ui_glo_edit_CustomAdresy.h"

#include "glo_CodeList.h"
#include "glo_u_addressfields.h"

#include "repository/controls/rps_Properties.h"

#include "appframe/db/ac_Query.h"
#include "appframe/ui/ac_WaitCursor.h"

#include "data/DataSet.h"
#include "data/Field.h"

TGloEditCustomAdresy::TGloEditCustomAdresy(QObject* owner, const TVarList* parameters,
                                           const TVarList* internalParameters)
    : TrpsEditForm(owner, parameters, internalParameters), m_ui(std::make_unique<Ui::TGloEditCustomAdresy>())
{
    SetHelpContext(8445);
    m_ui->setupUi(tsMain());
    pcEdit()->setTabText(0, QStringLiteral("O&becné"));
    setWindowTitle(QStringLiteral(" Adresa"));
    resize(520, 560);
    GloSetProcedureStatements(*this, QStringLiteral("P_GLO_ADRESY_EXT_R"),
                              QStringLiteral("P_GLO_ADRESY_INSERT"), QStringLiteral("P_GLO_ADRESY_UPDATE"),
                              QStringLiteral("P_GLO_ADRESY_DELETE"), GloAddressColumns());
    TrpsEditProperties& properties = *EditProperties();
    properties.GeneratorName = QStringLiteral("G_GLO_ADRESY");
    properties.TableName = QStringLiteral("GLO_ADRESY");
    properties.AllowRecordInfo = true;
    properties.AllowBooks = false;
    properties.AllowConfiguration = false;
    properties.AllowRelations = false;
    properties.SetStartControl(m_ui->deDatumOd);
    GloSetRequiredFields(*this, {{QStringLiteral("SIDLO"), QStringLiteral("Sídlo")}});
    // Made after setupUi, since it takes the finished controls and the main query.
    m_fields = new TGloAddressFields(*this, *m_ui, *qMain());
    OnAfterInit = [this](QObject*) { AfterInit(); };
}

TGloEditCustomAdresy::~TGloEditCustomAdresy() = default;

void TGloEditCustomAdresy::AfterInit()
{
    const TacSQLWaitCursor cursor;
    try {
        m_fields->Open();
    } catch (const std::exception& error) {
        ShowDataError(error, QStringLiteral("messages.errors.cannot_open_data"));
        SetCloseForm(true);
        // The close is handed to Later because this code still runs inside the form's own
        // initialisation.
        Later([this] { close(); });
    }
}

void TGloEditCustomAdresy::DoMainQueryAfterInsert(kis::data::DataSet& dataSet)
{
    // The base class goes first, so the value set below is the one that stays.
    TrpsEditForm::DoMainQueryAfterInsert(dataSet);
    // SIDLO is a required field; starting at 0, it is not null in a record whose box nobody
    // touched.
    dataSet.FieldByName(QStringLiteral("SIDLO")).SetValue(0);
}
