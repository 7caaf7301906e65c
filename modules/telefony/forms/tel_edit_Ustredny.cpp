/*
 * Builds the editor of a telephone exchange and the two smaller editors opened from its lists of
 * lines and branches, with the pages laid out in code. Choosing a type runs TypeChanged, which can
 * put default serial settings into the record and then has the controls brought up to date.
 * UpdateControls derives from the type's parser class and from TYP_KOMUNIKACE which fields are
 * enabled and required, and corrects TYP_KOMUNIKACE itself while the record is edited. The type's
 * description comes from a lookup list, so that list must be open first; OnAfterInit sees to this
 * order.
 */
#include "tel_edit_Ustredny.h"

#include "tel_u_editproperties.h"
#include "tel_u_formfields.h"
#include "tel_u_list.h"
#include "tel_u_lookups.h"
#include "tel_u_radiogroup.h"

#include "globalni/forms/glo_CodeList.h"
#include "globalni/forms/glo_UnitRegisters.h"
#include "globalni/forms/glo_u_detail.h"
#include "globalni/forms/glo_u_lookuplist.h"

#include "repository/controls/rps_GridLookup.h"
#include "repository/controls/rps_Properties.h"
#include "repository/controls/rps_SecurityTags.h"

#include "appframe/db/ac_Query.h"
#include "appframe/ui/ac_Dialogs.h"

#include "data/DataSetModel.h"
#include "ui/DataBinder.h"
#include "ui/LookupCombo.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRegularExpressionValidator>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QVBoxLayout>

#include <array>
#include <optional>

namespace {

const QString SecurityTag = QStringLiteral("TELEFONY.USTREDNY");
// The parser class of types whose calls are read from the PBX's own database.
const QString DatabaseReaderClass = QStringLiteral("TTelDBReader");

// These numbers are stored in TYP_KOMUNIKACE, so existing records depend on them. OwnDatabase has
// no radio button: only UpdateControls sets it, from the exchange's type.
enum Communication
{
    Serial = 0,
    TcpIp = 1,
    OwnDatabase = 2
};

// Name is the value kept in the record, the same word the serial defaults use, such as "One";
// Caption is only what the user sees. Changing a Name would part the list from records already
// stored.
struct EnumItem
{
    const char* Name;
    const char* Caption;
};

constexpr std::array StopBits{EnumItem{"One", "1"}, EnumItem{"OnePointFive", "1,5"}, EnumItem{"Two", "2"}};
constexpr std::array ParityBits{EnumItem{"Even", "Sudé"}, EnumItem{"Mark", "Značka"},
                                EnumItem{"None", "Žádné"}, EnumItem{"Odd", "Liché"},
                                EnumItem{"Space", "Mezera"}};
constexpr std::array FlowControl{EnumItem{"None", "Žádné"}, EnumItem{"Hardware", "Hardware"},
                                 EnumItem{"Software", "Software"}};
// Only suggestions: the combo is editable, so another rate can be typed.
constexpr std::array BaudRates{110,   300,   600,   1200,  2400,   4800,   9600,  14400,
                               19200, 38400, 56000, 57600, 115200, 128000, 256000};

// The serial settings a type gives a new exchange where its description says nothing.
struct SerialDefault
{
    // Element is the child looked for under SerialPort, Field the record's column, and Value what
    // is used when the element is absent or blank.
    const char* Element;
    const char* Field;
    QVariant Value;
};

// Gives all three editors here the same security tag, so lines and branches come under the same
// right as the exchange.
void SetUpEditor(TrpsEditForm& form, const QString& caption, const QString& table, const QString& generator,
                 const QString& identification, QWidget* start)
{
    TelSetUpRegisterEditor(form, caption, SecurityTag, table, generator, identification, start);
}

// Each item shows its caption and carries its name as item data: for stop bits the user sees "1,5"
// and the data is "OnePointFive". Captions are read as UTF-8 because they hold Czech letters; the
// names are plain ASCII.
template <std::size_t N>
QComboBox* AddEnumeration(QFormLayout& layout, const QString& label, const char* name, const char* field,
                          const std::array<EnumItem, N>& items)
{
    auto* combo = TelAddField<QComboBox>(layout, label, name, field);
    for (const EnumItem& item : items)
        combo->addItem(QString::fromUtf8(item.Caption), QString::fromLatin1(item.Name));
    return combo;
}

QLineEdit* AddText(QFormLayout& layout, const QString& label, const char* name, const char* field,
                   int maxLength)
{
    auto* edit = TelAddField<QLineEdit>(layout, label, name, field);
    edit->setMaxLength(maxLength);
    return edit;
}

} // namespace

