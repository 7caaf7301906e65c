/*
 * Edits a single post code through the P_GLO_OBCE_PSC procedures. All the setup happens in the
 * constructor; loading and saving are left to the base form, which works from the statements and
 * properties set here.
 */
#include "glo_edit_ObcePSC.h"

#include "ui_glo_edit_ObcePSC.h"

#include "glo_CodeList.h"

#include "repository/controls/rps_Properties.h"
#include "repository/controls/rps_SecurityTags.h"

TGloEditObcePSC::TGloEditObcePSC(QObject* owner, const TVarList* parameters,
                                 const TVarList* internalParameters)
    : TrpsEditForm(owner, parameters, internalParameters), m_ui(std::make_unique<Ui::TGloEditObcePSC>())
{
    SetHelpContext(8442);
    m_ui->setupUi(tsMain());
    setWindowTitle(QStringLiteral(" PSČ"));
    // The same tag as in the municipality's editor, so post codes have no separate tag of their
    // own.
    SecurityTags().SecurityTags().Add().SecurityTag = QStringLiteral("GLOBALNI.OBCE");
    // The insert and update procedures and the order of fields match the detail in TGloEditObce,
    // so a change to their parameters has to be made in both.
    GloSetProcedureStatements(
        *this, QStringLiteral("P_GLO_OBCE_PSC_READ"), QStringLiteral("P_GLO_OBCE_PSC_INSERT"),
        QStringLiteral("P_GLO_OBCE_PSC_UPDATE"), QStringLiteral("P_GLO_OBCE_PSC_DELETE"),
        {QStringLiteral("ID_OBCE"), QStringLiteral("PSC"), QStringLiteral("POPIS")});
    TrpsEditProperties& properties = *EditProperties();
    properties.GeneratorName = QStringLiteral("G_GLO_OBCE_PSC");
    properties.TableName = QStringLiteral("GLO_OBCE_PSC");
    properties.IdentificationField = QStringLiteral("PSC");
    properties.AllowBooks = false;
    properties.AllowConfiguration = false;
    properties.AllowDocuments = false;
    properties.AllowRelations = false;
    properties.SetStartControl(m_ui->edPSC);
    GloSetRequiredFields(*this, {{QStringLiteral("PSC"), QStringLiteral("PSČ")}});
}

TGloEditObcePSC::~TGloEditObcePSC() = default;
