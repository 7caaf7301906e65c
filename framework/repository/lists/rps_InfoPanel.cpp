/*
 * Drives a side panel that shows the documents, the creation and state dates, and the notations of
 * one record of a table. The owner gives the table name, the known fields and then the record;
 * RecordChanged passes a new record only to the open page, and opening another page runs the same
 * path again. Documents and notations are read after a short timer, each through a transaction of
 * its own, while the record page is filled at once from a value function. User actions go to the
 * document or notation object, after which the list is refilled and UpdateActions derives the
 * enabled state of the actions again.
 */
#include "rps_InfoPanel.h"
#include "rps_NotationColumns.h"

#include "ui_rps_InfoPanel.h"

#include "repository/controls/rps_ImageList.h"
#include "repository/controls/rps_Utils.h"
#include "repository/forms/rps_SettingsStore.h"

#include "appframe/centre/ac_AppCentre.h"
#include "appframe/centre/ac_CentreLink.h"
#include "appframe/db/ac_DBComponents.h"
#include "appframe/db/ac_RecordsModel.h"
#include "appframe/models/ac_DocumentFile.h"
#include "appframe/models/ac_Documents.h"
#include "appframe/models/ac_Notations.h"
#include "appframe/runtime/ac_Component.h"
#include "appframe/runtime/ac_Utils.h"
#include "appframe/runtime/ac_VarList.h"
#include "appframe/ui/ac_Dialogs.h"
#include "appframe/ui/ac_ModalResult.h"
#include "appframe/ui/ac_WaitCursor.h"
#include "repository/forms/rps_ScanImage.h"

#include "core/BoundedFile.h"
#include "ui/SidePages.h"

#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFont>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QTableView>
#include <QTimer>
#include <QTreeWidget>

#include <algorithm>
#include <tuple>

namespace {

// The record's creation and state dates the record page knows, in its order. A state column's
// caption is the name of the state of that index.
struct RecordColumn
{
    const char* FieldName;
    int State;
};
// A table that defines only DATUM_ZARAZENO from this list gets a single state row, captioned with
// RecordStateName(1) and a colon. The rows follow the order here, not the order in which the owner
// names its fields.
constexpr RecordColumn RecordColumns[] = {
    {"DATUM_PORIZENO", 0},     {"DATUM_ZARAZENO", 1},   {"DATUM_KONTROLOVANO", 2}, {"DATUM_AKTIVOVANO_B", 3},
    {"DATUM_AKTIVOVANO_U", 4}, {"DATUM_AKTIVOVANO", 5}, {"DATUM_UZAVRENO", 6},
};
const QString CreatedBy = QStringLiteral("VYTVORIL");
const QString CreatedAt = QStringLiteral("DATUM_VYTVORENI");
// The time of the creation has a row of its own.
const QString CreatedAtTime = QStringLiteral("DATUM_VYTVORENI.TIME");

// Days, months and hours carry no leading zero, minutes and seconds do: 5 March 2024, seven
// minutes and nine seconds past two in the afternoon, gives "5.3.2024" and "14:07:09".
const QString ShortDate = QStringLiteral("d.M.yyyy");
const QString ShortTime = QStringLiteral("H:mm:ss");

// Chooses the text by the type of the value: a plain date has no time part, a date with time joins
// both formats with a blank, and other types use their own string form.
QString DisplayText(const kis::Variant& value)
{
    // An empty or null value must give an empty text, so that a label still showing the previous
    // record is cleared.
    if (value.IsEmptyOrNull())
        return {};
    switch (value.Type()) {
    case kis::VariantType::Date:
        return value.AsDate().toString(ShortDate);
    case kis::VariantType::DateTime:
        return value.AsDateTime().toString(ShortDate + u' ' + ShortTime);
    default:
        return value.AsString();
    }
}

} // namespace

