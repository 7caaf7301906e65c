/*
 * Edits a firm as the main record, with addresses, contact persons and phones as details. A new
 * firm is filled in steps: NewRecord presets the active flag and the type, DoMainQueryAfterInsert
 * offers a number, and MainQueryBeforePost renews that number if it was left unchanged. The last
 * two share m_offeredNumber. The firm types can be needed before AfterInit, so each user of the
 * list opens it when it is not yet active.
 */
#include "glo_edit_Firmy.h"

#include "ui_glo_edit_Firmy.h"

#include "glo_CodeList.h"
#include "glo_u_addressfields.h"
#include "glo_u_contactlists.h"
#include "glo_u_emailfield.h"
#include "glo_u_lookuplist.h"
#include "glo_u_phonelists.h"

#include "repository/controls/rps_Properties.h"
#include "repository/controls/rps_SecurityTags.h"

#include "appframe/centre/ac_AppCentre.h"
#include "appframe/db/ac_DBComponents.h"
#include "appframe/db/ac_Query.h"
#include "appframe/ui/ac_WaitCursor.h"

#include "data/DataSet.h"
#include "data/Field.h"
#include "data/UpdateSql.h"
#include "fb/Statement.h"

#include <QRegularExpressionValidator>

namespace {

// Insert and update are both generated from this list, so a column added here reaches both. The
// separator must be exactly a comma and one space, because the helpers below split and replace on
// it. ID is left out because the statements name it themselves.
const QString FirmColumns =
    QStringLiteral("ID_TYPU_FIRMY, CISLO_FIRMY, NAZEV, UPLNY_NAZEV, ICO, DIC, E_MAIL1, "
                   "E_MAIL2, E_MAIL3, WEB, LOGO, POZNAMKA, AKTIVNI");

// "A, B" -> "A = :A, B = :B".
QString Assignments(const QString& columns)
{
    QStringList parts;
    for (const QString& column : columns.split(QStringLiteral(", ")))
        parts << column + QStringLiteral(" = :") + column;
    return parts.join(QStringLiteral(", "));
}

// "A, B" -> ":A, :B": the first colon is put in front, the others come from the separators. The
// text is copied first because replace changes the string it is called on.
QString ParameterList(const QString& columns)
{
    return u':' + QString(columns).replace(QStringLiteral(", "), QStringLiteral(", :"));
}

// Upper case as it is typed.
class TUpperCaseValidator : public QRegularExpressionValidator
{
public:
    using QRegularExpressionValidator::QRegularExpressionValidator;
    // Qt calls this when editing ends with a value that is not yet acceptable.
    void fixup(QString& input) const override { input = input.toUpper(); }
    // Changes the text before matching it, so "cz12345678" is checked, and kept in the edit, as
    // "CZ12345678". Without this the pattern would refuse lower-case letters.
    State validate(QString& input, int& pos) const override
    {
        input = input.toUpper();
        return QRegularExpressionValidator::validate(input, pos);
    }
};

} // namespace

