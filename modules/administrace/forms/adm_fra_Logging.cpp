/*
 * Shows the change log of one company database, filtered by role, person, table, operation, date
 * range and hours of the day. The constructor prepares the components and connects to the database
 * of the frame's object; AfterCreate completes the connection, names the log procedure and fills
 * the filter lists. ReadData turns the filters into parameters, opens the procedure and hands over
 * to ShowLog. The log and the lists share one transaction, which stays open between reads until
 * the frame is destroyed.
 */
#include "adm_fra_Logging.h"

#include "ui_adm_fra_Logging.h"

#include "administrace/adm_u_classes.h"
#include "administrace/objects/ao_Companies.h"
#include "administrace/objects/ao_Logging.h"
#include "administrace/objects/ao_Server.h"

#include "appframe/centre/ac_AppCentre.h"
#include "appframe/centre/ac_CentreLink.h"
#include "appframe/db/ac_DBComponents.h"
#include "appframe/db/ac_ErrorDisplay.h"
#include "appframe/db/ac_SelectProc.h"
#include "appframe/runtime/ac_Utils.h"
#include "appframe/ui/ac_Dialogs.h"
#include "appframe/ui/ac_WaitCursor.h"

#include "data/DataSetModel.h"
#include "ui/Grid.h"

#include <QLayout>
#include <QStandardItemModel>

namespace {

const QString LogProcedure = QStringLiteral("P_SYS$LOGDATA_READ");
// The columns shown only with details.
const QStringList DetailFields = {QStringLiteral("COLUMN_DESCRIPTION"), QStringLiteral("OLD_VALUE"),
                                  QStringLiteral("NEW_VALUE")};

// The operations as the database names them, with their texts.
const std::pair<const char*, const char*> Operations[] = {
    {"INSERT", "messages.captions.inserted"},
    {"UPDATE", "messages.captions.updated"},
    {"DELETE", "messages.captions.deleted"},
};

// A filter's value; null when it selects all.
kis::Variant FilterValue(const QVariant& value)
{
    // SelectedValue and DateTime return an invalid QVariant when nothing is chosen, so the first
    // item of a list and a missing date both reach the procedure as null.
    return value.isValid() ? kis::Variant::FromQVariant(value) : kis::Variant::Null();
}

// A date with a time of day; null without a date.
QVariant DateTime(QDate date, QTime time)
{
    // The time counts only together with a date: 14:30 beside a missing date sets no limit at all.
    return date.isValid() ? QVariant(QDateTime(date, time)) : QVariant();
}

// Builds the columns in display order. Fields such as TABLE_NAME and PERSON_ID are present but
// neither shown nor offered for customizing; the three detail columns start hidden, and ShowLog
// switches them.
std::vector<kis::ui::GridColumn> LogColumns(QAbstractItemModel* operations)
{
    std::vector<kis::ui::GridColumn> columns;
    const auto add = [&columns](const char* field, const QString& caption, int width, bool visible,
                                bool customizable) -> kis::ui::GridColumn& {
        kis::ui::GridColumn column{QString::fromLatin1(field), caption, width};
        column.Visible = visible;
        column.Customizable = customizable;
        columns.push_back(column);
        // The reference points into the vector and holds only until the next add, which may
        // reallocate it; use it at once, as the OPERATION column does.
        return columns.back();
    };
    add("TABLE_NAME", {}, 100, false, false);
    add("TABLE_DESCRIPTION", QStringLiteral("Tabulka"), 140, true, true);
    add("RECORD_ID", QStringLiteral("Identifikátor"), 80, true, true);
    // The field holds the database's name, such as UPDATE; the lookup finds it in column 0 of the
    // operations model and shows the text of column 1.
    add("OPERATION", QStringLiteral("Operace"), 75, true, true).Lookup = {operations, 0, 1};
    add("PERSON_ID", {}, 60, false, false);
    add("PERSON_NAME", QStringLiteral("Pracovník"), 130, true, true);
    add("USER_NAME", QStringLiteral("Přihlášení"), 90, true, true);
    add("DATE_TIME", {}, 120, false, false);
    add("DATE", QStringLiteral("Datum"), 80, true, true);
    add("TIME", QStringLiteral("Čas"), 60, true, true);
    add("COLUMN_NAME", {}, 100, false, false);
    add("COLUMN_DESCRIPTION", QStringLiteral("Sloupec"), 110, false, true);
    add("OLD_VALUE", QStringLiteral("Původní hodnota"), 150, false, false);
    add("NEW_VALUE", QStringLiteral("Nová hodnota"), 150, false, false);
    return columns;
}

} // namespace

