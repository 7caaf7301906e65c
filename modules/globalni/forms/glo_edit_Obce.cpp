/*
 * Edits a municipality together with its post codes as a master and detail form. The constructor
 * prepares the master's statements, the country lookup and the post-code detail with its own edit
 * panel; AfterInit later opens the country list. The detail panel uses the same generated layout
 * as the separate post-code editor, so a change to that layout shows in both places.
 */
#include "glo_edit_Obce.h"

#include "ui_glo_edit_Obce.h"
#include "ui_glo_edit_ObcePSC.h"

#include "glo_CodeList.h"
#include "glo_u_lookuplist.h"

#include "repository/controls/rps_Properties.h"
#include "repository/controls/rps_SecurityTags.h"

#include "appframe/ui/ac_WaitCursor.h"

TGloEditObce::TGloEditObce(QObject* owner, const TVarList* parameters, const TVarList* internalParameters)
    : TrpsMDEditForm(owner, parameters, internalParameters), m_ui(std::make_unique<Ui::TGloEditObce>()),
      m_postCodePanel(std::make_unique<Ui::TGloEditObcePSC>())
{
    SetHelpContext(8440);
    m_ui->setupUi(tsMain());
    pcEdit()->setTabText(0, QStringLiteral("O&becné"));
    setWindowTitle(QStringLiteral("Obce"));
    resize(640, 460);
    SecurityTags().SecurityTags().Add().SecurityTag = QStringLiteral("GLOBALNI.OBCE");
    const QStringList fields{QStringLiteral("ID_KRAJE"), QStringLiteral("OBEC"), QStringLiteral("OKRES"),
                             QStringLiteral("ID_ZEME")};
    // The READ, INSERT, UPDATE and DELETE procedures are passed in that order, followed by the
    // fields to be written.
    GloSetProcedureStatements(*this, QStringLiteral("P_GLO_OBCE_READ"), QStringLiteral("P_GLO_OBCE_INSERT"),
                              QStringLiteral("P_GLO_OBCE_UPDATE"), QStringLiteral("P_GLO_OBCE_DELETE"),
                              fields);
    TrpsEditProperties& properties = *EditProperties();
    properties.GeneratorName = QStringLiteral("G_GLO_OBCE");
    properties.TableName = QStringLiteral("GLO_OBCE");
    properties.IdentificationField = QStringLiteral("OBEC");
    properties.AllowBooks = false;
    properties.AllowConfiguration = false;
    properties.AllowDocuments = false;
    properties.AllowNotations = false;
    properties.AllowRelations = false;
    properties.InfoPanelVisible = false;
    properties.SetStartControl(m_ui->edObec);
    GloSetRequiredFields(*this, {{QStringLiteral("OBEC"), QStringLiteral("Obec")},
                                 {QStringLiteral("ID_ZEME"), QStringLiteral("Země")}});
    // Only prepared here; the query is opened in AfterInit, where a failure can be shown and the
    // form closed.
    m_countries = new TGloLookupList(*this, QStringLiteral("select * from GLO_ZEME"));
    m_countries->Attach(*m_ui->lcZeme, QStringLiteral("ID"), QStringLiteral("ZEME"), QStringLiteral("Země"),
                        QStringLiteral("TGloGridZeme"), QStringLiteral("TGloEditZeme"));

    // The widget belongs to the form as its Qt parent, while the Ui object that points to its
    // controls is owned by m_postCodePanel.
    auto* panel = new QWidget(this);
    m_postCodePanel->setupUi(panel);
    panel->setMaximumWidth(320);
    const QStringList postCodeFields{QStringLiteral("ID_OBCE"), QStringLiteral("PSC"),
                                     QStringLiteral("POPIS")};
    // The description has to be complete before GloAddDetail gets it.
    TGloDetail postCodes;
    postCodes.Name = QStringLiteral("Detail");
    postCodes.Caption = QStringLiteral("PSČ");
    // The detail is selected by :ID, the municipality's key, while RefreshSQL below rereads a
    // single post code by its own ID.
    postCodes.SelectSQL = QStringLiteral("select * from P_GLO_OBCE_PSC_DET_R(:ID)");
    postCodes.InsertSQL = GloProcedureCall(QStringLiteral("P_GLO_OBCE_PSC_INSERT"), postCodeFields);
    postCodes.ModifySQL = GloProcedureCall(QStringLiteral("P_GLO_OBCE_PSC_UPDATE"), postCodeFields);
    postCodes.DeleteSQL = QStringLiteral("execute procedure P_GLO_OBCE_PSC_DELETE(:ID)");
    postCodes.RefreshSQL = QStringLiteral("select * from P_GLO_OBCE_PSC_REFRESH(:ID)");
    postCodes.GeneratorName = QStringLiteral("G_GLO_OBCE_PSC");
    postCodes.TableName = QStringLiteral("GLO_OBCE_PSC");
    // Ties each post code to its municipality; the same field leads the lists written by insert
    // and update.
    postCodes.ForeignKeyFieldName = QStringLiteral("ID_OBCE");
    postCodes.EditClassName = QStringLiteral("TGloEditObcePSC");
    postCodes.Columns = {{QStringLiteral("PSC"), QStringLiteral("PSČ"), 70},
                         {QStringLiteral("POPIS"), QStringLiteral("Popis"), 300}};
    postCodes.Sorting = {QStringLiteral("PSC")};
    postCodes.Required = {{QStringLiteral("PSC"), QStringLiteral("PSČ")}};
    m_postCodes = GloAddDetail(*this, postCodes, panel);
    // The detail's properties come from GloAddDetail, so the start control can't be set any
    // earlier.
    m_postCodes.Properties->SetStartControl(m_postCodePanel->edPSC);
    OnAfterInit = [this](QObject*) { AfterInit(); };
}

TGloEditObce::~TGloEditObce() = default;

void TGloEditObce::AfterInit()
{
    // Shows the wait cursor until the method ends, also when opening fails.
    const TacSQLWaitCursor cursor;
    try {
        m_countries->Open();
    } catch (const std::exception& error) {
        ShowDataError(error, QStringLiteral("messages.errors.cannot_open_data"));
        SetCloseForm(true);
        // The close is handed to Later instead of being called here, inside the form's own
        // after-init handler.
        Later([this] { close(); });
    }
}
