/*
 * Fills three linked grids from top to bottom: the child records of the shown admin node, the
 * roles and users holding rights on the focused record, and the allow and deny boxes of the
 * focused holder. A change of focus runs down this chain, since reloading the records or the
 * holders ends in a reload of the grids below. An edit is written to the database and then read
 * back, so the boxes show what is stored. The m_changing counter and the two loading flags keep
 * filling from code from being taken for the user's input. Without a node the controls are
 * switched off.
 */
#include "adm_fra_ReferenceRights.h"

#include "administrace/adm_u_classes.h"
#include "administrace/objects/ao_ReferenceRights.h"

#include "repository/controls/rps_ImageList.h"
#include "repository/forms/rps_ClassCreator.h"
#include "repository/forms/rps_SettingsStore.h"

#include "appframe/centre/ac_CentreLink.h"
#include "appframe/db/ac_DBComponents.h"
#include "appframe/db/ac_ErrorDisplay.h"
#include "appframe/db/ac_SelectProc.h"
#include "appframe/models/ac_ReferenceRights.h"
#include "appframe/ui/ac_Dialogs.h"
#include "appframe/ui/ac_ModalResult.h"
#include "appframe/ui/ac_WaitCursor.h"

#include <QApplication>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QSplitter>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>

#include <optional>

namespace {

// Data kept on the grid items. Record rows carry IDRole and ReferenceRole, holder rows IDRole and
// TypeRole, the name cell of a right BitRole and its two boxes InheritedRole, so a handler must
// read a role from the cell that has it.
enum Role
{
    IDRole = Qt::UserRole + 1,
    ReferenceRole,
    TypeRole,
    BitRole,
    InheritedRole
};

// The values are also the order of the cells appended in RefreshRights and of the header labels
// set in the constructor; all three change together.
enum BitColumn
{
    NameColumn,
    AllowColumn,
    DenyColumn
};

// Holder rows of the grids: a role, a user, or neither.
constexpr int RoleType = 0;
constexpr int UserType = 1;
// Equals the starting value of m_lastType, so before the first focus no role or user counts as
// remembered.
constexpr int NoType = -1;

// With the edit triggers off no text editor opens, but the boxes of the rights grid still toggle,
// because checking an item depends on its checkable flag and not on the triggers.
QTableView* NewGrid(const char* name, QStandardItemModel* model, QWidget* parent)
{
    auto* grid = new QTableView(parent);
    grid->setObjectName(QLatin1String(name));
    // This creates the selection model whose signals the constructor connects to; giving the grid
    // another model later would lose those connections.
    grid->setModel(model);
    grid->verticalHeader()->hide();
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Tab goes on to the next part of the frame; the arrows move in the grid.
    grid->setTabKeyNavigation(false);
    grid->horizontalHeader()->setStretchLastSection(true);
    grid->verticalHeader()->setDefaultSectionSize(grid->fontMetrics().height() + 8);
    return grid;
}

// Home and End of a one-column list go to its first and last row, as in a list box.
class ListEnds : public QObject
{
public:
    // The list is the parent and deletes the filter, so nobody has to keep the pointer.
    explicit ListEnds(QTableView& list) : QObject(&list), m_list(list) { list.installEventFilter(this); }

    // True ends the key's way, so the view does not handle it as well. Keys with a modifier, other
    // keys and an empty list are left to the view. With 5 rows, End goes to row 4.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched != &m_list || event->type() != QEvent::KeyPress)
            return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        const int rows = m_list.model() ? m_list.model()->rowCount() : 0;
        if (key->modifiers() != Qt::NoModifier || (key->key() != Qt::Key_Home && key->key() != Qt::Key_End) ||
            rows == 0)
            return false;
        // Moving the current index emits currentRowChanged, so the key reloads the dependent grids
        // just as the arrows do.
        m_list.setCurrentIndex(m_list.model()->index(key->key() == Qt::Key_Home ? 0 : rows - 1, 0));
        return true;
    }

private:
    QTableView& m_list;
};