// Both callers use this to turn a failure to read the type's description into a message, so the
// exception doesn't escape into Qt's event handling, which must not be left by one.
void TTelEditUstredny::ShowDefaultConfigurationError(const std::exception& error)
{
    acExceptionDlg(
        &error,
        GetMessage(QStringLiteral("messages.modules.telefony.errors.error_assign_default_pbx_configuration")),
        this, true, true);
}

TTelEditUstredny::TTelEditUstredny(QObject* owner, const TVarList* parameters,
                                   const TVarList* internalParameters)
    : TTelActingForOthersForm(owner, parameters, internalParameters),
      m_types(new TGloLookupList(*this, QStringLiteral("select * from P_TEL_TYPY_USTREDEN_READ(null)"))),
      m_ports(new TGloLookupList(*this, QStringLiteral("SELECT JMENO FROM TEL_SERIOVE_PORTY ORDER BY ID")))
{
    SetHelpContext(9260);
    auto* page = new QVBoxLayout(tsMain());
    page->setContentsMargins(0, 0, 0, 0);
    auto* top = new QWidget(tsMain());
    QFormLayout* layout = TelNewFormLayout(top);
    auto* nazev = AddText(*layout, QStringLiteral("&Název:"), "edNazev", "NAZEV", 83);
    auto* popis = TelAddField<QPlainTextEdit>(*layout, QStringLiteral("P&opis:"), "mePopis", "POPIS");
    popis->setMaximumHeight(48);
    // The lookup gets its model now, but the rows come only when OnAfterInit opens the list.
    m_type = TelAddField<kis::ui::LookupCombo>(*layout, QStringLiteral("&Typ ústředny:"), "lcTypUstredny",
                                               "ID_TYPU_USTREDNY");
    TelShowLookupList(*m_type, m_types->Model(), QStringLiteral("NAZEV"));
    auto* prefix = AddText(*layout, QStringLiteral("&Předčíslí:"), "edPrefix", "PREFIX", 100);
    prefix->setToolTip(
        QStringLiteral("(v případě, že využíváte vice předčíslí pro odchozí volání oddělte je středníkem)"));
    page->addWidget(top);
    m_communication = new TelRadioGroup(
        QStringLiteral(" Typ komunikace "),
        {{QStringLiteral("Sériový port"), Serial}, {QStringLiteral("TCP/IP"), TcpIp}}, 2, tsMain());
    m_communication->setObjectName(QStringLiteral("rgTypKomunikace"));
    // The group isn't made by TelAddField, which takes the field name for the other controls, so
    // its name and column are set by hand.
    m_communication->setProperty("dataField", QStringLiteral("TYP_KOMUNIKACE"));
    page->addWidget(m_communication);
    // Both groups are always on the page; UpdateControls enables or disables them rather than
    // hiding them, so the layout doesn't jump when the type changes.
    auto* groups = new QHBoxLayout;
    groups->addWidget(BuildSerialGroup(tsMain()));
    groups->addWidget(BuildTcpGroup(tsMain()));
    page->addLayout(groups);
    page->addStretch();

    GloSetProcedureStatements(
        *this, QStringLiteral("P_TEL_USTREDNY_READ"), QStringLiteral("P_TEL_USTREDNY_INSERT"),
        QStringLiteral("P_TEL_USTREDNY_UPDATE"), QStringLiteral("P_TEL_USTREDNY_DELETE"),
        {QStringLiteral("ID_TYPU_USTREDNY"), QStringLiteral("NAZEV"), QStringLiteral("POPIS"),
         QStringLiteral("TYP_KOMUNIKACE"), QStringLiteral("HOSTNAME"), QStringLiteral("HOSTPORT"),
         QStringLiteral("SERIAL_PORT"), QStringLiteral("BAUD_RATE"), QStringLiteral("STOP_BITS"),
         QStringLiteral("DATA_BITS"), QStringLiteral("PARITY_BITS"), QStringLiteral("FLOW_CONTROL"),
         QStringLiteral("DB_NAME"), QStringLiteral("DB_USER_NAME"), QStringLiteral("DB_PASSWORD"),
         QStringLiteral("PREFIX")});
    SetUpEditor(*this, QStringLiteral("Ústředny"), QStringLiteral("TEL_USTREDNY"),
                QStringLiteral("G_TEL_USTREDNY"), QStringLiteral("NAZEV"), nazev);
    GloSetRequiredFields(*this, {{QStringLiteral("NAZEV"), QStringLiteral("Název")},
                                 {QStringLiteral("ID_TYPU_USTREDNY"), QStringLiteral("Typ ústředny")}});

    // The lines are read by the exchange's ID and edited in a form of their own. That form is
    // named by string, so renaming TTelEditLinky must be followed here; the same holds for
    // TTelEditPobocka below.
    m_lines = GloAddDetail(
        *this,
        GloSeparatelyEditedDetail(
            QStringLiteral("Detail"), QStringLiteral("&Linky"),
            QStringLiteral("select * from P_TEL_USTREDNY_LINKY_READ(NULL) WHERE ID_USTREDNY = :ID"),
            QStringLiteral("execute procedure P_TEL_USTREDNY_LINKY_DELETE(:ID)"),
            QStringLiteral("TEL_USTREDNY_LINKY"), QStringLiteral("ID_USTREDNY"),
            QStringLiteral("TTelEditLinky"),
            {TelColumn(QStringLiteral("PREDVOLBA_TELEFON"), QStringLiteral("Telefonní číslo"), 130),
             TelColumn(QStringLiteral("LINKA"), QStringLiteral("Linka"), 150),
             TelColumn(QStringLiteral("TYP_TARIF_IMPULSU"), QStringLiteral("Typ tarifikačního impulsu"), 170),
             TelColumn(QStringLiteral("POPIS"), QStringLiteral("Popis"), 250)},
            {QStringLiteral("LINKA")}),
        nullptr);
    m_branches = GloAddDetail(
        *this,
        GloSeparatelyEditedDetail(
            QStringLiteral("Pobocky"), QStringLiteral("&Pobočky"),
            QStringLiteral("select * from P_TEL_USTREDNY_POBOCKY_READ(NULL) WHERE ID_USTREDNY = :ID"),
            QStringLiteral("execute procedure P_TEL_USTREDNY_POBOCKY_DELETE(:ID)"),
            QStringLiteral("TEL_USTREDNY_POBOCKY"), QStringLiteral("ID_USTREDNY"),
            QStringLiteral("TTelEditPobocka"),
            {TelColumn(QStringLiteral("POBOCKA"), QStringLiteral("Pobočka"), 100),
             TelColumn(QStringLiteral("POPIS"), QStringLiteral("Popis"), 300)},
            {QStringLiteral("POBOCKA")}),
        nullptr);

    // Queued: the choice is in the record before the editor changes the record after it.
    connect(
        m_communication, &TelRadioGroup::ValueChanged, this, [this] { UpdateControls(); },
        Qt::QueuedConnection);
    connect(
        m_type, &kis::ui::LookupCombo::EditValueChanged, this, [this] { TypeChanged(); },
        Qt::QueuedConnection);
    resize(980, 640);
    // The order matters: the ports are read first, so that the list is filled when a type's
    // defaults take its first item, and UpdateControls can find the type's row only in an open
    // list.
    OnAfterInit = [this](QObject*) {
        if (!GloOpenLookupLists(*this, {m_types, m_ports}))
            return;
        ReadSerialPorts();
        UpdateControls();
    };
}