// The components are created as children of the frame, so the destructor closes them but deletes
// none.
TAdmFraLogging::TAdmFraLogging(QWidget* parent, const TVarList* parameters,
                               const TVarList* internalParameters)
    : TrpsFrame(parent, parameters, internalParameters), m_ui(std::make_unique<Ui::TAdmFraLogging>()),
      m_database(new TacDatabase(this)), m_transaction(new TacTransaction(this)),
      m_logData(new TacSelectProc(this)), m_lists(new TacSelectProc(this)),
      m_logModel(new kis::data::DataSetModel(m_logData, this)), m_operations(new QStandardItemModel(this))
{
    m_ui->setupUi(this);
    // No smaller than its filters need: squeezed, they showed neither their labels nor typed dates.
    setMinimumSize(QSize(500, 250).expandedTo(layout()->minimumSize()));
    m_database->setObjectName(QStringLiteral("Database"));
    m_transaction->setObjectName(QStringLiteral("traLogTransaction"));
    // With read_committed each new read sees the entries committed since the last one, although
    // the transaction stays open. With rec_version a row somebody is just changing is read in its
    // last committed version, not treated as a conflict.
    m_transaction->SetParams({QStringLiteral("read"), QStringLiteral("write"), QStringLiteral("nowait"),
                              QStringLiteral("read_committed"), QStringLiteral("rec_version")});
    m_transaction->SetDefaultDatabase(m_database);
    m_logData->setObjectName(QStringLiteral("LogDataProc"));
    m_logData->SetTransaction(m_transaction);
    m_lists->SetTransaction(m_transaction);
    // Column 0 is the database's name and column 1 the text. The grid's lookup and the operation
    // filter both rely on this order.
    for (const auto& [operation, key] : Operations)
        m_operations->appendRow({new QStandardItem(QString::fromLatin1(operation)),
                                 new QStandardItem(CentreMessage(QString::fromLatin1(key)))});

    kis::ui::Grid* grid = m_ui->LogGrid;
    grid->SetGroupByBoxVisible(false);
    grid->SetFilterRowVisible(false);
    grid->SetFilterPanelMode(kis::ui::FilterPanelMode::Always);
    grid->SetIncrementalSearch(true);
    grid->SetMultiSelect(false);
    grid->SetNoDataText(QStringLiteral("<Nejsou data k zobrazení>"));
    connect(m_ui->btnReadData, &QPushButton::clicked, this, [this] { ReadData(); });

    try {
        // A failed connection is shown and the frame is still built. If the database name was
        // already set by then, AfterCreate tries to open the connection once more.
        const auto* node =
            AdmObjectParameter<TaoLogging>(ParamValue(InternalParameters(), QLatin1String(csAdminObject)));
        if (node)
            Connect(*node);
    } catch (const std::exception& error) {
        acShowDatabaseException(error, QString(), this);
    }
}

TAdmFraLogging::~TAdmFraLogging()
{
    // Data sets are closed before their transaction ends, and the transaction before its
    // connection. The frame only reads, so a rollback loses nothing, and the exception is caught
    // because none may leave a destructor.
    m_logData->Close();
    m_lists->Close();
    try {
        if (m_transaction->InTransaction())
            m_transaction->Rollback();
        m_database->Close();
    } catch (const std::exception&) {
        // The connection goes with the frame either way.
    }
}