// Builds the panel in a fixed order: the designed widgets first, then captions, actions and
// connections, then the data objects with their transactions, and the database last. UpdateActions
// at the end reads the list, the grid and both data objects, so it can only run once they are all
// set up.
TrpsInfoPanel::TrpsInfoPanel(QWidget* parent)
    : QWidget(parent), m_ui(std::make_unique<Ui::TrpsInfoPanel>()), m_documentsTimer(new QTimer(this)),
      m_notationsTimer(new QTimer(this)), m_documentsTransaction(new TacTransaction(this)),
      m_notationsTransaction(new TacTransaction(this)), m_documents(new TacDocuments(this)),
      m_notations(new TacNotations(this))
{
    m_ui->setupUi(this);
    setObjectName(QStringLiteral("dsRightSite"));
    const std::pair<QWidget*, const char*> pages[] = {{m_ui->DocumentsPage, "messages.captions.documents"},
                                                      {m_ui->RecordInfoPage, "messages.captions.record"},
                                                      {m_ui->NotationsPage, "messages.captions.notations"}};
    for (const auto& [page, key] : pages) {
        const QString caption = Message(QLatin1String(key));
        // Without a centre, Message gives an empty text, and the caption from the form design
        // stays.
        if (!caption.isEmpty())
            m_ui->tbPages->setItemText(m_ui->tbPages->indexOf(page), caption);
    }

    QTreeWidgetItem* header = m_ui->DocumentsList->headerItem();
    const char* const columnKeys[] = {"messages.captions.column_name", "messages.captions.column_date",
                                      "messages.captions.column_time", "messages.captions.column_size"};
    for (int column = 0; column < 4; ++column) {
        const QString caption = Message(QLatin1String(columnKeys[column]));
        if (!caption.isEmpty())
            header->setText(column, caption);
        if (column > 0)
            header->setTextAlignment(column, Qt::AlignRight | Qt::AlignVCenter);
    }
    QHeaderView* columns = m_ui->DocumentsList->header();
    // The name takes the width left over, while date, time and size are as wide as their contents.
    columns->setSectionResizeMode(0, QHeaderView::Stretch);
    for (int column = 1; column < 4; ++column)
        columns->setSectionResizeMode(column, QHeaderView::ResizeToContents);
    columns->setSectionsClickable(false);

    for (QAction* action : {m_ui->actLinkFromFile, m_ui->actLinkFromScan, m_ui->actShowDocument,
                            m_ui->actSaveAsDocument, m_ui->actDeleteDocument, m_ui->actDeleteAllDocuments}) {
        AssignActionImage(action);
        // The shortcut works only while the focus is in the widget the action was added to, or in
        // one of its children. Keys of the documents list therefore do not act on the notations
        // grid, and the other way round.
        action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    }
    m_ui->DocumentsList->addActions(
        {m_ui->actShowDocument, m_ui->actSaveAsDocument, m_ui->actDeleteDocument});
    // The two link actions belong to the whole panel, so their shortcuts work from each page; the
    // actions on a chosen document belong to the list alone.
    addActions({m_ui->actLinkFromFile, m_ui->actLinkFromScan});
    for (QAction* action :
         {m_ui->actNewNotation, m_ui->actDeleteNotation, m_ui->actSaveNotations, m_ui->actCancelNotations}) {
        AssignActionImage(action);
        action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        m_ui->NotationsGrid->addAction(action);
    }
    connect(m_ui->actLinkFromFile, &QAction::triggered, this, &TrpsInfoPanel::actLinkFromFileExecute);
    connect(m_ui->actLinkFromScan, &QAction::triggered, this, &TrpsInfoPanel::actLinkFromScanExecute);
    connect(m_ui->actShowDocument, &QAction::triggered, this, &TrpsInfoPanel::actShowDocumentExecute);
    connect(m_ui->actSaveAsDocument, &QAction::triggered, this, &TrpsInfoPanel::actSaveAsDocumentExecute);
    connect(m_ui->actDeleteDocument, &QAction::triggered, this, &TrpsInfoPanel::actDeleteDocumentExecute);
    connect(m_ui->actDeleteAllDocuments, &QAction::triggered, this,
            &TrpsInfoPanel::actDeleteAllDocumentsExecute);
    connect(m_ui->actNewNotation, &QAction::triggered, this, &TrpsInfoPanel::actNewNotationExecute);
    connect(m_ui->actDeleteNotation, &QAction::triggered, this, &TrpsInfoPanel::actDeleteNotationExecute);
    connect(m_ui->actSaveNotations, &QAction::triggered, this, &TrpsInfoPanel::SaveNotations);
    connect(m_ui->actCancelNotations, &QAction::triggered, this, &TrpsInfoPanel::CancelNotations);
    // The signal covers the whole application; NotationsFocusChanged picks out the moves that
    // leave the notations grid.
    connect(qApp, &QApplication::focusChanged, this, &TrpsInfoPanel::NotationsFocusChanged);
    connect(m_ui->DocumentsList, &QTreeWidget::itemDoubleClicked, m_ui->actShowDocument, &QAction::trigger);
    connect(m_ui->DocumentsList, &QTreeWidget::itemSelectionChanged, this, &TrpsInfoPanel::UpdateActions);
    connect(m_ui->DocumentsList, &QWidget::customContextMenuRequested, this,
            &TrpsInfoPanel::ShowDocumentsMenu);
    connect(m_ui->NotationsGrid, &QWidget::customContextMenuRequested, this,
            &TrpsInfoPanel::ShowNotationsMenu);
    connect(m_ui->tbPages, &kis::ui::SidePages::currentChanged, this, &TrpsInfoPanel::PageChanged);

    m_documentsTransaction->setObjectName(QStringLiteral("traDocuments"));
    m_notationsTransaction->setObjectName(QStringLiteral("traNotations"));
    m_documents->setObjectName(QStringLiteral("Documents"));
    m_notations->setObjectName(QStringLiteral("Notations"));
    // Documents and notations each get their own transaction, so work on one does not run inside
    // the other's.
    m_documents->SetTransaction(m_documentsTransaction);
    m_notations->SetTransaction(m_notationsTransaction);
    QTableView* notationsGrid = m_ui->NotationsGrid;
    // The grid shows a columns model laid over the record model of the notations. Row numbers are
    // used for both alike: the row from AppendPending becomes a row of the grid, and the grid's
    // current row goes to DeleteNotation.
    notationsGrid->setModel(new TrpsNotationColumns(*m_notations->Notations(), notationsGrid));
    notationsGrid->setWordWrap(false);
    notationsGrid->verticalHeader()->setDefaultSectionSize(notationsGrid->fontMetrics().height() + 6);
    QHeaderView* notationColumns = notationsGrid->horizontalHeader();
    notationColumns->setMinimumSectionSize(20);
    notationColumns->setSectionResizeMode(TrpsNotationColumns::clValue, QHeaderView::Stretch);
    // The designed widths, or what the longest date and time need in this font.
    const std::tuple<int, int, QString> created[] = {
        {TrpsNotationColumns::clDate, 58, QStringLiteral("28.12.2088")},
        {TrpsNotationColumns::clTime, 52, QStringLiteral("23:59")}};
    for (const auto& [column, width, longest] : created) {
        notationColumns->setSectionResizeMode(column, QHeaderView::Fixed);
        // With a date that needs 40 pixels, 40 + 12 = 52 is below 58 and the designed 58 stays;
        // with one that needs 60, the column becomes 72 wide. The columns are fixed, so this width
        // has to suffice for each row.
        notationsGrid->setColumnWidth(
            column, std::max(width, notationsGrid->fontMetrics().horizontalAdvance(longest) + 12));
    }
    // Esc in the text of a new notation drops the notation; an ended cell edit changes what can be
    // saved.
    connect(m_ui->NotationsGrid->itemDelegate(), &QAbstractItemDelegate::closeEditor, this,
            [this](QWidget*, QAbstractItemDelegate::EndEditHint hint) {
                TacRecordsModel* model = m_notations->Notations();
                // RevertModelCache is the hint for an edit given up. Only a pending row whose text
                // is still empty is dropped; a pending row that already holds text stays and can
                // still be saved.
                if (hint == QAbstractItemDelegate::RevertModelCache && model->PendingRow() >= 0 &&
                    model->Value(model->PendingRow(), QStringLiteral("VALUE")).AsString().isEmpty())
                    model->CancelPending();
                // Queued, because NotationsChanged looks for an editor in the cell, and while this
                // signal is being handled the view may not have let go of it yet.
                QMetaObject::invokeMethod(this, &TrpsInfoPanel::UpdateActions, Qt::QueuedConnection);
            });
    for (QTimer* timer : {m_documentsTimer, m_notationsTimer}) {
        // Starting a running single-shot timer begins its interval anew. Moving quickly over ten
        // records thus leads to one read, for the record on which the focus stays longer than
        // RefreshDelay.
        timer->setSingleShot(true);
        timer->setInterval(RefreshDelay);
    }
    connect(m_documentsTimer, &QTimer::timeout, this, &TrpsInfoPanel::RefreshDocuments);
    connect(m_notationsTimer, &QTimer::timeout, this, &TrpsInfoPanel::RefreshNotations);
    SetDatabase(AppCentre ? AppCentre->GetDatabases().Base : nullptr);
    UpdateActions();
}

