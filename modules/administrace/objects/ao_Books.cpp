/*
 * Builds the administration tree of document books in four levels: the root, the book types, the
 * books and their details per period. The root owns the one books model and its transaction; lower
 * nodes keep IDs and copies of what they display, and climb their parents to reach the model.
 * Refresh on the upper three levels frees the child nodes and creates them again from the model,
 * while a detail just rereads itself. The actions open dialogs that receive the root's ObjectID,
 * and an OK refreshes the node that opened them.
 */
#include "ao_Books.h"

#include "administrace/adm_u_classes.h"

#include "appframe/centre/ac_AppCentre.h"
#include "appframe/db/ac_DBComponents.h"
#include "appframe/db/ac_ErrorDisplay.h"
#include "appframe/models/ac_Periods.h"
#include "appframe/ui/ac_ModalResult.h"

#include <QPointer>

namespace {

QString Caption(const char* key)
{
    return AdmMessage(QStringLiteral("captions.") + QLatin1String(key));
}

QString ErrorText(const char* key)
{
    return AdmMessage(QStringLiteral("errors.") + QLatin1String(key));
}

// A detail without a period has invalid dates; they go to the grid as null.
kis::Variant DateValue(QDate date)
{
    return date.isValid() ? kis::Variant(date) : kis::Variant::Null();
}

} // namespace

// --- TaoBookTypes ---

TaoBookTypes::TaoBookTypes(TrpsAdminObject* parent)
    : TrpsAdminObject(parent), m_books(new TacBooks(this)), m_transaction(new TacTransaction(this))
{
    SetLevelID(QStringLiteral("BookTypes"));
    SetNodeCaption(Caption("BookTypesObjectCaption"));
    m_transaction->setObjectName(QStringLiteral("traBooks"));
    // With nowait a lock conflict fails at once instead of blocking the window, and read_committed
    // lets later reads see what others have committed meanwhile.
    m_transaction->SetParams({QStringLiteral("nowait"), QStringLiteral("read_committed")});
    // Without an application centre no database is set here; Refresh checks for one before it
    // reads.
    if (AppCentre) {
        m_transaction->SetDefaultDatabase(AppCentre->GetDatabases().Base);
        m_books->SetPeriods(AppCentre->GetPeriods());
    }
    m_books->SetTransaction(m_transaction);
    // The columns are added in the order of the case numbers in GetItemValue; the two have to
    // change together.
    AddColumn(Caption("BookTypeColumn1Caption"));
    AddColumn(Caption("BookTypeColumn2Caption"));
    AddColumn(Caption("BookTypeColumn3Caption"));
}

TaoBookTypes::~TaoBookTypes()
{
    // The children go first, while the model they reach through this node still exists.
    FreeChildrenAdminObjects();
    // An exception leaving a destructor would end the program, so a failure is shown here instead.
    // The model is closed before the transaction it works in is rolled back.
    try {
        m_books->SetActive(false);
        if (m_transaction->InTransaction())
            m_transaction->Rollback();
    } catch (const std::exception& error) {
        acShowDatabaseException(error, QString(), this);
    }
}

void TaoBookTypes::Refresh()
{
    FreeChildrenAdminObjects();
    try {
        if (m_transaction->DefaultDatabase()) {
            // Switching off and on again reopens the model, so the types come from a new read.
            m_books->SetActive(false);
            m_books->SetActive(true);
            const TacBookTypes& types = m_books->BookTypes();
            for (int i = 0; i < types.GetCount(); ++i) {
                auto* node = Create<TaoBookType>(this, false);
                // The node gets just its ID here; its caption, description and table name are
                // filled in by its own Refresh.
                node->SetBookTypeID(types.GetItem(i)->ID());
                node->SetClassCreator(ClassCreator());
                AddItem(node);
            }
        }
    } catch (const std::exception& error) {
        acShowDatabaseException(error, ErrorText("BooksRefreshError"), this);
    }
    // Runs after a failed read too, with the nodes added up to that point.
    TrpsAdminObject::Refresh();
}

kis::Variant TaoBookTypes::GetItemValue(int itemIndex, int columnIndex)
{
    const auto* type = qobject_cast<TaoBookType*>(GetItem(itemIndex));
    // An index without a type node gives an empty text rather than a null pointer access.
    if (!type)
        return QString();
    switch (columnIndex) {
    case 0:
        return type->NodeCaption();
    case 1:
        return type->TableName();
    case 2:
        return type->Description();
    default:
        return {};
    }
}

// --- TaoBookType ---