// Leaves the connection unnamed when the node has no database or server above it; AfterCreate
// takes the empty name as the sign to use the base company database.
void TAdmFraLogging::Connect(const TaoLogging& node)
{
    const TaoDatabase* database = node.DatabaseNode();
    const TaoServer* server = database ? database->ServerNode() : nullptr;
    if (!server)
        return;
    m_database->SetDatabaseName(server->DatabaseConnection(database->Name()));
    m_database->SetParams({QStringLiteral("user_name=") + (AppCentre ? AppCentre->User() : SystemAdmin()),
                           QStringLiteral("password=") + (AppCentre ? AppCentre->Password() : QString()),
                           QStringLiteral("sql_role_name=USERS")});
    m_database->Open();
}

void TAdmFraLogging::AfterCreate()
{
    TrpsFrame::AfterCreate();
    if (!AppCentre)
        return;
    try {
        m_logData->Close();
        if (m_database->DatabaseName().isEmpty()) {
            // Only the name and parameters are copied, not the connection itself, so closing this
            // frame does not close the application's connection.
            const TacDatabase* base = AppCentre->GetDatabases().Base;
            m_database->SetDatabaseName(base->DatabaseName());
            m_database->SetParams(base->Params());
        }
        if (!m_database->Connected())
            m_database->Open();
        // The frame's construction bound its data sets to the application's company database:
        // this frame works in the database of its object.
        m_transaction->SetDefaultDatabase(m_database);
        m_logData->SetDatabase(m_database);
        m_lists->SetDatabase(m_database);
        // Named only after the data set has its open database, where the procedure's parameters
        // come from; ReadData looks them up by name.
        m_logData->SetProcName(LogProcedure);
        FillComboBoxes();
    } catch (const std::exception& error) {
        acShowDatabaseException(error, QString(), this);
    }
}

void TAdmFraLogging::FillComboBoxes()
{
    const TacSQLWaitCursor cursor;
    if (!m_transaction->InTransaction())
        m_transaction->StartTransaction();
    // A role is identified by its name, so no value field is given and there is no id parameter to
    // set.
    FillComboBox(m_ui->RoleComboBox, QStringLiteral("P_SYS$ROLES_READ"), QStringLiteral("ROLE_NAME"), {}, {});
    FillComboBox(m_ui->EmployeeComboBox, QStringLiteral("P_GLO_OSOBY_READ_FULLNAME_ONLY"),
                 QStringLiteral("PLNE_JMENO"), QStringLiteral("ID"), QStringLiteral("AID"));
    FillComboBox(m_ui->TableComboBox, QStringLiteral("P_SYS$TABLES_READ"), QStringLiteral("DESCRIPTION"),
                 QStringLiteral("ID"), QStringLiteral("ATABLE_ID"));
    QComboBox* operations = m_ui->OperationComboBox;
    operations->clear();
    operations->addItem(CentreMessage(QStringLiteral("messages.captions.all_items")));
    // The shown text and the database's name as data: after the item for all comes INSERT at index
    // 1, so index 2 gives UPDATE.
    for (int row = 0; row < m_operations->rowCount(); ++row)
        operations->addItem(m_operations->item(row, 1)->text(), m_operations->item(row, 0)->text());
}

// One data set serves the lists in turn, so it is closed before it gets the next procedure. The
// first item stands for all and carries no data; SelectedValue relies on its being at index 0.
void TAdmFraLogging::FillComboBox(QComboBox* combo, const QString& procedure, const QString& textField,
                                  const QString& valueField, const QString& idParameter)
{
    combo->clear();
    combo->addItem(CentreMessage(QStringLiteral("messages.captions.all_items")));
    m_lists->Close();
    m_lists->SetProcName(procedure);
    if (!idParameter.isEmpty())
        m_lists->ParamByName(idParameter).SetValue(kis::Variant::Null());
    m_lists->Open();
    for (; !m_lists->Eof(); m_lists->Next()) {
        const QString text = m_lists->FieldByName(textField).AsString().trimmed();
        // Without a value field the trimmed text is its own value; otherwise the item carries the
        // record's integer id.
        combo->addItem(text, valueField.isEmpty() ? QVariant(text)
                                                  : QVariant(m_lists->FieldByName(valueField).AsInteger()));
    }
    m_lists->Close();
    combo->setCurrentIndex(0);
}