// The buddy gets the focus when the letter after the ampersand is pressed with Alt.
QLabel* NewLabel(const QString& text, QWidget* buddy, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setBuddy(buddy);
    return label;
}

// The first cast that succeeds decides, so a class derived from another one in this chain has to
// be tested before its base. A node of none of these classes gets the fixed caption.
QString ChildColumnLabel(const TaoReferenceRights* node)
{
    const char* key = qobject_cast<const TaoReferencesRights*>(node)     ? "RightsSectionsColumnLabel"
                      : qobject_cast<const TaoModulesRights*>(node)      ? "RightsModulesColumnLabel"
                      : qobject_cast<const TaoModuleRights*>(node)       ? "RightsFormsColumnLabel"
                      : qobject_cast<const TaoReportsRights*>(node)      ? "RightsFoldersColumnLabel"
                      : qobject_cast<const TaoReportFolderRights*>(node) ? "RightsFoldersReportsColumnLabel"
                      : qobject_cast<const TaoUnitsRights*>(node)        ? "RightsUnitsColumnLabel"
                                                                         : nullptr;
    return key ? AdmMessage(QStringLiteral("captions.") + QLatin1String(key)) : QStringLiteral("Název");
}

// Turns the code's marker for no reference into NULL, so that a procedure does not take the marker
// for a real ID.
kis::Variant ReferenceValue(int reference)
{
    return reference == acEmptyID ? kis::Variant::Null() : kis::Variant(reference);
}

} // namespace