TGloEditFirmy::TGloEditFirmy(QObject* owner, const TVarList* parameters, const TVarList* internalParameters)
    : TrpsMDEditForm(owner, parameters, internalParameters), m_ui(std::make_unique<Ui::TGloEditFirmy>())
{
    m_ui->setupUi(tsMain());
    pcEdit()->setTabText(0, QStringLiteral("O&becné"));
    setWindowTitle(QStringLiteral(" Kontakty"));
    resize(1180, 720);
    SetHelpContext(8530);
    SecurityTags().SecurityTags().Add().SecurityTag = QStringLiteral("GLOBALNI.KONTAKTY");

    qMain()->SetSQL(QStringLiteral("select * from P_GLO_FIRMY_READ(NULL, NULL)"));
    usMain()->InsertSQL = QStringLiteral("insert into GLO_FIRMY (ID, %1) values (:ID, %2)")
                              .arg(FirmColumns, ParameterList(FirmColumns));
    usMain()->ModifySQL =
        QStringLiteral("update GLO_FIRMY set %1 where ID = :OLD_ID").arg(Assignments(FirmColumns));
    usMain()->DeleteSQL = QStringLiteral("execute procedure P_GLO_FIRMY_DELETE(:OLD_ID)");
    usMain()->RefreshSQL = QStringLiteral("select * from P_GLO_FIRMY_READ(:ID, null)");

    TrpsEditProperties& properties = *EditProperties();
    properties.GeneratorName = QStringLiteral("G_GLO_FIRMY");
    properties.TableName = QStringLiteral("GLO_FIRMY");
    properties.IdentificationField = QStringLiteral("NAZEV");
    properties.AllowRecordInfo = true;
    properties.AllowBooks = false;
    properties.AllowConfiguration = false;
    properties.AllowRelations = false;
    properties.SetStartControl(m_ui->seCisloFirmy);
    // IČ is required through its control, while the name and the firm type below are required
    // through their fields.
    properties.RequiredControls().Add().SetControl(m_ui->edIco);
    GloSetRequiredFields(*this, {{QStringLiteral("NAZEV"), QStringLiteral("Název")},
                                 {QStringLiteral("ID_TYPU_FIRMY"), QStringLiteral("Typ firmy")}});
    // The types may be opened here before AfterInit runs; the Active check keeps them from being
    // opened twice. The result can be ignored because OpenFirmTypes reports a failure and closes
    // the form itself.
    properties.AfterMainDataOpen = [this](kis::data::DataSet&) {
        if (!m_firmTypes->Query()->Active())
            OpenFirmTypes();
    };

    // Whole values only: a part typed so far is taken while typing, and saving refuses it.
    m_ui->edIco->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{8}")), m_ui->edIco));
    // Accepts two letters or three digits with a hyphen, followed by eight or ten digits:
    // "CZ12345678", "CZ1234567890" and "123-12345678" pass, while nine digits count as unfinished.
    m_ui->edDic->setValidator(new TUpperCaseValidator(
        QRegularExpression(QStringLiteral("[A-Z]{2}\\d{8}(\\d{2})?|\\d{3}-\\d{8}(\\d{2})?")), m_ui->edDic));
    m_email = new TGloEmailField(*this, *m_ui->edEmail, *m_ui->btnEmail, *m_ui->lblEmail,
                                 QStringLiteral("e-mail %1:"));
    m_firmTypes = new TGloLookupList(
        *this,
        QStringLiteral("select ID, ID_REFERENCE, NAZEV_TYPU_FIRMY, POPIS_TYPU_FIRMY from GLO_TYPY_FIREM "
                       "order by NAZEV_TYPU_FIRMY"));
    m_firmTypes->Attach(*m_ui->lcTypFirmy, QStringLiteral("ID"), QStringLiteral("NAZEV_TYPU_FIRMY"),
                        QStringLiteral("Typ firmy"), QStringLiteral("TGloGridTypyFirem"),
                        QStringLiteral("TGloEditTypyFirem"));
    // NewRecord fills only empty fields; the firm number is offered separately in
    // DoMainQueryAfterInsert.
    qMain()->OnNewRecord = [this](kis::data::DataSet& dataSet) { NewRecord(dataSet); };
    qMain()->BeforePost = [this](kis::data::DataSet& dataSet) { MainQueryBeforePost(dataSet); };

    m_addresses =
        new TGloSubjectAddresses(*this, QStringLiteral("ID_FIRMY"), QStringLiteral("TGloEditFirmyAdresy"),
                                 TGloSubjectAddresses::Editing::InPlace);
    m_contacts = new TGloContactAssignments(*this, TGloContactAssignments::FirmContacts);
    m_phones = new TGloSubjectPhones(*this, QStringLiteral("FIRMY"), QStringLiteral("TelefonyFirmy"));
    OnAfterInit = [this](QObject*) { AfterInit(); };
}

TGloEditFirmy::~TGloEditFirmy() = default;

void TGloEditFirmy::AfterInit()
{
    // When the types cannot be opened, the error is already reported and the closing arranged, so
    // the details are not opened any more.
    if (!m_firmTypes->Query()->Active() && !OpenFirmTypes())
        return;
    const TacSQLWaitCursor cursor;
    try {
        m_addresses->Open();
        m_contacts->Open();
        m_phones->Open();
    } catch (const std::exception& error) {
        ShowDataError(error, QStringLiteral("messages.errors.cannot_open_data"));
        SetCloseForm(true);
        Later([this] { close(); });
    }
}