TaoBookType::TaoBookType(TrpsAdminObject* parent) : TrpsAdminObject(parent)
{
    AddColumn(Caption("BookColumn1Caption"));
    AddColumn(Caption("BookColumn2Caption"));
    // Adds a book of this type. Without a root node there is no model to pass on, so no dialog
    // opens; Refresh follows only an OK, as the new book appears by rebuilding the children.
    AddAction(Caption("BookAddCaption"), 110, [this] {
        AdmGuarded(this, [this] {
            if (const TaoBookTypes* types = BookTypesNode();
                types && AdmShowModal(*this, QStringLiteral("TAdmDlgBookProperties"),
                                      {{"New", true},
                                       {"BookTypeID", m_bookTypeID},
                                       {"IconID", 105},
                                       {"Books", types->ObjectID()}}) == mrOk)
                Refresh();
        });
    });
    AddAction(Caption("BookTypePropertiesCaption"), 111, [this] {
        AdmGuarded(this, [this] {
            if (const TaoBookTypes* types = BookTypesNode();
                types && AdmShowModal(*this, QStringLiteral("TAdmDlgBookTypeProperties"),
                                      {{"New", false},
                                       {"BookTypeID", m_bookTypeID},
                                       {"Books", types->ObjectID()},
                                       {"IconID", 101}}) == mrOk)
                Refresh();
        });
    });
}

// Null when the parent is of another class, which the callers check before they use the model.
TaoBookTypes* TaoBookType::BookTypesNode() const
{
    return qobject_cast<TaoBookTypes*>(ParentObject());
}

void TaoBookType::Refresh()
{
    // Done before the type is looked up, so a type that is no longer found leaves the node without
    // children but with its old caption.
    FreeChildrenAdminObjects();
    TaoBookTypes* types = BookTypesNode();
    if (!types)
        return;
    try {
        TacBooks* books = types->Books();
        // Refreshed before the lookup, so the type and the books listed below come from the same
        // read.
        books->Refresh();
        const TacBookType* type = books->BookTypes().BookTypeByID(m_bookTypeID);
        if (!type)
            return;
        SetLevelID(type->Name());
        SetNodeCaption(type->Name());
        m_description = type->Description();
        m_tableName = type->TableName();
        for (int i = 0; i < books->GetCount(); ++i) {
            const TacBook* book = books->GetItem(i);
            // The model lists books of different types together, so those of other types are
            // passed over.
            if (book->BookTypeID() != m_bookTypeID)
                continue;
            auto* node = Create<TaoBook>(this, false);
            node->SetBookID(book->ID());
            node->SetClassCreator(ClassCreator());
            // The ID has to be set by now, since the book finds itself in the model by it.
            // Refreshing before AddItem means the node is added with its caption and details in
            // place.
            node->Refresh();
            AddItem(node);
        }
        TrpsAdminObject::Refresh();
    } catch (const std::exception& error) {
        acShowDatabaseException(error, ErrorText("BookTypesRefreshError"), this);
    }
}

kis::Variant TaoBookType::GetItemValue(int itemIndex, int columnIndex)
{
    const auto* book = qobject_cast<TaoBook*>(GetItem(itemIndex));
    if (!book)
        return QString();
    switch (columnIndex) {
    case 0:
        return book->NodeCaption();
    case 1:
        return book->Description();
    default:
        return {};
    }
}

// --- TaoBook ---

TaoBook::TaoBook(TrpsAdminObject* parent) : TrpsAdminObject(parent)
{
    // The period columns are typed as dates to suit the values from DateValue; the third shows the
    // Active flag as a check box.
    AddColumn(Caption("BookDetailsColumn1Caption"))->ColumnValueType = vtDateTime;
    AddColumn(Caption("BookDetailsColumn2Caption"))->ColumnValueType = vtDateTime;
    TaoGridViewColumn* active = AddColumn(Caption("BookDetailsColumn3Caption"));
    active->ColumnValueType = vtBoolean;
    active->ColumnEditorType = etCheckBox;
    AddAction(Caption("BookDeleteCaption"), 109, [this] { AdmGuarded(this, [this] { Delete(); }); });
    AddAction(Caption("BookPropertiesCaption"), 111, [this] {
        AdmGuarded(this, [this] {
            const TaoBookType* type = BookTypeNode();
            const TaoBookTypes* types = BookTypesNode();
            if (type && types &&
                AdmShowModal(*this, QStringLiteral("TAdmDlgBookProperties"),
                             {{"BookTypeID", type->BookTypeID()},
                              {"BookID", m_bookID},
                              {"New", false},
                              {"IconID", 105},
                              {"Books", types->ObjectID()}}) == mrOk) {
                SetChanged(true);
                Refresh();
            }
        });
    });
}

TaoBookType* TaoBook::BookTypeNode() const
{
    return qobject_cast<TaoBookType*>(ParentObject());
}

TaoBookTypes* TaoBook::BookTypesNode() const
{
    const TaoBookType* type = BookTypeNode();
    // Goes up two levels; a gap at either one gives null.
    return type ? type->BookTypesNode() : nullptr;
}