QWidget* TTelEditUstredny::BuildSerialGroup(QWidget* page)
{
    m_serial = new QGroupBox(QStringLiteral(" Sériový port "), page);
    QFormLayout* layout = TelNewFormLayout(m_serial);
    m_port = TelAddField<QComboBox>(*layout, QStringLiteral("Po&rt:"), "cbSerialPort", "SERIAL_PORT");
    // A port stored before the service last listed its machine's ports still shows.
    m_port->setEditable(true);
    m_port->lineEdit()->setMaxLength(10);
    m_baudRate =
        TelAddField<QComboBox>(*layout, QStringLiteral("Přenosová &rychlost:"), "cbBaudRate", "BAUD_RATE");
    m_baudRate->setEditable(true);
    for (const int rate : BaudRates)
        m_baudRate->addItem(QString::number(rate));
    // At most nine digits are accepted, so the largest number, 999999999, still fits a 32-bit int.
    // An empty text passes too; whether the field must be filled is decided in UpdateControls.
    m_baudRate->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,9}")), m_baudRate));
    AddEnumeration(*layout, QStringLiteral("&Stop bity:"), "cbStopBits", "STOP_BITS", StopBits);
    auto* dataBits =
        TelAddField<QComboBox>(*layout, QStringLiteral("Dat&ové bity:"), "cbDataBits", "DATA_BITS");
    // The bits are shown as text but carried as an int, the same type as the default of 8 in
    // TypeChanged.
    for (const int bits : {5, 6, 7, 8})
        dataBits->addItem(QString::number(bits), bits);
    AddEnumeration(*layout, QStringLiteral("Paritní &byty:"), "cbParityBits", "PARITY_BITS", ParityBits);
    AddEnumeration(*layout, QStringLiteral("Ří&zení toku:"), "cbFlowControl", "FLOW_CONTROL", FlowControl);
    return m_serial;
}

