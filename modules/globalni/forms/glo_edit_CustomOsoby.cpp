/*
 * Edits a contact person on two pages, with titles, addresses and phones beside the main record.
 * The constructor builds the insert and update statements from PersonColumns and creates the
 * helpers for e-mail, titles, addresses and phones; OpenLookups opens the last three after
 * initialisation. Saving uses those generated statements, while reading and deleting go through
 * stored procedures. A delete refused because the person is still referenced ends in a message of
 * its own.
 */
#include "glo_edit_CustomOsoby.h"

#include "ui_glo_edit_CustomOsoby.h"
#include "ui_glo_edit_CustomOsobyPodrobnosti.h"

#include "glo_u_addressfields.h"
#include "glo_u_emailfield.h"
#include "glo_u_lookuplist.h"
#include "glo_u_phonelists.h"

#include "repository/controls/rps_Properties.h"

#include "appframe/centre/ac_AppCentre.h"
#include "appframe/db/ac_DBComponents.h"
#include "appframe/db/ac_Query.h"
#include "appframe/ui/ac_WaitCursor.h"

#include "data/DataSet.h"
#include "data/UpdateSql.h"

#include <QTabWidget>

TGloEditCustomOsoby::TGloEditCustomOsoby(QObject* owner, const TVarList* parameters,
                                         const TVarList* internalParameters)
    : TrpsMDEditForm(owner, parameters, internalParameters),
      m_ui(std::make_unique<Ui::TGloEditCustomOsoby>()),
      m_details(std::make_unique<Ui::TGloEditCustomOsobyPodrobnosti>())
{
    SetHelpContext(8490);
    m_ui->setupUi(tsMain());
    pcEdit()->setTabText(0, QStringLiteral("O&becné"));
    // The second page comes from its own form, so its controls are reached through m_details and
    // not m_ui.
    auto* details = new QWidget(pcEdit());
    m_details->setupUi(details);
    pcEdit()->addTab(details, QStringLiteral("Po&drobnosti"));
    setWindowTitle(QStringLiteral(" Kontaktní osoby"));
    resize(1180, 720);

    const QStringList columns = PersonColumns();
    qMain()->SetSQL(QStringLiteral("select * from P_GLO_OSOBY_READ(NULL, NULL, NULL, NULL, NULL)"));
    // The names are joined twice, the second time with colons. For PRIJMENI and JMENO alone this
    // gives (ID, PRIJMENI, JMENO) values (:ID, :PRIJMENI, :JMENO); the first colon stands in the
    // pattern, as join puts text only between names.
    usMain()->InsertSQL = QStringLiteral("insert into GLO_OSOBY (ID, %1) values (:ID, :%2)")
                              .arg(columns.join(QStringLiteral(", ")), columns.join(QStringLiteral(", :")));
    // Each column becomes a pair such as JMENO = :JMENO. ID is not in the list, so an update does
    // not change the key.
    QStringList assignments;
    for (const QString& column : columns)
        assignments << column + QStringLiteral(" = :") + column;
    usMain()->ModifySQL = QStringLiteral("update GLO_OSOBY set %1 where ID = :OLD_ID")
                              .arg(assignments.join(QStringLiteral(", ")));
    usMain()->DeleteSQL = QStringLiteral("execute procedure P_GLO_OSOBY_DELETE(:OLD_ID)");
    // Unlike the main select, the refresh passes the id and so rereads the one record.
    usMain()->RefreshSQL = QStringLiteral("select * from P_GLO_OSOBY_READ(:ID, NULL, NULL, NULL, NULL)");

    TrpsEditProperties& properties = *EditProperties();
    properties.GeneratorName = QStringLiteral("G_GLO_OSOBY");
    properties.TableName = QStringLiteral("GLO_OSOBY");
    properties.IdentificationField = QStringLiteral("PLNE_JMENO");
    properties.AllowRecordInfo = true;
    properties.AllowBooks = false;
    properties.AllowConfiguration = false;
    properties.AllowRelations = false;
    properties.SetStartControl(m_ui->edJmeno);
    properties.OnMainDataSetDeleteError = [this](const std::exception& error, bool& handled) {
        EditPropertiesMainDataSetDeleteError(error, handled);
    };
    // The fields can be looked up once the query is open, so the rule is set here and again at
    // each opening; a result without PRIJMENI is passed over.
    qMain()->AfterOpen = [](kis::data::DataSet& dataSet) {
        if (kis::data::Field* surname = dataSet.FindField(QStringLiteral("PRIJMENI"))) {
            surname->SetRequired(true);
            surname->SetDisplayLabel(QStringLiteral("Příjmení"));
        }
    };

    m_email = new TGloEmailField(*this, *m_ui->edEmail, *m_ui->btnEmail, *m_ui->lblEmail,
                                 QStringLiteral("E-mail %1:"));
    // One list serves both title lookups, so they share a single read of the titles.
    m_titles = new TGloLookupList(*this, QStringLiteral("select * from GLO_TITULY order by TITUL"));
    for (TrpsDBGridLookup* lookup : {m_ui->lcTitulPred, m_ui->lcTitulZa})
        m_titles->Attach(*lookup, QStringLiteral("ID"), QStringLiteral("TITUL"), QStringLiteral("Titul"),
                         QStringLiteral("TGloGridTituly"), QStringLiteral("TGloEditTituly"));

    m_addresses =
        new TGloSubjectAddresses(*this, QStringLiteral("ID_OSOBY"), QStringLiteral("TGloEditOsobyAdresy"),
                                 TGloSubjectAddresses::Editing::InEditor);
    m_phones = new TGloSubjectPhones(*this, QStringLiteral("OSOBY"), QStringLiteral("TelefonyOsoby"));
    OnAfterInit = [this](QObject*) { OpenLookups(); };
}