void TaoBook::Refresh()
{
    FreeChildrenAdminObjects();
    const TaoBookTypes* types = BookTypesNode();
    // Looks the book up in the model as it stands and then refreshes that book alone, without
    // rereading the whole list as the type node does.
    TacBook* book = types ? types->Books()->BookByID(m_bookID) : nullptr;
    if (!book)
        return;
    try {
        book->Refresh();
        m_code = book->Code();
        m_description = book->Description();
        SetNodeCaption(m_code + QStringLiteral(" - ") + m_description);
        SetLevelID(QString::number(m_bookID));
        for (int i = 0; i < book->GetDetailsCount(); ++i) {
            const std::shared_ptr<TacBookDetail> detail = book->GetDetail(i);
            if (!detail)
                continue;
            const TacPeriod* period = detail->Period();
            auto* node = Create<TaoBookDetail>(this, false);
            // Without a period both dates are invalid, so the detail sets no caption from them and
            // its date cells stay null.
            node->SetBookDetail(detail->ID(), period ? period->DateFrom() : QDate(),
                                period ? period->DateTo() : QDate());
            node->SetClassCreator(ClassCreator());
            node->Refresh();
            AddItem(node);
        }
        TrpsAdminObject::Refresh();
    } catch (const std::exception& error) {
        acShowDatabaseException(error, ErrorText("BookDetailsRefreshError"), this);
    }
}

kis::Variant TaoBook::GetItemValue(int itemIndex, int columnIndex)
{
    const auto* detail = qobject_cast<TaoBookDetail*>(GetItem(itemIndex));
    if (!detail)
        return QString();
    switch (columnIndex) {
    case 0:
        return DateValue(detail->PeriodFrom());
    case 1:
        return DateValue(detail->PeriodTo());
    case 2:
        // Comes from the settings the detail node took at its last Refresh, not from a new read.
        return detail->Settings().Active;
    default:
        return {};
    }
}

void TaoBook::Delete()
{
    TaoBookTypes* types = BookTypesNode();
    if (!types)
        return;
    const QString failure = AdmMessage(QStringLiteral("errors.BookDeleteError"), m_description);
    try {
        // The model deletes the book first; if that fails, the error is shown and the node stays
        // in the tree.
        types->Books()->DeleteBookByID(m_bookID);
    } catch (const std::exception& error) {
        acShowDatabaseException(error, failure, this);
        return;
    }
    SetChanged(true);
    // The node goes once its delete action has finished.
    QMetaObject::invokeMethod(
        this,
        [self = QPointer<TaoBook>(this)] {
            // The node can be gone before the queued call runs, for example when its type was
            // refreshed; the pointer is then null and the loop does not start.
            TaoBookType* type = self ? self->BookTypeNode() : nullptr;
            for (int i = 0; type && i < type->GetItemsCount(); ++i)
                if (type->GetItem(i) == self) {
                    // The index is searched for at this moment because the list may have changed
                    // since the action. After the deletion only the type node is used, and the
                    // loop ends because the list is now shorter.
                    type->DeleteItem(i);
                    // The window has shown the action's end by then.
                    type->AfterExecuteAction(type);
                    return;
                }
        },
        Qt::QueuedConnection);
}

// --- TaoBookDetail ---

TaoBookDetail::TaoBookDetail(TrpsAdminObject* parent) : TrpsAdminObject(parent)
{
    AddAction(Caption("BookDetailPropertiesCaption"), 111, [this] {
        AdmGuarded(this, [this] {
            const TaoBook* book = BookNode();
            const TaoBookTypes* types = book ? book->BookTypesNode() : nullptr;
            if (types && AdmShowModal(*this, QStringLiteral("TAdmDlgBookDetailProperties"),
                                      {{"BookDetailID", m_bookDetailID},
                                       {"New", false},
                                       {"IconID", 65},
                                       {"Books", types->ObjectID()}}) == mrOk)
                Refresh();
        });
    });
}

TaoBook* TaoBookDetail::BookNode() const
{
    return qobject_cast<TaoBook*>(ParentObject());
}

// Sets the caption from the given dates, so the node has a name before its first Refresh.
void TaoBookDetail::SetBookDetail(int id, QDate periodFrom, QDate periodTo)
{
    m_bookDetailID = id;
    m_periodFrom = periodFrom;
    m_periodTo = periodTo;
    SetPeriodCaption();
}

void TaoBookDetail::SetPeriodCaption()
{
    // Without a valid start the former caption stays; the level ID is set in either case.
    if (m_periodFrom.isValid())
        SetNodeCaption(QStringLiteral("%1 - %2").arg(kis::Variant(m_periodFrom).AsString(),
                                                     kis::Variant(m_periodTo).AsString()));
    SetLevelID(QString::number(m_bookDetailID));
}

void TaoBookDetail::Refresh()
{
    const TaoBook* book = BookNode();
    const TaoBookTypes* types = book ? book->BookTypesNode() : nullptr;
    // The shared pointer keeps the detail alive until the method ends.
    const std::shared_ptr<TacBookDetail> detail =
        types ? types->Books()->BookDetailByID(m_bookDetailID) : nullptr;
    if (!detail)
        return;
    // An exception here goes to the caller. TaoBook::Refresh catches it, shows it and adds no
    // further details.
    detail->Refresh();
    // Without a period the dates given to SetBookDetail remain.
    if (const TacPeriod* period = detail->Period()) {
        m_periodFrom = period->DateFrom();
        m_periodTo = period->DateTo();
    }
    SetPeriodCaption();
    // The parent's grid reads the Active column from these settings, so they are set before the
    // base refresh.
    m_settings = detail->Settings();
    TrpsAdminObject::Refresh();
}