QWidget* TTelEditUstredny::BuildTcpGroup(QWidget* page)
{
    // The database fields share this group with the server and port, so UpdateControls has to
    // enable the group for either use and then each field on its own.
    m_tcp = new QGroupBox(QStringLiteral(" TCP/IP "), page);
    QFormLayout* layout = TelNewFormLayout(m_tcp);
    // Beside the serial group the labels leave the fields too narrow: they go above them.
    layout->setRowWrapPolicy(QFormLayout::WrapAllRows);
    layout->setVerticalSpacing(2);
    m_hostName = AddText(*layout, QStringLiteral("Ser&ver:"), "edHostName", "HOSTNAME", 100);
    m_hostPort = TelAddField<QLineEdit>(*layout, QStringLiteral("Por&t:"), "edHostPort", "HOSTPORT");
    m_hostPort->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,9}")), m_hostPort));
    m_dbName = AddText(*layout, QStringLiteral("D&atabáze:"), "edDbName", "DB_NAME", 100);
    m_dbUser = AddText(*layout, QStringLiteral("&Uživatelské jméno:"), "edDbUserName", "DB_USER_NAME", 100);
    // The password is typed, never shown; the database hands the editor none back.
    m_dbPassword = AddText(*layout, QStringLiteral("&Heslo:"), "edDbPassword", "DB_PASSWORD", 100);
    m_dbPassword->setEchoMode(QLineEdit::Password);
    m_dbPassword->setPlaceholderText(QStringLiteral("(beze změny)"));
    return m_tcp;
}