// The form closes only later, so the result tells the caller to stop working with the list at
// once.
bool TGloEditFirmy::OpenFirmTypes()
{
    const TacSQLWaitCursor cursor;
    try {
        m_firmTypes->Open();
        return true;
    } catch (const std::exception& error) {
        ShowDataError(error, QStringLiteral("messages.errors.cannot_open_data"));
        SetCloseForm(true);
        Later([this] { close(); });
        return false;
    }
}

void TGloEditFirmy::NewRecord(kis::data::DataSet& dataSet)
{
    // A new firm is active, as the database stores it.
    if (kis::data::Field* active = dataSet.FindField(QStringLiteral("AKTIVNI")); active && active->IsNull())
        active->SetValue(1);
    // A type that is already set is kept; the default is only for an empty one.
    kis::data::Field* type = dataSet.FindField(QStringLiteral("ID_TYPU_FIRMY"));
    if (!type || !type->IsNull())
        return;
    if (!m_firmTypes->Query()->Active() && !OpenFirmTypes())
        return;
    // The type is found by its name because its key is not fixed in the code. Without a type of
    // this name the field stays empty, and the user has to choose one, as it is required.
    const kis::Variant id =
        m_firmTypes->FindKey(QStringLiteral("NAZEV_TYPU_FIRMY"), QStringLiteral("s.r.o."));
    if (!id.IsEmptyOrNull())
        type->SetValue(id);
}

void TGloEditFirmy::DoMainQueryAfterInsert(kis::data::DataSet& dataSet)
{
    TrpsMDEditForm::DoMainQueryAfterInsert(dataSet);
    kis::data::Field* number = dataSet.FindField(QStringLiteral("CISLO_FIRMY"));
    if (!number)
        return;
    // Remembered so that MainQueryBeforePost can tell an untouched number from one typed by the
    // user.
    m_offeredNumber = NextFirmNumber();
    number->SetValue(m_offeredNumber);
}

// Example: 120 is offered and another user saves a firm as 120 meanwhile; on saving, the untouched
// 120 becomes 121. A number the user changed to 200 is kept, and a cleared one stays empty.
void TGloEditFirmy::MainQueryBeforePost(kis::data::DataSet& dataSet)
{
    // The number offered when the firm was started is the greatest + 1 of then; left as it was, the
    // firm takes the greatest + 1 of now, so that another user's firm saved meanwhile is no clash.
    kis::data::Field* number = dataSet.FindField(QStringLiteral("CISLO_FIRMY"));
    // Only a firm being inserted is renumbered; a stored firm keeps its number even if it equals
    // the offered one.
    if (dataSet.State() != kis::data::DataSetState::Insert || !number || number->IsNull() ||
        m_offeredNumber.IsEmptyOrNull() || number->Value().AsInt() != m_offeredNumber.AsInt())
        return;
    // The new number is remembered too, so if the save fails and is repeated, it is again
    // recognised as untouched and renewed.
    m_offeredNumber = NextFirmNumber();
    number->SetValue(m_offeredNumber);
}

kis::Variant TGloEditFirmy::NextFirmNumber() const
{
    // The number comes from the database, read through the editor's transaction.
    TacTransaction* transaction = traMain();
    if (!transaction || !transaction->DefaultDatabase())
        return 1;
    try {
        // A transaction started here is left running, as it is the editor's own and not a private
        // one for this reading.
        if (!transaction->InTransaction())
            transaction->StartTransaction();
        kis::fb::Statement next(*transaction->DefaultDatabase(), *transaction,
                                QStringLiteral("EXECUTE PROCEDURE P_GLO_FIRMY_CISLO_NEXT"));
        next.Execute();
        // The procedure returns its outputs as a single row, so the first value can be read right
        // after Execute.
        return next.Value(0);
    } catch (const std::exception&) {
        return 1;
    }
}