TrpsInfoPanel::~TrpsInfoPanel()
{
    // No read may start while the models go.
    m_documentsTimer->disconnect(this);
    m_notationsTimer->disconnect(this);
}

// Gives an empty text while there is no centre, so callers must be able to do with an empty
// caption.
QString TrpsInfoPanel::Message(const QString& key) const
{
    return AppCentre ? CentreMessage(key) : QString();
}

// Sets the same database for both transactions. Null is allowed: the refresh methods and CanLink
// test for a database before they go on.
void TrpsInfoPanel::SetDatabase(TacDatabase* database)
{
    for (TacTransaction* transaction : {m_documentsTransaction, m_notationsTransaction}) {
        transaction->SetDefaultDatabase(database);
        if (AppCentre)
            transaction->SetLogger(AppCentre->DefaultLogger());
    }
}

// Drops what was read for the former table and empties the list, but starts no read itself; that
// comes with the next RecordChanged, for instance through SetRecord. The notations are told the
// table here, the documents only together with a record in PointDocumentsAtRecord.
void TrpsInfoPanel::SetTableName(const QString& tableName)
{
    m_tableName = tableName;
    m_documents->SetActive(false);
    m_notations->SetActive(false);
    m_notations->SetTableName(tableName);
    FillDocumentsItems();
    UpdateActions();
}

// Rebuilds the rows of the record page and fills them at once from the current record. Labels
// obtained from RecordInfoValue before this call are deleted by it.
void TrpsInfoPanel::SetRecordFields(const QStringList& fieldNames)
{
    m_recordFields = fieldNames;
    BuildRecordInfo();
    RefreshRecordInfo();
}

// An absent id means that no record is focused. The value function is kept and called again at
// each refresh of the record page, so whatever it refers to must stay valid until another function
// replaces it.
void TrpsInfoPanel::SetRecord(std::optional<int> id, TrpsRecordValues values)
{
    m_recordID = id;
    m_values = std::move(values);
    RecordChanged();
}

kis::ui::SidePages* TrpsInfoPanel::tbPages() const
{
    return m_ui->tbPages;
}

QWidget* TrpsInfoPanel::DocumentsPage() const
{
    return m_ui->DocumentsPage;
}

QWidget* TrpsInfoPanel::RecordInfoPage() const
{
    return m_ui->RecordInfoPage;
}

QWidget* TrpsInfoPanel::NotationsPage() const
{
    return m_ui->NotationsPage;
}

void TrpsInfoPanel::RemovePage(QWidget* page)
{
    m_ui->tbPages->removeItem(m_ui->tbPages->indexOf(page));
}

QTreeWidget* TrpsInfoPanel::DocumentsList() const
{
    return m_ui->DocumentsList;
}

QTableView* TrpsInfoPanel::NotationsGrid() const
{
    return m_ui->NotationsGrid;
}