void TTelEditUstredny::ReadSerialPorts()
{
    // The ports the call-import service found on its machine, in the order it wrote them.
    TacQuery& ports = *m_ports->Query();
    // RecordCount is used as the loop's bound below, so all rows have to be fetched first.
    ports.FetchAll();
    const int name = ports.FieldByName(QStringLiteral("JMENO")).FieldNo();
    {
        // Filling the list is no choice of the user's.
        const QSignalBlocker quiet(m_port);
        m_port->clear();
        for (int row = 0; row < ports.RecordCount(); ++row)
            m_port->addItem(ports.ValueAt(row, name).AsString());
    }
    // The names are now in the combo and the query is no longer needed. Refilling changed the text
    // shown, since Qt selects the first item added to an empty combo; the refresh brings back the
    // port held by the record.
    ports.Close();
    Binder().Refresh();
}

// True while a record is changed or newly entered. The methods that write into the record on their
// own ask this first, so that merely viewing an exchange alters nothing.
bool TTelEditUstredny::Editing() const
{
    const kis::data::DataSetState state = qMain()->State();
    return state == kis::data::DataSetState::Edit || state == kis::data::DataSetState::Insert;
}

// Searches the rows of the type list for the ID now chosen in the lookup and parses that row's
// NASTAVENI. No choice, a closed list, an unknown ID and an empty description all give nullopt;
// only text that can't be parsed throws.
std::optional<telefony::TTelXmlElement> TTelEditUstredny::TypeDescription() const
{
    TacQuery& types = *m_types->Query();
    const QVariant type = m_type->EditValue();
    if (type.isNull() || !types.Active())
        return std::nullopt;
    types.FetchAll();
    const int id = types.FieldByName(QStringLiteral("ID")).FieldNo();
    const int description = types.FieldByName(QStringLiteral("NASTAVENI")).FieldNo();
    for (int row = 0; row < types.RecordCount(); ++row) {
        if (types.ValueAt(row, id).AsInt() != type.toInt())
            continue;
        const QByteArray xml = types.ValueAt(row, description).AsBytes();
        if (xml.isEmpty())
            return std::nullopt;
        return telefony::TTelXmlElement::Parse(xml);
    }
    return std::nullopt;
}

// The description is held in a local while its child is read, so the pointer from Child is not
// used after the description is gone. Parse errors pass through to the caller.
QString TTelEditUstredny::ParserClass() const
{
    const std::optional<telefony::TTelXmlElement> description = TypeDescription();
    const telefony::TTelXmlElement* parser = description ? description->Child(u"parser") : nullptr;
    return parser ? parser->AttributeText(u"class") : QString();
}