// Each grid is made after its model, because NewGrid attaches the model at once. The signals are
// connected before the last block loads the data, as that load counts on ChildFocused running when
// the first row becomes current.
TAdmFraReferenceRights::TAdmFraReferenceRights(QWidget* parent, const TVarList* parameters,
                                               const TVarList* internalParameters)
    : TrpsAdminFrame(parent, parameters, internalParameters), m_childs(new QStandardItemModel(this)),
      m_grChilds(NewGrid("grChilds", m_childs, this)), m_holders(new QStandardItemModel(this)),
      m_grUsersRoles(NewGrid("grUsersRoles", m_holders, this)), m_bits(new QStandardItemModel(this)),
      m_grRights(NewGrid("grRights", m_bits, this)),
      m_lblPermissions(new QLabel(QStringLiteral("Oprávnění:"), this)),
      m_btnAdd(new QPushButton(QStringLiteral("&Přidat..."), this)),
      m_btnRemove(new QPushButton(QStringLiteral("&Odebrat"), this)),
      m_cbInherit(new QCheckBox(QStringLiteral("Dědit oprávnění:"), this)), m_transaction(nullptr),
      m_rights(std::make_unique<TacReferenceRights>())
{
    m_lblPermissions->setObjectName(QStringLiteral("lblPermissions"));
    m_lblPermissions->setBuddy(m_grRights);
    m_btnAdd->setObjectName(QStringLiteral("btnAdd"));
    m_btnRemove->setObjectName(QStringLiteral("btnRemove"));
    m_cbInherit->setObjectName(QStringLiteral("cbInherit"));
    // Replaces the row selection of NewGrid: allow and deny are separate cells, and RefreshRights
    // puts the focus back into the same column.
    m_grRights->setSelectionBehavior(QAbstractItemView::SelectItems);
    for (QTableView* list : {m_grChilds, m_grUsersRoles})
        new ListEnds(*list);
    // One call is enough for these two models, since their reloads remove rows and keep the
    // headers. m_childs is cleared whole and gets its header again in AdminObjectChanged.
    m_holders->setHorizontalHeaderLabels({QStringLiteral("Název")});
    m_bits->setHorizontalHeaderLabels(
        {QStringLiteral("Oprávnění"), QStringLiteral("Pov."), QStringLiteral("Zak.")});
    // NewGrid stretches the last column, which here would be a check box; the spare width goes to
    // the name of the right instead.
    m_grRights->horizontalHeader()->setStretchLastSection(false);
    m_grRights->horizontalHeader()->setSectionResizeMode(NameColumn, QHeaderView::Stretch);
    for (const int column : {AllowColumn, DenyColumn})
        m_grRights->horizontalHeader()->setSectionResizeMode(column, QHeaderView::ResizeToContents);

    auto* splitter = new QSplitter(Qt::Horizontal, this);
    auto* pnlObjects = new QWidget(splitter);
    pnlObjects->setObjectName(QStringLiteral("pnlObjects"));
    auto* objects = new QVBoxLayout(pnlObjects);
    objects->setContentsMargins(0, 0, 4, 0);
    objects->addWidget(NewLabel(QStringLiteral("&Objekty:"), m_grChilds, pnlObjects));
    objects->addWidget(m_grChilds);

    auto* pnlRights = new QWidget(splitter);
    pnlRights->setObjectName(QStringLiteral("pnlRights"));
    auto* rights = new QVBoxLayout(pnlRights);
    rights->setContentsMargins(4, 0, 0, 0);
    rights->addWidget(NewLabel(QStringLiteral("&Skupiny/uživatelé:"), m_grUsersRoles, pnlRights));
    rights->addWidget(m_grUsersRoles, 2);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_cbInherit);
    buttons->addStretch();
    buttons->addWidget(m_btnAdd);
    buttons->addWidget(m_btnRemove);
    rights->addLayout(buttons);
    rights->addWidget(m_lblPermissions);
    rights->addWidget(m_grRights, 3);
    splitter->setStretchFactor(0, 1);
    splitter->setStretchFactor(1, 1);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->addWidget(splitter);
    // Tab goes from the records through the holders and their buttons to the bits, as the frame is
    // laid out. The grid of bits was created before the buttons, so the creation order would
    // differ.
    setTabOrder(m_grChilds, m_grUsersRoles);
    setTabOrder(m_grUsersRoles, m_cbInherit);
    setTabOrder(m_cbInherit, m_btnAdd);
    setTabOrder(m_btnAdd, m_btnRemove);
    setTabOrder(m_btnRemove, m_grRights);

    connect(m_grChilds->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this] { ChildFocused(); });
    connect(m_grUsersRoles->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this] { HolderFocused(); });
    // The signal also comes when code sets a cell; RightChanged tells this apart by m_loadingBits
    // and by blocking the model while it sets cells itself.
    connect(m_bits, &QStandardItemModel::itemChanged, this,
            [this](QStandardItem* item) { RightChanged(item); });
    connect(m_cbInherit, &QCheckBox::toggled, this, [this] { InheritChanged(); });
    connect(m_btnAdd, &QPushButton::clicked, this, [this] { AddHolders(); });
    connect(m_btnRemove, &QPushButton::clicked, this, [this] { RemoveHolder(); });

    if (TaoReferenceRights* node = Node()) {
        m_transaction = node->Transaction();
        if (m_transaction) {
            // m_rights has a transaction object of its own; it takes over the parameters and the
            // database of the branch's transaction, so both work on the same data.
            m_rights->Transaction()->SetParams(m_transaction->Params());
            m_rights->Transaction()->SetDefaultDatabase(m_transaction->DefaultDatabase());
        }
        // Inside a constructor this call reaches the version of this class, even if a derived
        // class overrides it.
        AdminObjectChanged();
    } else {
        acShowDatabaseException(
            EfraReferenceRights(MessageWithParam(QStringLiteral("messages.errors.expected_param_not_found"),
                                                 QStringLiteral("AdminObject"))),
            QString(), this);
        SetControlsEnabled(false);
    }
}

// Defined here because the header only declares TacReferenceRights, and unique_ptr needs the whole
// class to delete it.
TAdmFraReferenceRights::~TAdmFraReferenceRights() = default;

// Null when nothing is shown and also when the shown object is of another class.
TaoReferenceRights* TAdmFraReferenceRights::Node() const
{
    return qobject_cast<TaoReferenceRights*>(ShownAdminObject());
}

// Gives the reference of the record, not the ID of its row. Without a current row the result is
// acEmptyID, on which the readers load nothing.
int TAdmFraReferenceRights::FocusedReference() const
{
    const QModelIndex current = m_grChilds->currentIndex();
    return current.isValid() ? m_childs->item(current.row())->data(ReferenceRole).toInt() : acEmptyID;
}