QAction* TrpsInfoPanel::actLinkFromFile() const
{
    return m_ui->actLinkFromFile;
}

QAction* TrpsInfoPanel::actLinkFromScan() const
{
    return m_ui->actLinkFromScan;
}

QAction* TrpsInfoPanel::actShowDocument() const
{
    return m_ui->actShowDocument;
}

QAction* TrpsInfoPanel::actSaveAsDocument() const
{
    return m_ui->actSaveAsDocument;
}

QAction* TrpsInfoPanel::actDeleteDocument() const
{
    return m_ui->actDeleteDocument;
}

QAction* TrpsInfoPanel::actDeleteAllDocuments() const
{
    return m_ui->actDeleteAllDocuments;
}

QAction* TrpsInfoPanel::actNewNotation() const
{
    return m_ui->actNewNotation;
}

QAction* TrpsInfoPanel::actDeleteNotation() const
{
    return m_ui->actDeleteNotation;
}

QAction* TrpsInfoPanel::actSaveNotations() const
{
    return m_ui->actSaveNotations;
}

QAction* TrpsInfoPanel::actCancelNotations() const
{
    return m_ui->actCancelNotations;
}

// Finds the value label by its object name, so the field "DATUM_ZARAZENO" is looked up as
// "lblDATUM_ZARAZENO". The result is null when the page has no row for the field, and the spelling
// must match the constants in letter case too.
QLabel* TrpsInfoPanel::RecordInfoValue(const QString& fieldName) const
{
    return m_ui->RecordInfoPage->findChild<QLabel*>(QStringLiteral("lbl") + fieldName);
}

// Tells whether there is a table, a record and a database to work with. ActivateDocuments relies
// on it before it dereferences the record id.
bool TrpsInfoPanel::CanLink() const
{
    return !m_tableName.isEmpty() && m_recordID.has_value() && m_documentsTransaction->DefaultDatabase();
}

// Brings the open page in line with the current record, both after a new record and after a change
// of page. The record page needs no read of its own and is refreshed at once; the other two wait
// for their timers.
void TrpsInfoPanel::RecordChanged()
{
    // Only the open page follows; documents and notations once the focus has settled.
    QWidget* page = m_ui->tbPages->currentWidget();
    if (!m_recordID) {
        // A read still waiting for the former record must not run once no record is focused.
        m_documentsTimer->stop();
        m_notationsTimer->stop();
        // Dropped, not forgotten: the same record focused again (the list read anew) is read again.
        m_documents->SetActive(false);
        m_notations->ClearNotations();
        FillDocumentsItems();
    } else if (!m_tableName.isEmpty() && page == m_ui->DocumentsPage) {
        m_documentsTimer->start();
    } else if (!m_tableName.isEmpty() && page == m_ui->NotationsPage) {
        m_notationsTimer->start();
    }
    if (page == m_ui->RecordInfoPage)
        RefreshRecordInfo();
    UpdateActions();
}

// A page that was closed has missed the record changes meanwhile, so opening it is treated like a
// change of the record.
void TrpsInfoPanel::PageChanged()
{
    RecordChanged();
}

void TrpsInfoPanel::RefreshDocuments()
{
    m_documentsTimer->stop();
    // Tested again because the table or the database can have changed since the timer was started:
    // SetTableName and SetDatabase do not stop it.
    if (m_tableName.isEmpty() || !m_recordID || !m_documentsTransaction->DefaultDatabase())
        return;
    // Run by the timer, also inside a modal box's loop: nothing may escape into the event loop. A
    // record without a reference identity has no documents to list.
    PointDocumentsAtRecord(false);
    // Filled whatever the outcome: after a failure the documents are inactive, and the list
    // becomes empty instead of showing another record's documents.
    FillDocumentsItems();
}

// Points the documents at the current table and record and tells whether they are active
// afterwards. The record id must be present. With explain, used when the user asked for something,
// a failure is shown in a message; without it, used by the timer, an EDocumentsError is swallowed.
bool TrpsInfoPanel::PointDocumentsAtRecord(bool explain)
{
    try {
        m_documents->SetReference(m_tableName, *m_recordID);
        // Pointed at before, the record is not read again by the reference: its documents dropped
        // meanwhile are read now, and asked for, its lack of a reference is told once more.
        if (!m_documents->Active() && (explain || m_documents->IDReference() >= 0))
            m_documents->SetActive(true);
    } catch (const EDocumentsError& error) {
        // Not the documents of the record pointed at before either.
        m_documents->SetActive(false);
        if (explain)
            acErrorMessage(error.Message());
        return false;
    }
    return m_documents->Active();
}

// Reads the notations of the current record, activating them first if needed. When they already
// point at this record with a valid reference, they are only read again; otherwise the reference
// is set anew.
void TrpsInfoPanel::RefreshNotations()
{
    m_notationsTimer->stop();
    if (m_tableName.isEmpty() || !m_recordID || !m_notationsTransaction->DefaultDatabase())
        return;
    if (!m_notations->Active())
        m_notations->SetActive(true);
    // Activation may have failed, and without active notations there is nothing to point at the
    // record.
    if (!m_notations->Active())
        return;
    // The record pointed at already (the list read anew, the page opened again): read again.
    if (m_notations->IDRecord() == *m_recordID &&
        m_notations->TableName().compare(m_tableName, Qt::CaseInsensitive) == 0 &&
        m_notations->IDReference() >= 0)
        m_notations->NotationsRead();
    else
        m_notations->SetReference(m_tableName, *m_recordID);
    UpdateActions();
}