// Works only on a record being edited with a type chosen, so defaults never overwrite an exchange
// that is just being viewed. The new type's settings replace those already in the record, even
// ones the user entered.
void TTelEditUstredny::TypeChanged()
{
    if (!Editing() || m_type->EditValue().isNull())
        return;
    try {
        const std::optional<telefony::TTelXmlElement> description = TypeDescription();
        const telefony::TTelXmlElement* parser = description ? description->Child(u"parser") : nullptr;
        if (!parser)
            return;
        // The defaults are for types whose calls don't come from the exchange's own database.
        // Without a DefaultConfiguration element the serial fields keep their values.
        const telefony::TTelXmlElement* configuration = description->Child(u"DefaultConfiguration");
        if (parser->AttributeText(u"class").compare(DatabaseReaderClass, Qt::CaseInsensitive) != 0 &&
            configuration) {
            kis::data::DataSet& record = *qMain();
            // The description names no port, so the first one listed is taken; with an empty list
            // SERIAL_PORT stays as it was.
            if (m_port->count() > 0)
                record.FieldByName(QStringLiteral("SERIAL_PORT")).SetValue(m_port->itemText(0));
            // A missing SerialPort element is allowed: serial is then null and all five settings
            // take the fallback, giving 9600, One, 8, Odd and None.
            const telefony::TTelXmlElement* serial = configuration->Child(u"SerialPort");
            const std::array<SerialDefault, 5> defaults{
                SerialDefault{"BaudRate", "BAUD_RATE", 9600}, SerialDefault{"StopBits", "STOP_BITS", "One"},
                SerialDefault{"DataBits", "DATA_BITS", 8}, SerialDefault{"ParityBits", "PARITY_BITS", "Odd"},
                SerialDefault{"FlowControl", "FLOW_CONTROL", "None"}};
            for (const SerialDefault& setting : defaults) {
                const telefony::TTelXmlElement* given =
                    serial ? serial->Child(QString::fromLatin1(setting.Element)) : nullptr;
                // Blank text counts as missing. For example, " 19200 " in BaudRate gives the text
                // "19200", while an empty element gives the number 9600.
                const QString value = given ? given->Text().trimmed() : QString();
                record.FieldByName(QLatin1String(setting.Field))
                    .SetValue(kis::Variant::FromQVariant(value.isEmpty() ? setting.Value : QVariant(value)));
            }
        }
    } catch (const std::exception& error) {
        ShowDefaultConfigurationError(error);
    }
    UpdateControls();
}

// Can be run repeatedly: it works out everything afresh from the record and the chosen type. The
// steps build on one another: first the parser class, then the communication type, then the
// enabled controls and required fields.
void TTelEditUstredny::UpdateControls()
{
    // m_serial is null until BuildSerialGroup has run, so it tells whether the page exists; the
    // overridden data set hooks call this method too.
    if (!qMain()->Active() || m_serial == nullptr)
        return;
    QString parser;
    // On failure the parser name stays empty and the method goes on, treating the type as one
    // without a database reader.
    try {
        parser = ParserClass();
    } catch (const std::exception& error) {
        ShowDefaultConfigurationError(error);
    }
    const bool databaseType = parser == DatabaseReaderClass;
    kis::data::Field& communication = qMain()->FieldByName(QStringLiteral("TYP_KOMUNIKACE"));
    // A null becomes -1, which matches none of the communication types.
    const int current = communication.IsNull() ? -1 : communication.Value().AsInt();
    // Keeps the communication type in step with the exchange's type. With TCP/IP (1) stored,
    // choosing a database type makes it 2; choosing an ordinary type afterwards makes it 0, so the
    // earlier TCP/IP choice isn't restored.
    if (Editing()) {
        if (databaseType && current != OwnDatabase)
            communication.SetValue(static_cast<int>(OwnDatabase));
        else if (!databaseType && current == OwnDatabase)
            communication.SetValue(static_cast<int>(Serial));
    }
    // Read again from the field, because current may be out of date after the correction above. A
    // null counts as not serial.
    const bool serial = !communication.IsNull() && communication.Value().AsInt() == Serial;
    m_serial->setEnabled(serial);
    // A disabled group box disables all its children, so the group must be enabled for a database
    // type even if the stored communication type is serial; otherwise the database fields couldn't
    // be used.
    m_tcp->setEnabled(!serial || databaseType);
    m_hostName->setEnabled(!serial);
    m_hostPort->setEnabled(!serial);
    // A database type leaves the user no choice, and its value 2 has no button in the group.
    m_communication->setEnabled(!databaseType);
    for (QLineEdit* edit : {m_dbName, m_dbUser, m_dbPassword})
        edit->setEnabled(databaseType);
    // A new database exchange, for example, needs HOSTNAME and the three DB fields but no serial
    // ones; a TCP/IP exchange needs only HOSTNAME of these. HOSTPORT is not in the table, so this
    // method never makes it required.
    const std::pair<const char*, bool> required[] = {
        {"SERIAL_PORT", serial},
        {"BAUD_RATE", serial},
        {"STOP_BITS", serial},
        {"DATA_BITS", serial},
        {"PARITY_BITS", serial},
        {"FLOW_CONTROL", serial},
        {"HOSTNAME", !serial},
        {"DB_USER_NAME", databaseType},
        {"DB_NAME", databaseType},
        // A stored password is never read back: an empty one on an existing exchange keeps it.
        {"DB_PASSWORD", databaseType && qMain()->State() == kis::data::DataSetState::Insert}};
    // Writes false as well as true, so requirements left from the previous choice are lifted. The
    // colouring comes last, after all the flags are set.
    for (const auto& [field, isRequired] : required)
        qMain()->FieldByName(QLatin1String(field)).SetRequired(isRequired);
    ColourRequiredControls();
}