void TAdmFraReferenceRights::SetControlsEnabled(bool enabled)
{
    for (QWidget* control : std::initializer_list<QWidget*>{m_btnAdd, m_btnRemove, m_cbInherit, m_grChilds,
                                                            m_grRights, m_grUsersRoles})
        control->setEnabled(enabled);
}

// Holds the focus handlers back while the rows come in. Then making row 0 current starts the chain
// once; an empty list has no row to focus, so ChildFocused is called directly to empty the other
// grids.
void TAdmFraReferenceRights::AdminObjectChanged()
{
    TaoReferenceRights* node = Node();
    if (!node || !m_transaction)
        return;
    StartChanging();
    m_childs->clear();
    m_childs->setHorizontalHeaderLabels({ChildColumnLabel(node)});
    try {
        const TacSQLWaitCursor cursor;
        for (const TaoReferenceChild& child : AdmReadReferenceChildren(*m_transaction, node->IDReference())) {
            auto* item = new QStandardItem(child.Description);
            item->setData(child.ID, IDRole);
            item->setData(child.IDReference, ReferenceRole);
            m_childs->appendRow(item);
        }
    } catch (const std::exception& error) {
        // Rows read before the failure stay in the list, and the code goes on so that StopChanging
        // is reached.
        acShowDatabaseException(error, QString(), this);
    }
    SetControlsEnabled(m_childs->rowCount() > 0);
    // Has to come before the focus is set: ChildFocused returns at once while the counter is above
    // zero.
    StopChanging();
    if (m_childs->rowCount() > 0)
        m_grChilds->setCurrentIndex(m_childs->index(0, 0));
    else
        ChildFocused();
}

void TAdmFraReferenceRights::ChildFocused()
{
    if (m_changing > 0)
        return;
    // The rights are closed before they get another reference; RefreshRights, reached through
    // RefreshUsersRoles, loads them for the new one.
    m_rights->SetActive(false);
    m_rights->SetIDReference(FocusedReference());
    RefreshUsersRoles();
    RefreshInherit();
}

// Reads the holders of the focused record with the counter raised, so removing rows and moving the
// focus do not reload the bits at each step. They are reloaded once at the end.
void TAdmFraReferenceRights::RefreshUsersRoles()
{
    StartChanging();
    {
        const TacSQLWaitCursor cursor;
        m_holders->removeRows(0, m_holders->rowCount());
        const int reference = FocusedReference();
        if (reference != acEmptyID && m_transaction) {
            try {
                AdmReadBaseProc(
                    *m_transaction, QStringLiteral("P_SYS$REFERENCES_RIGHTS_R"),
                    {{"AID_REF", ReferenceValue(reference)}}, [this](const TacSelectProc& row) {
                        const QString user =
                            row.FieldByName(QStringLiteral("USER_NAME")).AsString().trimmed();
                        const QString role =
                            row.FieldByName(QStringLiteral("ROLE_NAME")).AsString().trimmed();
                        // A role name wins over a user name. A row with neither becomes NoType: it
                        // has no icon and shows no bits.
                        const int type = !role.isEmpty() ? RoleType : !user.isEmpty() ? UserType : NoType;
                        auto* item = new QStandardItem(type == RoleType ? role : user);
                        item->setData(row.FieldByName(QStringLiteral("ID")).AsInteger(), IDRole);
                        item->setData(type, TypeRole);
                        if (rpsImageList && type != NoType)
                            item->setIcon(rpsImageList->Icon(type == RoleType ? iiRole : iiUser));
                        m_holders->appendRow(item);
                    });
            } catch (const std::exception& error) {
                acShowDatabaseException(error, QString(), this);
            }
        }
        // The holder focused before stays focused.
        int focus = m_holders->rowCount() > 0 ? 0 : -1;
        // Type and name are compared, not the ID, so the holder is found under another record too.
        // Without a match row 0 takes the focus.
        for (int row = 0; row < m_holders->rowCount(); ++row)
            if (m_holders->item(row)->data(TypeRole).toInt() == m_lastType &&
                m_holders->item(row)->text() == m_lastName)
                focus = row;
        if (focus >= 0)
            m_grUsersRoles->setCurrentIndex(m_holders->index(focus, 0));
    }
    // RefreshRights does nothing while the counter is raised, so these two calls cannot change
    // places.
    StopChanging();
    RefreshRights();
}