// Makes sure that the documents are those of the focused record before something is added to them.
// If record 7 was read and the user moves to 8 and links a file before the timer fires, the ids
// differ and the documents are pointed at 8 first; otherwise the file would go to 7.
bool TrpsInfoPanel::ActivateDocuments()
{
    if (!CanLink())
        return false;
    if (!m_documents->Active() || m_documents->IDRecord() != *m_recordID ||
        m_documents->TableName().compare(m_tableName, Qt::CaseInsensitive) != 0)
        return PointDocumentsAtRecord(true);
    return m_documents->Active();
}

// Rebuilds the list from the documents in memory without reading the database. Inactive documents
// give an empty list. It must run after each change of the documents, because the items refer to
// them by index.
void TrpsInfoPanel::FillDocumentsItems()
{
    QTreeWidget* list = m_ui->DocumentsList;
    list->setUpdatesEnabled(false);
    list->clear();
    if (m_documents->Active()) {
        for (int index = 0; index < m_documents->Count(); ++index) {
            const TacDocument* document = m_documents->Documents(index);
            auto* item = new QTreeWidgetItem(list);
            item->setText(0, document->Name());
            item->setIcon(0, GetShellIcon(document->Name()));
            // The index is what links the item to its document; SelectedDocument reads it back.
            item->setData(0, Qt::UserRole, index);
            item->setText(1, document->CreateTime().toString(ShortDate));
            item->setText(2, document->CreateTime().toString(ShortTime));
            // BytesToWords is given a 32-bit number, so larger sizes are capped instead of
            // wrapping round: 5368709120 bytes are shown as 4294967295, where a bare cast would
            // give 1073741824.
            item->setText(3,
                          BytesToWords(static_cast<quint32>(std::min<qint64>(document->Size(), UINT32_MAX))));
            for (int column = 1; column < 4; ++column)
                item->setTextAlignment(column, Qt::AlignRight | Qt::AlignVCenter);
        }
    }
    list->setUpdatesEnabled(true);
    UpdateActions();
}