// The serial port is set before UpdateControls runs, so a new exchange opens with the serial group
// enabled and its fields required, rather than with a null that would count as not serial.
void TTelEditUstredny::DoMainQueryAfterInsert(kis::data::DataSet& dataSet)
{
    TrpsMDEditForm::DoMainQueryAfterInsert(dataSet);
    dataSet.FieldByName(QStringLiteral("TYP_KOMUNIKACE")).SetValue(static_cast<int>(Serial));
    UpdateControls();
}

// Entering or leaving an edit changes the result of UpdateControls even when no value changes: it
// may correct the record only while editing, and the password is required only on insert.
void TTelEditUstredny::DoMainDataSourceStateChange()
{
    TrpsMDEditForm::DoMainDataSourceStateChange();
    UpdateControls();
}

TTelEditLinky::TTelEditLinky(QObject* owner, const TVarList* parameters, const TVarList* internalParameters)
    : TTelActingForOthersForm(owner, parameters, internalParameters),
      m_numbers(new TGloLookupList(*this, QStringLiteral("select * from P_GLO_TELEFONY_FIREMNI_READ(null)"))),
      m_impulseTypes(
          new TGloLookupList(*this, QStringLiteral("select * from P_TEL_TYPY_TARIF_IMPULSU_READ(null)")))
{
    QFormLayout* layout = TelNewFormLayout(tsMain());
    auto* number = TelAddField<TrpsDBGridLookup>(*layout, QStringLiteral("&Telefonní číslo:"), "lcTelefon",
                                                 "ID_TELEFONU");
    TelShowGridLookupList(*number, m_numbers->Model(), QStringLiteral("PREDVOLBA_TELEFON"),
                          QStringLiteral("TGloGridTelefony"), QStringLiteral("TGloEditTelefony"),
                          QStringLiteral("ID_TELEFONU"));
    AddText(*layout, QStringLiteral("&Linka:"), "edLinka", "LINKA", 50);
    auto* impulse = TelAddField<kis::ui::LookupCombo>(*layout, QStringLiteral("Typ tarifikačního &impulsu:"),
                                                      "lcTypImpulsu", "ID_TYPU_TARIF_IMPULSU");
    TelShowLookupList(*impulse, m_impulseTypes->Model(), QStringLiteral("NAZEV"));
    AddText(*layout, QStringLiteral("&Popis:"), "edPopis", "POPIS", 100);
    // ID_PROVOZOVATELE, ID_SAZBY and ID_TARIFU are passed on although this page has no controls
    // for them. ID_USTREDNY ties the line to its exchange.
    GloSetProcedureStatements(
        *this, QStringLiteral("P_TEL_USTREDNY_LINKY_READ"), QStringLiteral("P_TEL_USTREDNY_LINKY_INSERT"),
        QStringLiteral("P_TEL_USTREDNY_LINKY_UPDATE"), QStringLiteral("P_TEL_USTREDNY_LINKY_DELETE"),
        {QStringLiteral("ID_USTREDNY"), QStringLiteral("ID_PROVOZOVATELE"), QStringLiteral("ID_SAZBY"),
         QStringLiteral("ID_TARIFU"), QStringLiteral("ID_TELEFONU"), QStringLiteral("LINKA"),
         QStringLiteral("POPIS"), QStringLiteral("ID_TYPU_TARIF_IMPULSU")});
    SetUpEditor(*this, QStringLiteral(" Linka ústředny"), QStringLiteral("TEL_USTREDNY_LINKY"),
                QStringLiteral("G_TEL_USTREDNY_LINKY"), QStringLiteral("LINKA"), number);
    GloSetRequiredFields(
        *this, {{QStringLiteral("LINKA"), QStringLiteral("Linka")},
                {QStringLiteral("ID_TYPU_TARIF_IMPULSU"), QStringLiteral("Typ tarifikačního impulsu")}});
    resize(620, 260);
    // The default needs both an open list and a record in insert, so it is tried here and again
    // after an insert.
    OnAfterInit = [this](QObject*) {
        if (GloOpenLookupLists(*this, {m_numbers, m_impulseTypes}))
            SetDefaultImpulseType();
    };
}