void TAdmFraReferenceRights::HolderFocused()
{
    const QModelIndex current = m_grUsersRoles->currentIndex();
    // Only a focus outside a reload is remembered. If user A is focused on record 1 and record 2
    // lacks A, row 0 is shown there, yet on record 3 A is focused again.
    if (current.isValid() && m_changing == 0) {
        m_lastType = m_holders->item(current.row())->data(TypeRole).toInt();
        m_lastName = m_holders->item(current.row())->text();
    }
    RefreshRights();
}

// Looks the grant up by name in what m_rights last loaded. Null means no current row, a NoType row
// or nothing found. RefreshRights reloads m_rights, so the item is asked for anew at each use.
TacReferenceRightsItem* TAdmFraReferenceRights::FocusedItem() const
{
    const QModelIndex current = m_grUsersRoles->currentIndex();
    if (!current.isValid())
        return nullptr;
    const QStandardItem* row = m_holders->item(current.row());
    const int type = row->data(TypeRole).toInt();
    return type == RoleType   ? m_rights->GetRoleRights(row->text())
           : type == UserType ? m_rights->GetUserRights(row->text())
                              : nullptr;
}

// Builds the rows from the stored grant. Without a role or user, or without a reference, the grid
// stays empty and the label names nobody.
void TAdmFraReferenceRights::RefreshRights()
{
    if (m_changing > 0)
        return;
    const TacSQLWaitCursor cursor;
    m_loadingBits = true;
    // The cell the keys were in stays theirs: the right of the same bit, in the same column.
    const QModelIndex keys = m_grRights->currentIndex();
    // Taken before the rows go. The bit is kept instead of the row, because the listed bits can
    // differ from record to record.
    const int keysBit = keys.isValid() ? m_bits->item(keys.row(), NameColumn)->data(BitRole).toInt() : -1;
    m_bits->removeRows(0, m_bits->rowCount());
    const QModelIndex current = m_grUsersRoles->currentIndex();
    const int type = current.isValid() ? m_holders->item(current.row())->data(TypeRole).toInt() : NoType;
    const QString name = current.isValid() ? m_holders->item(current.row())->text() : QString();
    m_lblPermissions->setText(type == RoleType   ? QStringLiteral("Oprávnění pro skupinu %1").arg(name)
                              : type == UserType ? QStringLiteral("Oprávnění pro uživatele %1").arg(name)
                                                 : QStringLiteral("Oprávnění"));
    if (type != NoType && FocusedReference() != acEmptyID) {
        // Comes before FocusedItem, which searches what is loaded here. Reading each time also
        // brings the boxes back to the stored state after a save the database refused.
        m_rights->Refresh();
        const TacReferenceRightsItem* item = FocusedItem();
        const TacReferenceRightsSet& names = m_rights->RightsSet();
        // Bits the set does not list get no row, so row and bit number can differ: with bits 0, 2
        // and 5 listed, row 1 is bit 2. That is why the name cell carries the bit.
        for (int bit = 0; bit < TacReferenceRightsSet::GetCount(); ++bit) {
            if (!names.GetItems(bit))
                continue;
            auto* label = new QStandardItem(names.Name(bit));
            label->setData(bit, BitRole);
            QList<QStandardItem*> row{label};
            // A holder without a grant item gets two clear boxes. A box is checked for an own or
            // an inherited bit, and an own bit under an inherited one looks like the inherited one
            // alone.
            const auto check = [item, bit](bool allow) {
                const bool inherited =
                    item && (allow ? item->GetInheritedAllow(bit) : item->GetInheritedDeny(bit));
                const bool own = item && (allow ? item->GetAllow(bit) : item->GetDeny(bit));
                auto* cell = new QStandardItem;
                cell->setCheckable(true);
                cell->setCheckState(own || inherited ? Qt::Checked : Qt::Unchecked);
                cell->setData(inherited, InheritedRole);
                // What the record inherits is painted grey.
                if (inherited)
                    cell->setBackground(QColor(Qt::gray));
                return cell;
            };
            row << check(true) << check(false);
            m_bits->appendRow(row);
            if (bit == keysBit)
                m_grRights->setCurrentIndex(m_bits->index(m_bits->rowCount() - 1, keys.column()));
        }
    }
    m_loadingBits = false;
}