TGloEditCustomOsoby::~TGloEditCustomOsoby() = default;

QStringList TGloEditCustomOsoby::PersonColumns()
{
    // Each name here must be a column of GLO_OSOBY and a field of the main query, as it goes into
    // both statements and names its parameter there.
    return {QStringLiteral("PRIJMENI"),
            QStringLiteral("JMENO"),
            QStringLiteral("DRUHE_JMENO"),
            QStringLiteral("TITUL_PRED"),
            QStringLiteral("TITUL_ZA"),
            QStringLiteral("FUNKCE"),
            QStringLiteral("PREZDIVKA"),
            QStringLiteral("E_MAIL1"),
            QStringLiteral("E_MAIL2"),
            QStringLiteral("E_MAIL3"),
            QStringLiteral("WEB"),
            QStringLiteral("ICQ"),
            QStringLiteral("FOTO"),
            QStringLiteral("JMENO_PARTNERA"),
            QStringLiteral("JMENO_MANAZERA"),
            QStringLiteral("JMENO_ASISTENTA"),
            QStringLiteral("NAROZENINY"),
            QStringLiteral("JMENINY"),
            QStringLiteral("VYROCI"),
            QStringLiteral("ODDELENI"),
            QStringLiteral("PROFESE"),
            QStringLiteral("KANCELAR"),
            QStringLiteral("POZNAMKA"),
            QStringLiteral("VLASTNI"),
            QStringLiteral("PRACOVNIK"),
            QStringLiteral("KMENOVY"),
            QStringLiteral("AKTIVNI"),
            QStringLiteral("VEREJNY")};
}

bool TGloEditCustomOsoby::OpenLookups()
{
    const TacSQLWaitCursor cursor;
    try {
        // The first failure skips the remaining lists, and the editor is then marked to close.
        m_titles->Open();
        m_addresses->Open();
        m_phones->Open();
        return true;
    } catch (const std::exception& error) {
        ShowDataError(error, QStringLiteral("messages.errors.cannot_open_data"));
        SetCloseForm(true);
        return false;
    }
}

void TGloEditCustomOsoby::EditPropertiesMainDataSetDeleteError(const std::exception& error, bool& handled)
{
    // Only a violation of this foreign key is taken over. For other errors handled stays as the
    // caller set it; the comparison ignores case.
    if (!QString::fromUtf8(error.what())
             .contains(QLatin1String("SYS$REFERENCES_FK_ID_OSOBY"), Qt::CaseInsensitive))
        return;
    if (AppCentre)
        AppCentre->AppException(
            this, EacException(GetMessage(QStringLiteral("messages.errors.sys_references_fk_id_osoby"))));
    handled = true;
}