QVariant TAdmFraLogging::SelectedValue(const QComboBox* combo)
{
    // Index 0 means all and -1 means nothing is selected; both give an invalid value. An item at
    // index 3 with id 17 gives 17.
    return combo->currentIndex() > 0 ? combo->currentData() : QVariant();
}

void TAdmFraLogging::ReadData()
{
    const TacSQLWaitCursor cursor;
    // Closed before the filters are checked, so a refused interval leaves the log closed and not
    // with the entries of the previous filters.
    m_logData->Close();
    const auto param = [this](const char* name) -> kis::data::Param& {
        return m_logData->ParamByName(QString::fromLatin1(name));
    };
    param("AROLE").SetValue(FilterValue(SelectedValue(m_ui->RoleComboBox)));
    param("APERSON_ID").SetValue(FilterValue(SelectedValue(m_ui->EmployeeComboBox)));
    param("ATABLE_ID").SetValue(FilterValue(SelectedValue(m_ui->TableComboBox)));
    param("AOPERATION").SetValue(FilterValue(SelectedValue(m_ui->OperationComboBox)));
    const QVariant from = DateTime(m_ui->FromDateEdit->date(), m_ui->FromTimeEdit->time());
    const QVariant to = DateTime(m_ui->ToDateEdit->date(), m_ui->ToTimeEdit->time());
    param("ADATE_TIME_FROM").SetValue(FilterValue(from));
    param("ADATE_TIME_TO").SetValue(FilterValue(to));
    // Compared only when both limits are given; one limit alone is accepted, and so are two equal
    // ones.
    if (from.isValid() && to.isValid() && from.toDateTime() > to.toDateTime()) {
        acWarningMessage(CentreMessage(QStringLiteral("messages.errors.interval_error")));
        m_ui->FromDateEdit->setFocus();
        return;
    }
    const bool details = m_ui->ShowDetailsCheckBox->isChecked();
    param("ASHOW_DETAILS").SetValue(details ? 1 : 0);
    const bool dayInterval = m_ui->UseDayIntervalCheckBox->isChecked();
    const QTime dayFrom = m_ui->DayIntervalFromEdit->time();
    const QTime dayTo = m_ui->DayIntervalToEdit->time();
    // Sent only with the box ticked. The hours lie within one day: 22:00 to 06:00 is refused
    // below, while 08:00 to 08:00 passes.
    param("ADAY_INTERVAL_FROM").SetValue(dayInterval ? kis::Variant(dayFrom) : kis::Variant::Null());
    param("ADAY_INTERVAL_TO").SetValue(dayInterval ? kis::Variant(dayTo) : kis::Variant::Null());
    // An inverted day interval is refused as an error, no fault of the program.
    if (dayInterval && dayFrom > dayTo) {
        acErrorMessage(CentreMessage(QStringLiteral("messages.errors.interval_error")));
        m_ui->DayIntervalFromEdit->setFocus();
        return;
    }
    // The transaction begun for the filter lists is normally still open and is used again; a new
    // one starts only when there is none.
    if (!m_transaction->InTransaction())
        m_transaction->StartTransaction();
    m_logData->Open();
    ShowLog();
}

void TAdmFraLogging::ShowLog()
{
    kis::ui::Grid* grid = m_ui->LogGrid;
    // The grid binds its columns to the fields the open procedure gives.
    if (grid->SourceModel() != m_logModel) {
        // Done on the first successful read only; later reads refill the same model and keep the
        // columns.
        grid->SetSourceModel(m_logModel);
        grid->SetColumns(LogColumns(m_operations));
    }
    const bool details = m_ui->ShowDetailsCheckBox->isChecked();
    // Set on each read, as the box may have changed since the last one. The columns are found by
    // field name, so their order in LogColumns is free.
    for (int column = 0; column < grid->ColumnCount(); ++column)
        if (DetailFields.contains(grid->Column(column).FieldName))
            grid->SetColumnVisible(column, details);
}