// Takes a click on a box: an inherited bit is refused, otherwise the opposite box is cleared and a
// save is queued. Changes made while loading and changes of the name cell are passed over.
void TAdmFraReferenceRights::RightChanged(QStandardItem* cell)
{
    if (m_loadingBits || (cell->column() != AllowColumn && cell->column() != DenyColumn))
        return;
    // The setCheckState calls below would otherwise emit itemChanged and enter this method again.
    const QSignalBlocker blocker(m_bits);
    if (cell->data(InheritedRole).toBool()) {
        // An inherited bit is changed on the parent, not here.
        QApplication::beep();
        // The click has already cleared the box, and an inherited bit is shown checked.
        cell->setCheckState(Qt::Checked);
        return;
    }
    // Allowing and denying one right exclude each other (an inherited bit stays as it is).
    QStandardItem* other =
        m_bits->item(cell->row(), cell->column() == AllowColumn ? DenyColumn : AllowColumn);
    // Clearing a box leaves the other one alone: both clear means the right is neither allowed nor
    // denied here.
    if (cell->checkState() == Qt::Checked && !other->data(InheritedRole).toBool())
        other->setCheckState(Qt::Unchecked);
    // Written once the check box's own signal is over: saving reloads the grid and its cells.
    QMetaObject::invokeMethod(this, &TAdmFraReferenceRights::SaveChanges, Qt::QueuedConnection);
}

// Starts from the stored masks, changes the bits the grid shows and writes both masks in one
// update.
void TAdmFraReferenceRights::SaveChanges()
{
    TacReferenceRightsItem* item = FocusedItem();
    if (item) {
        // The grant's bits the grid does not show (the state bits among them) keep what the grant
        // holds; so does an own bit under an inherited one, unless the row's other box is set.
        quint64 allow = item->AllowMask();
        quint64 deny = item->DenyMask();
        for (int row = 0; row < m_bits->rowCount(); ++row) {
            // The one is 64 bits wide like the masks; a plain int could not be shifted to the
            // higher bits.
            const quint64 mask = quint64{1} << m_bits->item(row, NameColumn)->data(BitRole).toInt();
            // A checked inherited box shows the parent's grant and so does not count as the
            // holder's own.
            const auto ownChecked = [&](int column) {
                const QStandardItem* cell = m_bits->item(row, column);
                return !cell->data(InheritedRole).toBool() && cell->checkState() == Qt::Checked;
            };
            // A set own box sets the bit, a clear own box clears it, and an inherited box keeps
            // what is stored unless the opposite box is set. Example: allow 5, deny 0, and Deny is
            // checked for bit 2 (mask 4). Allow's box was cleared by RightChanged, so allow
            // becomes 1 and deny 4.
            const auto take = [&](int column, int other, quint64& grant) {
                if (ownChecked(column))
                    grant |= mask;
                else if (!m_bits->item(row, column)->data(InheritedRole).toBool() || ownChecked(other))
                    grant &= ~mask;
            };
            take(AllowColumn, DenyColumn, allow);
            take(DenyColumn, AllowColumn, deny);
        }
        item->Update(allow, deny);
    }
    RefreshRights();
}