// Creates a caption and a value label for each known field that the table defines. The texts of
// the values are left empty here; RefreshRecordInfo fills them.
void TrpsInfoPanel::BuildRecordInfo()
{
    QGridLayout* grid = m_ui->layRecordInfo;
    // A layout item does not own its widget, so both are deleted; deleting the item alone would
    // leave the old labels on the page, where they would still be found by name.
    while (QLayoutItem* item = grid->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    int row = 0;
    const auto addRow = [&](const QString& caption, const QString& name) {
        auto* label = new QLabel(caption, m_ui->RecordInfoPage);
        QFont bold = label->font();
        bold.setBold(true);
        label->setFont(bold);
        auto* value = new QLabel(m_ui->RecordInfoPage);
        // The prefix and the field name are the only link between a label and its field:
        // RefreshRecordInfo and RecordInfoValue both depend on it.
        value->setObjectName(QStringLiteral("lbl") + name);
        value->setTextInteractionFlags(Qt::TextSelectableByMouse);
        grid->addWidget(label, row, 0);
        grid->addWidget(value, row, 1);
        ++row;
    };
    const auto defined = [this](const QString& field) {
        return m_recordFields.contains(field, Qt::CaseInsensitive);
    };
    if (defined(CreatedBy))
        addRow(Message(QStringLiteral("messages.captions.created")), CreatedBy);
    // One field gives two rows, the second under a name that is no field of the table.
    if (defined(CreatedAt)) {
        addRow(Message(QStringLiteral("messages.captions.create_date")), CreatedAt);
        addRow(Message(QStringLiteral("messages.captions.create_time")), CreatedAtTime);
    }
    for (const RecordColumn& column : RecordColumns)
        if (defined(QLatin1String(column.FieldName)))
            addRow(RecordStateName(column.State) + u':', QLatin1String(column.FieldName));
    grid->setColumnStretch(1, 1);
}

// Goes through the labels of the page and derives each field from the label's name, so it needs no
// list of the rows built. Without a record or a value function the values are null and the labels
// become empty.
void TrpsInfoPanel::RefreshRecordInfo()
{
    TacHourGlassCursor cursor;
    const auto value = [this](const QString& field) {
        const std::optional<kis::Variant> found = m_recordID && m_values ? m_values(field) : std::nullopt;
        return found ? *found : kis::Variant::Null();
    };
    const QList<QLabel*> labels = m_ui->RecordInfoPage->findChildren<QLabel*>();
    for (QLabel* label : labels) {
        const QString name = label->objectName();
        // The caption labels get no object name when they are built and are passed over here,
        // which keeps their texts.
        if (!name.startsWith(QLatin1String("lbl")))
            continue;
        // Cuts off the three letters of the prefix: "lblVYTVORIL" gives "VYTVORIL".
        const QString field = name.mid(3);
        if (field == CreatedAt || field == CreatedAtTime) {
            // Both rows of the creation read the same field; the name with ".TIME" only chooses
            // the format. An invalid moment gives an empty text in either format.
            const kis::Variant created = value(CreatedAt);
            const QDateTime moment = created.IsEmptyOrNull() ? QDateTime() : created.AsDateTime();
            label->setText(field == CreatedAt ? moment.toString(ShortDate) : moment.toString(ShortTime));
        } else {
            label->setText(DisplayText(value(field)));
        }
    }
}

// Derives the state of the actions from the current data and selection, without remembering
// anything, so it can be called at any time after the constructor has set up the objects. The
// owner's filter comes last and can only take an action away.
void TrpsInfoPanel::UpdateActions()
{
    const bool canLink = CanLink();
    m_ui->actLinkFromFile->setEnabled(canLink);
    m_ui->actLinkFromScan->setEnabled(canLink);
    const bool selected = SelectedDocument() >= 0;
    m_ui->actShowDocument->setEnabled(selected);
    m_ui->actSaveAsDocument->setEnabled(selected);
    m_ui->actDeleteDocument->setEnabled(selected);
    m_ui->actDeleteAllDocuments->setEnabled(m_ui->DocumentsList->topLevelItemCount() > 0);
    // A negative reference means that the record has none to which notations could belong.
    const bool notations = canLink && m_notations->Active() && m_notations->IDReference() >= 0;
    const bool writing = NotationsChanged();
    // Only one notation is written at a time: new and delete wait until the present one is saved
    // or cancelled.
    m_ui->actNewNotation->setEnabled(notations && !writing);
    m_ui->actDeleteNotation->setEnabled(notations && !writing &&
                                        m_ui->NotationsGrid->currentIndex().isValid());
    m_ui->actSaveNotations->setEnabled(notations && writing);
    // Depends on the writing alone, not on the record or the database, so that a started notation
    // can be dropped in any case. For the same reason this action is not among those put to the
    // filter below.
    m_ui->actCancelNotations->setEnabled(writing);
    if (!m_actionFilter)
        return;
    for (QAction* action : {m_ui->actLinkFromFile, m_ui->actLinkFromScan, m_ui->actShowDocument,
                            m_ui->actSaveAsDocument, m_ui->actDeleteDocument, m_ui->actDeleteAllDocuments,
                            m_ui->actNewNotation, m_ui->actDeleteNotation, m_ui->actSaveNotations})
        if (action->isEnabled() && !m_actionFilter(action))
            action->setEnabled(false);
}

void TrpsInfoPanel::SetActionFilter(TrpsPanelActionFilter filter)
{
    m_actionFilter = std::move(filter);
    UpdateActions();
}

// Gives the index of the first selected document, or -1 when nothing is selected, the documents
// are inactive or the stored index lies beyond their count. The last test matters because the list
// is refilled separately from the documents.
int TrpsInfoPanel::SelectedDocument() const
{
    const QList<QTreeWidgetItem*> selected = m_ui->DocumentsList->selectedItems();
    if (selected.isEmpty() || !m_documents->Active())
        return -1;
    const int index = selected.front()->data(0, Qt::UserRole).toInt();
    return index < m_documents->Count() ? index : -1;
}

void TrpsInfoPanel::ShowDocumentsMenu(const QPoint& position)
{
    QMenu menu(this);
    menu.addActions({m_ui->actLinkFromFile, m_ui->actLinkFromScan});
    menu.addSeparator();
    menu.addActions({m_ui->actShowDocument, m_ui->actSaveAsDocument, m_ui->actDeleteDocument,
                     m_ui->actDeleteAllDocuments});
    // The position arrives in coordinates of the viewport, below the header, and must be mapped
    // from there.
    menu.exec(m_ui->DocumentsList->viewport()->mapToGlobal(position));
}

void TrpsInfoPanel::ShowNotationsMenu(const QPoint& position)
{
    // No change of the grid's current cell is connected to UpdateActions, so the delete action is
    // brought up to date just before the menu shows it.
    UpdateActions();
    QMenu menu(this);
    menu.addActions(
        {m_ui->actNewNotation, m_ui->actDeleteNotation, m_ui->actSaveNotations, m_ui->actCancelNotations});
    menu.exec(m_ui->NotationsGrid->viewport()->mapToGlobal(position));
}

// Looks for the name among the documents now loaded, so these must be the ones of the target
// record: both callers run ActivateDocuments first. A free name needs no question.
bool TrpsInfoPanel::MayLinkUnder(const QString& name)
{
    // The database keeps one document of a name (in any letter case) per record: linking another
    // under it replaces the stored one, so the user decides, as he decides a deletion.
    const int index = m_documents->IndexOf(name);
    if (index < 0)
        return true;
    return acMessageDlg(MessageWithParam(QStringLiteral("messages.confirmations.replace_document"),
                                         m_documents->Documents(index)->Name()),
                        mtConfirmation, {mbYes, mbNo}, 0) == mrYes;
}

// Links a file to the focused record and tells whether a document was added. The question about
// replacing comes before the file is read, so a refusal costs no reading. A file that cannot be
// read or exceeds MaxDocumentBytes is reported with the reason.
bool TrpsInfoPanel::LinkFile(const QString& fileName)
{
    bool linked = false;
    const QFileInfo file(fileName);
    if (ActivateDocuments() && MayLinkUnder(file.fileName())) {
        TacHourGlassCursor cursor;
        QString error;
        if (const std::optional<QByteArray> content = kis::ReadFileWithin(fileName, MaxDocumentBytes, error))
            linked = m_documents->Add(file.fileName(), file.absoluteFilePath(), *content) != nullptr;
        else
            acErrorMessage(QStringLiteral("Soubor \"%1\" nelze připojit. %2").arg(file.fileName(), error));
    }
    // Reached on failure too, since ActivateDocuments may have switched the documents to another
    // record.
    FillDocumentsItems();
    return linked;
}

void TrpsInfoPanel::actLinkFromFileExecute()
{
    QFileDialog dialog(this, u' ' + Message(QStringLiteral("messages.captions.link_documents")));
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setNameFilters(
        {Message(QStringLiteral("messages.filters.txt")), Message(QStringLiteral("messages.filters.all"))});
    dialog.selectNameFilter(Message(QStringLiteral("messages.filters.all")));
    if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty())
        LinkFile(dialog.selectedFiles().front());
    else
        FillDocumentsItems();
}