void TTelEditLinky::DoMainQueryAfterInsert(kis::data::DataSet& dataSet)
{
    TrpsEditForm::DoMainQueryAfterInsert(dataSet);
    SetDefaultImpulseType();
}

// Fills in the type only while it is empty, so calling it twice does no harm to a choice already
// made.
void TTelEditLinky::SetDefaultImpulseType()
{
    // A new line's impulses are of the undetermined kind until the user knows better.
    if (!qMain()->Active() || qMain()->State() != kis::data::DataSetState::Insert)
        return;
    kis::data::Field& impulse = qMain()->FieldByName(QStringLiteral("ID_TYPU_TARIF_IMPULSU"));
    if (impulse.IsNull()) {
        // The type is found by its name, so the default depends on a row called exactly
        // "neurčený". Without one the field stays empty, and as it is required, the user has to
        // choose.
        const kis::Variant undetermined =
            m_impulseTypes->FindKey(QStringLiteral("NAZEV"), QStringLiteral("neurčený"));
        if (!undetermined.IsNull())
            impulse.SetValue(undetermined);
    }
}

// Needs no lookup lists, so unlike the other two editors here it sets no OnAfterInit. ID_USTREDNY
// has no control; it is listed because it ties the branch to its exchange.
TTelEditPobocka::TTelEditPobocka(QObject* owner, const TVarList* parameters,
                                 const TVarList* internalParameters)
    : TTelActingForOthersForm(owner, parameters, internalParameters)
{
    QFormLayout* layout = TelNewFormLayout(tsMain());
    auto* pobocka = AddText(*layout, QStringLiteral("Po&bočka:"), "edPobocka", "POBOCKA", 10);
    pobocka->setMaximumWidth(120);
    AddText(*layout, QStringLiteral("&Popis:"), "edPopis", "POPIS", 100);
    GloSetProcedureStatements(
        *this, QStringLiteral("P_TEL_USTREDNY_POBOCKY_READ"), QStringLiteral("P_TEL_USTREDNY_POBOCKY_INSERT"),
        QStringLiteral("P_TEL_USTREDNY_POBOCKY_UPDATE"), QStringLiteral("P_TEL_USTREDNY_POBOCKY_DELETE"),
        {QStringLiteral("ID_USTREDNY"), QStringLiteral("POBOCKA"), QStringLiteral("POPIS")});
    SetUpEditor(*this, QStringLiteral(" Pobočka"), QStringLiteral("TEL_USTREDNY_POBOCKY"),
                QStringLiteral("G_TEL_USTREDNY_POBOCKY"), QStringLiteral("POBOCKA"), pobocka);
    GloSetRequiredFields(*this, {{QStringLiteral("POBOCKA"), QStringLiteral("Pobočka")}});
    resize(620, 200);
}