// Takes the state from the first row returned; no reference, no row or a failed read leave the box
// clear. The flag spans setChecked, whose toggled signal would otherwise write the value back
// through InheritChanged.
void TAdmFraReferenceRights::RefreshInherit()
{
    m_loadingInherit = true;
    bool inherit = false;
    const int reference = FocusedReference();
    if (m_transaction && reference != acEmptyID) {
        try {
            const TacSQLWaitCursor cursor;
            std::optional<int> first;
            AdmReadBaseProc(*m_transaction, QStringLiteral("P_SYS$REFERENCES_RIGHTS_INHER_R"),
                            {{"AID_REFERENCE", ReferenceValue(reference)}},
                            [&first](const TacSelectProc& row) {
                                if (!first)
                                    first = row.FieldByName(QStringLiteral("INHERIT")).AsInteger();
                            });
            // An optional without a value is not equal to 1, so no row means no inheritance.
            inherit = first == 1;
        } catch (const std::exception& error) {
            acShowDatabaseException(error, QString(), this);
        }
    }
    m_cbInherit->setChecked(inherit);
    m_loadingInherit = false;
}

// Writes the box's new state. Only switching inheritance off asks whether to copy the parent's
// rights; switching it on passes 0 for the copy without a question.
void TAdmFraReferenceRights::InheritChanged()
{
    const int reference = FocusedReference();
    if (m_loadingInherit || m_changing > 0 || reference == acEmptyID || !m_transaction)
        return;
    const bool inherit = m_cbInherit->isChecked();
    const bool copy = !inherit && acMessageDlg(AdmMessage(QStringLiteral("captions.CopyRightsFromParent")),
                                               mtConfirmation, {mbYes, mbNo}, 0) == mrYes;
    try {
        const TacSQLWaitCursor cursor;
        AdmExecuteBaseProc(
            *m_transaction, QStringLiteral("P_SYS$REFERENCES_RIGHTS_INHER_U"),
            {{"AID_REFERENCE", reference}, {"AINHERIT", inherit ? 1 : 0}, {"ACOPY_RIGHTS", copy ? 1 : 0}});
    } catch (const std::exception& error) {
        acShowDatabaseException(error, QString(), this);
    }
    // Runs after a failure too, so the box returns to what the database holds. The holders follow,
    // as inheritance decides which grants the record shows.
    RefreshInherit();
    RefreshUsersRoles();
}

// The dialog gets the reference and works on its own; its result is seen by reading the holders
// again, after OK only.
void TAdmFraReferenceRights::AddHolders()
{
    const int reference = FocusedReference();
    TaoReferenceRights* node = Node();
    if (reference == acEmptyID || !node)
        return;
    if (AdmShowModal(*node, QStringLiteral("TAdmDlgUsersRoles"), {{"IDReference", reference}}) == mrOk)
        RefreshUsersRoles();
}

// Deletes the whole grant of the focused holder. One inherited box among the shown bits is enough
// to refuse, even if the grant has own bits as well.
void TAdmFraReferenceRights::RemoveHolder()
{
    const QModelIndex current = m_grUsersRoles->currentIndex();
    if (!current.isValid() || !m_transaction)
        return;
    for (int row = 0; row < m_bits->rowCount(); ++row)
        if (m_bits->item(row, AllowColumn)->data(InheritedRole).toBool() ||
            m_bits->item(row, DenyColumn)->data(InheritedRole).toBool()) {
            acMessageDlg(AdmMessage(QStringLiteral("errors.UserGroupCannotDeleteIsInherit")), mtInformation,
                         {mbOK}, 0);
            return;
        }
    const QStandardItem* holder = m_holders->item(current.row());
    const int id = holder->data(IDRole).toInt();
    const QString key = holder->data(TypeRole).toInt() == UserType
                            ? QStringLiteral("confirmations.UserDelete")
                            : QStringLiteral("confirmations.GroupDelete");
    // A row without a grant ID ends here before the question is asked.
    if (id == acEmptyID ||
        acMessageDlg(AdmMessage(key, holder->text()), mtConfirmation, {mbYes, mbNo}, 0) != mrYes)
        return;
    try {
        const TacSQLWaitCursor cursor;
        AdmExecuteBaseProc(*m_transaction, QStringLiteral("P_SYS$REFERENCES_RIGHTS_D"), {{"AID", id}});
    } catch (const std::exception& error) {
        acShowDatabaseException(error, QString(), this);
    }
    RefreshUsersRoles();
}