// Opens the scan window as a modal dialog and hands what it returns to CloseModalScanImage. The
// three parameters start as no picture, no name and no success.
void TrpsInfoPanel::actLinkFromScanExecute()
{
    TVarList internal;
    internal.PutValue(QLatin1String(csScanPicture), QByteArray());
    internal.PutValue(QLatin1String(csPictureName), false);
    internal.PutValue(QLatin1String(csResultParam), false);
    // A guarded pointer, because the modal window runs an event loop in which it may be deleted;
    // the test after ShowModal then skips the deletion.
    const QPointer<TrpsScanImage> scan = CreateComponent<TrpsScanImage>(this, nullptr, &internal);
    TVarList returned;
    TVarList returnedInternal;
    const int result = scan->ShowModal(&returned, &returnedInternal);
    if (scan)
        scan->deleteLater();
    if (result != 0)
        CloseModalScanImage(returnedInternal);
}

// Takes over the result of the scan window. A picture is linked only if the result is true, the
// picture holds bytes and the documents could be activated; otherwise the list is merely refilled.
void TrpsInfoPanel::CloseModalScanImage(const TVarList& internalParameters)
{
    TacHourGlassCursor cursor;
    if (!internalParameters.Exists(QLatin1String(csResultParam))) {
        acErrorMessage(MessageWithParam(QStringLiteral("messages.errors.expected_param_not_found"),
                                        QLatin1String(csResultParam)));
        return;
    }
    const kis::Variant result = internalParameters.GetValue(QLatin1String(csResultParam));
    const kis::Variant picture = internalParameters.Exists(QLatin1String(csScanPicture))
                                     ? internalParameters.GetValue(QLatin1String(csScanPicture))
                                     : kis::Variant::Null();
    if (!result.IsEmptyOrNull() && result.AsBool() && !picture.IsEmptyOrNull() &&
        !picture.AsBytes().isEmpty() && ActivateDocuments()) {
        // The name is completed before it is compared with the stored ones: a picture called
        // "scan1" is looked up and stored as "scan1.png".
        const QString name =
            internalParameters.GetValue(QLatin1String(csPictureName)).AsString() + QStringLiteral(".png");
        const QByteArray content = picture.AsBytes();
        // Tested before the question about replacing, so the user is not asked to confirm
        // something that is then refused. A picture of exactly MaxDocumentBytes is still accepted.
        if (content.size() > MaxDocumentBytes)
            acErrorMessage(QStringLiteral("Naskenovaný obrázek \"%1\" nelze připojit. %2")
                               .arg(name, kis::TooLargeFileText(content.size(), MaxDocumentBytes)));
        else if (MayLinkUnder(name))
            m_documents->Add(name, QString(), content);
    }
    FillDocumentsItems();
}

void TrpsInfoPanel::actShowDocumentExecute()
{
    const int index = SelectedDocument();
    if (index >= 0)
        m_documents->Documents(index)->Open();
}

void TrpsInfoPanel::actSaveAsDocumentExecute()
{
    const int index = SelectedDocument();
    if (index < 0)
        return;
    TacDocument* document = m_documents->Documents(index);
    QFileDialog dialog(this, Message(QStringLiteral("messages.captions.save_document")));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setNameFilters({Message(QStringLiteral("messages.filters.all"))});
    // Keeps the document's type when the user types a bare name: for "report.pdf" the suffix is
    // "pdf", and "copy" is saved as "copy.pdf".
    dialog.setDefaultSuffix(QFileInfo(document->Name()).suffix());
    dialog.selectFile(acSafeDocumentFileName(document->Name()));
    if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty())
        document->SaveToFile(dialog.selectedFiles().front());
}

// Deletes the selected document after the user confirms it by name. The list is refilled
// afterwards because the remaining documents can have other indexes than the items hold.
void TrpsInfoPanel::actDeleteDocumentExecute()
{
    const int index = SelectedDocument();
    if (index < 0)
        return;
    const QString name = m_documents->Documents(index)->Name();
    if (acMessageDlg(MessageWithParam(QStringLiteral("messages.confirmations.delete_document"), name),
                     mtConfirmation, {mbYes, mbNo}, 0) != mrYes)
        return;
    m_documents->Delete(index);
    FillDocumentsItems();
}

void TrpsInfoPanel::actDeleteAllDocumentsExecute()
{
    if (!m_documents->Active() ||
        acMessageDlg(Message(QStringLiteral("messages.confirmations.delete_all_documents")), mtConfirmation,
                     {mbYes, mbNo}, 0) != mrYes)
        return;
    // A failure is shown to the user, and the refill below runs in either case, so the list shows
    // what the documents hold after the attempt.
    try {
        m_documents->DeleteAll();
    } catch (const EDocumentsError& error) {
        acErrorMessage(error.Message());
    }
    FillDocumentsItems();
}

// Appends a pending row and opens its text cell for writing. While another notation is being
// written nothing happens, so there is at most one pending row from here.
void TrpsInfoPanel::actNewNotationExecute()
{
    if (!m_notations->Active() || NotationsChanged())
        return;
    // Nothing is written before the user saves the notation.
    const int row = m_notations->Notations()->AppendPending();
    const QModelIndex cell = m_ui->NotationsGrid->model()->index(row, TrpsNotationColumns::clValue);
    m_ui->NotationsGrid->setFocus();
    // The cell must become the current one before it is edited, because NotationEditor looks for
    // an open editor only in the current row.
    m_ui->NotationsGrid->setCurrentIndex(cell);
    m_ui->NotationsGrid->edit(cell);
    UpdateActions();
}

// Gives the open editor of the text column in the current row, whichever column is current, or
// null when there is none. The view returns an open cell editor as the widget of its index.
QWidget* TrpsInfoPanel::NotationEditor() const
{
    const QTableView* grid = m_ui->NotationsGrid;
    const QModelIndex current = grid->currentIndex();
    return current.isValid() ? grid->indexWidget(current.siblingAtColumn(TrpsNotationColumns::clValue))
                             : nullptr;
}

// Covers both ways of writing: a new notation waiting in its pending row, with or without an
// editor, and an existing one with its editor open. An open editor counts even if its text is
// unchanged.
bool TrpsInfoPanel::NotationsChanged() const
{
    return m_notations->Notations()->PendingRow() >= 0 || NotationEditor();
}

// Ends an open edit, then writes the pending row if there is one. For an existing notation
// PendingRow is negative, and the commit from the editor is all that is done.
void TrpsInfoPanel::SaveNotations()
{
    if (QWidget* editor = NotationEditor()) {
        QAbstractItemDelegate* delegate = m_ui->NotationsGrid->itemDelegate();
        // The commit has to come before the pending row is examined: the typed text is still only
        // in the editor, and the row would look empty and be dropped.
        emit delegate->commitData(editor);
        emit delegate->closeEditor(editor, QAbstractItemDelegate::SubmitModelCache);
    }
    TacRecordsModel* model = m_notations->Notations();
    if (const int row = model->PendingRow(); row >= 0) {
        // A text of blanks alone counts as empty, so a new notation holding "   " is dropped
        // instead of written.
        if (model->Value(row, QStringLiteral("VALUE")).AsString().trimmed().isEmpty())
            model->CancelPending();
        else
            model->PostPending();
    }
    UpdateActions();
}

// Closes an open editor without taking its text, then drops the pending row. The second step is
// needed because the handler of closeEditor keeps a pending row that already holds text.
void TrpsInfoPanel::CancelNotations()
{
    if (QWidget* editor = NotationEditor())
        emit m_ui->NotationsGrid->itemDelegate()->closeEditor(editor,
                                                              QAbstractItemDelegate::RevertModelCache);
    m_notations->Notations()->CancelPending();
    UpdateActions();
}

// Asks whether to save a notation being written when the focus leaves the grid for another widget
// of the same window.
void TrpsInfoPanel::NotationsFocusChanged(QWidget* old, QWidget* now)
{
    QTableView* grid = m_ui->NotationsGrid;
    // The cell editor is a descendant of the grid, so moving between the grid and its editor does
    // not count as leaving.
    const auto inGrid = [grid](const QWidget* widget) {
        return widget && (widget == grid || grid->isAncestorOf(widget));
    };
    // Only a move within the window counts: a box that opens over it leaves the writing alone.
    if (m_askingNotation || !inGrid(old) || inGrid(now) || !now || now->window() != grid->window())
        return;
    // Queued, so that the message box opens only after the change of focus has been completed.
    QMetaObject::invokeMethod(
        this,
        [this] {
            // Tested again, because the writing may have been saved or cancelled, or another
            // question opened, before this call is delivered.
            if (m_askingNotation || !NotationsChanged())
                return;
            // The box moves the focus and runs its own event loop; the flag keeps these moves from
            // raising a second question.
            m_askingNotation = true;
            const int answer =
                acMessageDlg(Message(QStringLiteral("messages.confirmations.post_note_record")),
                             mtConfirmation, {mbYes, mbNo}, 0);
            m_askingNotation = false;
            if (answer == mrYes)
                SaveNotations();
            else
                CancelNotations();
        },
        Qt::QueuedConnection);
}

// Deletes the notation of the current row after a confirmation. The action is enabled only while
// nothing is being written, so the row normally stands for a stored notation.
void TrpsInfoPanel::actDeleteNotationExecute()
{
    const QModelIndex current = m_ui->NotationsGrid->currentIndex();
    if (!current.isValid() || acMessageDlg(Message(QStringLiteral("messages.confirmations.delete_note")),
                                           mtConfirmation, {mbYes, mbNo}, 0) != mrYes)
        return;
    m_notations->DeleteNotation(current.row());
    UpdateActions();
}
