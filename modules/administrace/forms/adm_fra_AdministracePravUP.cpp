/*
 * Edits the allowed and denied rights of users and groups on units and their items. The left tree
 * offers both sides; a choice there fills the middle tree with the opposite side, and a choice in
 * the middle fills the grid with the rights for that pairing. ViewChanged() and ObjectsChanged()
 * drive this chain, and LoadTree() serves both trees. The chosen nodes go to the database as
 * bracketed text lists, kept in m_references and m_holders. An edit only marks itself pending;
 * SaveRights() writes it, and both handlers call it first, while those lists still name what was
 * edited.
 */
#include "adm_fra_AdministracePravUP.h"

#include "appframe/centre/ac_AppCentre.h"
#include "appframe/db/ac_DBComponents.h"
#include "appframe/db/ac_ErrorDisplay.h"
#include "appframe/db/ac_SelectProc.h"
#include "appframe/models/ac_UserSettings.h"
#include "appframe/ui/ac_Dialogs.h"
#include "appframe/ui/ac_Form.h"
#include "appframe/ui/ac_ModalResult.h"
#include "appframe/ui/ac_WaitCursor.h"

#include "repository/controls/rps_ImageList.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QRadioButton>
#include <QSplitter>
#include <QStandardItemModel>
#include <QTableView>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// AddNode() sets KindRole on every node; the units' root, units and items also carry
// ReferenceRole, groups and users HolderRole. The grid's name column uses KindRole for something
// else, the bit index of its right.
enum NodeRole
{
    KindRole = Qt::UserRole + 1,
    ReferenceRole,
    HolderRole
};

// Node kinds; a root's kind tells the two trees' contents apart.
enum NodeKind
{
    UnitsRoot,
    UnitNode,
    ItemNode,
    HoldersRoot,
    GroupNode,
    UserNode
};

// The order has to match the header labels and the way ObjectsChanged() builds a row.
enum Column
{
    NameColumn,
    AllowColumn,
    DenyColumn
};

const QString TreeWidthKey = QStringLiteral("FormSettings.pnlTree");
const QString GridWidthKey = QStringLiteral("FormSettings.pnlGrid");
const QString TreeError = QStringLiteral("Nepovedlo se načíst data do TreeView!");
const QString ListError = QStringLiteral("Nepovedlo se načíst seznam práv!");
const QString SaveError = QStringLiteral("Nepovedlo se provést změnu práv!");

// With a parent the node goes under it and tree is not used; with a null parent the node becomes a
// new root of tree.
QTreeWidgetItem* AddNode(QTreeWidgetItem* parent, QTreeWidget* tree, const QString& text, NodeKind kind,
                         int icon)
{
    auto* node = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(tree);
    node->setText(0, text);
    node->setData(0, KindRole, kind);
    if (rpsImageList)
        node->setIcon(0, rpsImageList->Icon(icon));
    return node;
}

// A node without a kind would read as 0, which is UnitsRoot, so nodes have to be made by
// AddNode().
NodeKind KindOf(const QTreeWidgetItem* node)
{
    return static_cast<NodeKind>(node->data(0, KindRole).toInt());
}

// 1 is set, 2 is mixed, and any other value is clear. SaveRights() turns the inherit box back into
// the same numbers.
Qt::CheckState CheckState(int value)
{
    return value == 1 ? Qt::Checked : value == 2 ? Qt::PartiallyChecked : Qt::Unchecked;
}

QGroupBox* Box(const QString& title, QWidget* parent)
{
    auto* box = new QGroupBox(title, parent);
    new QVBoxLayout(box);
    return box;
}

} // namespace

TAdmFraAdministracePravUP::TAdmFraAdministracePravUP(QWidget* parent, const TVarList* parameters,
                                                     const TVarList* internalParameters)
    : TrpsFrame(parent, parameters, internalParameters), m_transaction(new TacTransaction(this)),
      m_read(new TacSelectProc(this)), m_write(new TacStoredProc(this)),
      m_splitter(new QSplitter(Qt::Horizontal, this)), m_view(new QTreeWidget(this)),
      m_objects(new QTreeWidget(this)), m_filter(new QButtonGroup(this)),
      m_rights(new QStandardItemModel(this)), m_grid(new QTableView(this)),
      m_inherit(new QCheckBox(QStringLiteral("Dědit z nadřazeného objektu"), this)),
      m_save(new QPushButton(QStringLiteral("Uložit"), this))
{
    m_transaction->setObjectName(QStringLiteral("traMain"));
    m_transaction->SetParams({QStringLiteral("read"), QStringLiteral("write"), QStringLiteral("nowait"),
                              QStringLiteral("read_committed")});
    m_read->SetTransaction(m_transaction);
    m_write->SetTransaction(m_transaction);
    m_write->SetStoredProcName(QStringLiteral("P_SYS$RIGHTS_SET"));

    QSplitter* splitter = m_splitter;
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(splitter);

    QGroupBox* view = Box(QStringLiteral("Nastavení práv z pohledu"), splitter);
    m_view->setObjectName(QStringLiteral("trvPohled"));
    view->layout()->addWidget(m_view);

    QGroupBox* objects = Box(QStringLiteral("Objekty podle vybraného pohledu"), splitter);
    auto* filter = new QGroupBox(QStringLiteral(" Zobrazit pouze objekty kde jsou práva"), objects);
    filter->setObjectName(QStringLiteral("rgObjektPrava"));
    auto* filterLayout = new QHBoxLayout(filter);
    const std::pair<const char*, QString> filters[] = {{"rbPovolena", QStringLiteral("Povolená")},
                                                       {"rbZakazana", QStringLiteral("Zakázaná")},
                                                       {"rbVsechna", QStringLiteral("Všechna")}};
    // The index becomes the button's id. ViewChanged() adds one to it for the database, so the
    // three filters go out as 1, 2 and 3.
    for (int i = 0; i < 3; ++i) {
        auto* button = new QRadioButton(filters[i].second, filter);
        button->setObjectName(QLatin1String(filters[i].first));
        m_filter->addButton(button, i);
        filterLayout->addWidget(button);
    }
    // Checking a button from code does not emit idClicked, so this would start no loading even
    // with the handler connected.
    m_filter->button(2)->setChecked(true);
    objects->layout()->addWidget(filter);
    m_objects->setObjectName(QStringLiteral("trvObjekt"));
    objects->layout()->addWidget(m_objects);

    QGroupBox* rights = Box(QStringLiteral("Nastavení práv vybraným objektům"), splitter);
    m_grid->setObjectName(QStringLiteral("gridPrava"));
    m_grid->setModel(m_rights);
    m_grid->verticalHeader()->hide();
    m_grid->setSelectionBehavior(QAbstractItemView::SelectItems);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_rights->setHorizontalHeaderLabels(
        {QStringLiteral("Název práva"), QStringLiteral("Povoleno"), QStringLiteral("Odepřeno")});
    m_grid->horizontalHeader()->setSectionResizeMode(NameColumn, QHeaderView::Stretch);
    rights->layout()->addWidget(m_grid);
    m_inherit->setObjectName(QStringLiteral("chbInherit"));
    m_inherit->hide();
    rights->layout()->addWidget(m_inherit);
    m_save->setObjectName(QStringLiteral("btnSave"));
    m_save->setEnabled(false);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_save);
    // The cast holds because Box() gives each group box a QVBoxLayout.
    static_cast<QVBoxLayout*>(rights->layout())->addLayout(buttons);
    splitter->setSizes({280, 320, 420});

    for (QTreeWidget* tree : {m_view, m_objects}) {
        tree->setHeaderHidden(true);
        tree->setSelectionMode(QAbstractItemView::ExtendedSelection);
    }
    connect(m_view, &QTreeWidget::itemSelectionChanged, this, [this] { ViewChanged(); });
    connect(m_objects, &QTreeWidget::itemSelectionChanged, this, [this] { ObjectsChanged(); });
    connect(m_filter, &QButtonGroup::idClicked, this, [this] { ViewChanged(); });
    connect(m_rights, &QStandardItemModel::itemChanged, this,
            [this](QStandardItem* item) { GridItemChanged(item->row(), item->column()); });
    connect(m_inherit, &QCheckBox::clicked, this, [this] {
        // A mixed state is never chosen: a click makes it set.
        m_inherit->setTristate(false);
        MarkPending();
    });
    connect(m_save, &QPushButton::clicked, this, [this] { SaveRights(); });

    // Without a base database the frame still has its widgets and connections, but both trees stay
    // empty, so no selection can lead to a query.
    if (!AppCentre || !AppCentre->GetDatabases().Base)
        return;
    m_transaction->SetDefaultDatabase(AppCentre->GetDatabases().Base);
    m_read->SetDatabase(AppCentre->GetDatabases().Base);
    m_write->SetDatabase(AppCentre->GetDatabases().Base);
    // Both roots go into the left tree, the units first. The filter value is 0 here, while the
    // middle tree is loaded with 1 to 3.
    LoadTree(TreeKind::Units, m_view, QString(), 0);
    LoadTree(TreeKind::Holders, m_view, QString(), 0);
    m_view->expandAll();
}

TAdmFraAdministracePravUP::~TAdmFraAdministracePravUP()
{
    // The reading is closed before its transaction is rolled back. An exception from the rollback
    // is caught because it must not leave a destructor.
    m_read->Close();
    try {
        if (m_transaction->InTransaction())
            m_transaction->Rollback();
    } catch (const std::exception&) {
        // Nothing of the frame's reads is lost.
    }
}

void TAdmFraAdministracePravUP::LoadFrameSettings()
{
    TrpsFrame::LoadFrameSettings();
    const TacUserSettings* settings = UserSettings();
    if (!settings || !settings->Active())
        return;
    // A missing or null setting gives 0, which the tests below take as "keep the present width".
    const auto width = [settings](const QString& key) {
        const kis::Variant value =
            settings->ValueExists(key) ? settings->GetValue(key) : kis::Variant::Null();
        return value.IsEmptyOrNull() ? 0 : value.AsInt();
    };
    QList<int> sizes = m_splitter->sizes();
    const int trees = width(TreeWidthKey);
    const int grid = width(GridWidthKey);
    if (trees > 0) {
        // The two trees share their panel as they did.
        const int before = std::max(1, sizes[0] + sizes[1]);
        // The stored width is split in the present ratio. With 280 and 320 on screen and 300
        // stored, the left tree gets 300 * 280 / 600 = 140 and the middle one the remaining 160.
        // Taking the remainder keeps the sum exact whatever the division rounds off.
        sizes[0] = trees * sizes[0] / before;
        sizes[1] = trees - sizes[0];
    }
    if (grid > 0)
        sizes[2] = grid;
    m_splitter->setSizes(sizes);
}

void TAdmFraAdministracePravUP::SaveFrameSettings()
{
    if (TacUserSettings* settings = UserSettings(); settings && settings->Active()) {
        const QList<int> sizes = m_splitter->sizes();
        // Only the sum of the two trees is stored, not how they divide it; LoadFrameSettings()
        // relies on that when it splits the value again.
        settings->SetValue(TreeWidthKey, sizes[0] + sizes[1]);
        settings->SetValue(GridWidthKey, sizes[2]);
    }
    TrpsFrame::SaveFrameSettings();
}

// Adds one side, units or holders, to the given tree under a new root. It does not clear the tree,
// so the left one can take both sides in turn; ViewChanged() empties the middle one beforehand.
// After a successful read the transaction stays open, and the next read finds and uses it.
void TAdmFraAdministracePravUP::LoadTree(TreeKind kind, QTreeWidget* tree, const QString& list, int allowDeny)
{
    const TacSQLWaitCursor cursor;
    // The selection handlers read through the same m_read, so they must not be started while the
    // loops below are still walking it.
    const QSignalBlocker blocker(tree);
    const bool left = tree == m_view;
    try {
        if (!m_transaction->InTransaction())
            m_transaction->StartTransaction();
        m_read->Close();
        if (kind == TreeKind::Units) {
            m_read->SetProcName(QStringLiteral("P_GLO_UP_TREE_READ_4"));
            m_read->ParamByName(QStringLiteral("USERS_GROUPS")).SetValue(list);
        } else {
            m_read->SetProcName(QStringLiteral("P_SYS$USER_GROUP_NAME_SORTED"));
            m_read->ParamByName(QStringLiteral("OBJECTS")).SetValue(list);
        }
        m_read->ParamByName(QStringLiteral("ALLOW_DENY")).SetValue(allowDeny);
        m_read->Open();
        // An empty result leaves the tree without even a root.
        if (m_read->Eof())
            return;
        QTreeWidgetItem* root = nullptr;
        QTreeWidgetItem* last = nullptr;
        const auto field = [this](const char* name) {
            return m_read->FieldByName(QLatin1String(name)).AsString();
        };
        if (kind == TreeKind::Units) {
            root = AddNode(nullptr, tree, left ? QStringLiteral("Útvarů") : QStringLiteral("Útvary"),
                           UnitsRoot, iiAdminObject);
            root->setData(0, ReferenceRole, UnitsRootReference(left ? QStringLiteral("('')") : list));
            for (; !m_read->Eof(); m_read->Next()) {
                const int param = m_read->FieldByName(QStringLiteral("PARAM")).AsInteger();
                // PARAM 1 is a unit and 2 an item of the unit read last, so the order of the rows
                // carries the hierarchy. Other values are skipped, and so is an item that comes
                // before any unit.
                if ((param != 1 && param != 2) || (param == 2 && !last))
                    continue;
                QTreeWidgetItem* node =
                    AddNode(param == 1 ? root : last, tree,
                            QStringLiteral("%1 - %2").arg(field("KOD"), field("NAZEV")),
                            param == 1 ? UnitNode : ItemNode, param == 1 ? iiUnit : iiUnitItem);
                node->setData(0, ReferenceRole,
                              m_read->FieldByName(QStringLiteral("ID_REFERENCE")).AsInteger());
                if (param == 1)
                    last = node;
            }
        } else {
            root = AddNode(nullptr, tree, left ? QStringLiteral("Uživatelů") : QStringLiteral("Uživatelé"),
                           HoldersRoot, iiAdminObject);
            for (; !m_read->Eof(); m_read->Next()) {
                const int param = m_read->FieldByName(QStringLiteral("PARAM")).AsInteger();
                const QString user = field("USER_NAME").trimmed();
                const QString group = field("RELATION_NAME").trimmed();
                // PARAM 1 is a group, 2 a user in the group read last, 3 a user directly under the
                // root. The rows 1 A, 2 x, 2 y, 3 z give A with x and y below it, and z beside A.
                if (param == 1) {
                    last = AddNode(root, tree, group, GroupNode, iiRole);
                    last->setData(0, HolderRole, group);
                } else if ((param == 2 && last) || param == 3) {
                    QTreeWidgetItem* node = AddNode(param == 2 ? last : root, tree,
                                                    field("FULL_NAME").trimmed(), UserNode, iiUser);
                    // The tree shows the full name, but the database is later asked by this one:
                    // the user name or, where that is empty, the relation name.
                    node->setData(0, HolderRole, user.isEmpty() ? group : user);
                }
            }
        }
        m_read->Close();
    } catch (const std::exception& error) {
        // The reading and the transaction end before the message appears, so neither stays open
        // while it waits for an answer. Nodes added before the failure remain.
        m_read->Close();
        if (m_transaction->InTransaction())
            m_transaction->Rollback();
        acShowDatabaseException(error, TreeError, this);
    }
}

// The units' section of the rights: the root of the units stands for it.
int TAdmFraAdministracePravUP::UnitsRootReference(const QString& holders) const
{
    // A separate procedure object, because LoadTree() calls this while m_read is still open on the
    // tree's rows; the two share the database and the transaction. No row gives 0, which
    // ReferenceList() leaves out.
    TacSelectProc root;
    root.SetDatabase(m_read->Database());
    root.SetTransaction(m_transaction);
    root.SetProcName(QStringLiteral("P_GLO_UTVARY_POLOZKY_RIGHTS_R"));
    root.ParamByName(QStringLiteral("USERS_GROUPS")).SetValue(holders);
    root.Open();
    const int reference = root.Eof() ? 0 : root.FieldByName(QStringLiteral("ID_REFERENCE")).AsInteger();
    root.Close();
    return reference;
}

int TAdmFraAdministracePravUP::FilterIndex() const
{
    // checkedId() is -1 when no button is checked; that counts as the first filter.
    return std::max(0, m_filter->checkedId());
}

// A root gives itself, and null gives null.
QTreeWidgetItem* TAdmFraAdministracePravUP::RootOf(const QTreeWidgetItem* item)
{
    auto* node = const_cast<QTreeWidgetItem*>(item);
    while (node && node->parent())
        node = node->parent();
    return node;
}

// The selected holders, or the root's own children when the users' root is selected: that root
// stands for all of them.
QList<QTreeWidgetItem*> TAdmFraAdministracePravUP::ChosenNodes(QTreeWidget* tree)
{
    QList<QTreeWidgetItem*> nodes = tree->selectedItems();
    for (QTreeWidgetItem* node : nodes)
        if (!node->parent()) {
            // Only direct children are taken, that is groups and users outside a group, not the
            // users below a group. One selected root replaces the whole selection. The loop has to
            // stop after this, because it was walking the list just cleared.
            nodes.clear();
            for (int i = 0; i < node->childCount(); ++i)
                nodes << node->child(i);
            break;
        }
    return nodes;
}

QString TAdmFraAdministracePravUP::ReferenceList(const QList<QTreeWidgetItem*>& nodes)
{
    // References 12 and 40 give (12,40). A node without a reference reads as 0 and is left out; if
    // none is left the result is (), which SaveRights() tests for.
    QStringList references;
    for (const QTreeWidgetItem* node : nodes)
        if (const int reference = node->data(0, ReferenceRole).toInt(); reference > 0)
            references << QString::number(reference);
    return u'(' + references.join(u',') + u')';
}

// Quoted names, a quote inside a name doubled as the database reads them.
QString TAdmFraAdministracePravUP::HolderList(const QList<QTreeWidgetItem*>& nodes)
{
    // The names A and B'C give ('A','B''C'). Nodes without a holder name, such as roots and units,
    // are left out, so the result may also be ().
    QStringList names;
    for (const QTreeWidgetItem* node : nodes) {
        QString name = node->data(0, HolderRole).toString();
        if (!name.isEmpty())
            names << u'\'' + name.replace(u'\'', QStringLiteral("''")) + u'\'';
    }
    return u'(' + names.join(u',') + u')';
}

void TAdmFraAdministracePravUP::ViewChanged()
{
    // Has to come before the trees and the grid change: a pending edit is read from the grid and
    // belongs to the lists of the old selection.
    SaveRights();
    ClearGrid();
    {
        // Clearing a tree with a selection would otherwise start ObjectsChanged() in the middle of
        // this method.
        const QSignalBlocker blocker(m_objects);
        m_objects->clear();
    }
    const QList<QTreeWidgetItem*> selected = m_view->selectedItems();
    if (selected.isEmpty())
        return;
    const int allowDeny = FilterIndex() + 1;
    // The units' root stands for the units' section, so it is listed as itself.
    if (KindOf(RootOf(selected.first())) == UnitsRoot)
        LoadTree(TreeKind::Holders, m_objects, ReferenceList(selected), allowDeny);
    else
        LoadTree(TreeKind::Units, m_objects, HolderList(ChosenNodes(m_view)), allowDeny);
    m_objects->expandAll();
}

void TAdmFraAdministracePravUP::ObjectsChanged()
{
    // The two lists are emptied only after this, because a pending edit is saved for the selection
    // they still hold, not for the new one.
    SaveRights();
    ClearGrid();
    m_references.clear();
    m_holders.clear();
    const QList<QTreeWidgetItem*> selected = m_objects->selectedItems();
    if (selected.isEmpty() || m_view->selectedItems().isEmpty())
        return;
    // Units may stand in either tree, depending on the view. From here on the code speaks of the
    // units' and the holders' tree, whichever side each is on.
    const bool objectsAreUnits = KindOf(RootOf(selected.first())) == UnitsRoot;
    QTreeWidget* unitsTree = objectsAreUnits ? m_objects : m_view;
    QTreeWidget* holdersTree = objectsAreUnits ? m_view : m_objects;
    const QList<QTreeWidgetItem*> units = unitsTree->selectedItems();
    // A selected units' root goes in with its own reference, while a selected holders' root is
    // replaced by its children through ChosenNodes().
    m_references = ReferenceList(units);
    m_holders = HolderList(ChosenNodes(holdersTree));
    const bool unitsRootChosen =
        std::any_of(units.begin(), units.end(), [](auto* n) { return !n->parent(); });
    // The first selected unit decides for the whole selection: an item gives GLO_POLOZKY_UTVARU, a
    // unit or the root GLO_UTVARY.
    const QString referenceName = KindOf(units.first()) == ItemNode ? QStringLiteral("GLO_POLOZKY_UTVARU")
                                                                    : QStringLiteral("GLO_UTVARY");
    const TacSQLWaitCursor cursor;
    try {
        if (!m_transaction->InTransaction())
            m_transaction->StartTransaction();
        m_read->Close();
        m_read->SetProcName(QStringLiteral("P_SYS$GET_INHERIT"));
        m_read->ParamByName(QStringLiteral("ID_REFERENCES")).SetValue(m_references);
        m_read->ParamByName(QStringLiteral("GET_ALL")).SetValue(0);
        m_read->Open();
        const int inherit = m_read->Eof() ? 0 : m_read->FieldByName(QStringLiteral("INHERIT")).AsInteger();
        m_read->Close();

        m_read->SetProcName(QStringLiteral("P_GLO_UTVARY_POLOZKY_LIST_READ"));
        m_read->ParamByName(QStringLiteral("USERS_GROUPS")).SetValue(m_holders);
        m_read->ParamByName(QStringLiteral("ID_REFERENCES")).SetValue(m_references);
        m_read->ParamByName(QStringLiteral("USER_NAME")).SetValue(QString());
        m_read->ParamByName(QStringLiteral("REFERENCE_NAME")).SetValue(referenceName);
        m_read->Open();
        // While this is set, GridItemChanged() and MarkPending() return at once, so filling the
        // grid does not count as an edit. The catch block clears it too; left set, it would make
        // the grid ignore the user.
        m_loading = true;
        for (; !m_read->Eof(); m_read->Next()) {
            auto* name =
                new QStandardItem(m_read->FieldByName(QStringLiteral("RIGHT_NAME")).AsString().trimmed());
            name->setEditable(false);
            // SaveRights() shifts by this index to build its masks, so the position of a row in
            // the grid does not matter.
            name->setData(m_read->FieldByName(QStringLiteral("BIT_INDEX")).AsInteger(), KindRole);
            QList<QStandardItem*> row{name};
            for (const char* column : {"ALLOW_RIGHTS_CHECK", "DENY_RIGHTS_CHECK"}) {
                auto* check = new QStandardItem;
                // Not editable keeps the text editor away; the check box can still be clicked,
                // because that depends on the checkable flag.
                check->setEditable(false);
                check->setCheckable(true);
                check->setCheckState(CheckState(m_read->FieldByName(QLatin1String(column)).AsInteger()));
                row << check;
            }
            m_rights->appendRow(row);
        }
        m_read->Close();
        m_loading = false;
        m_grid->resizeColumnToContents(AllowColumn);
        m_grid->resizeColumnToContents(DenyColumn);
        // The third state is available only when the value read is itself mixed. For the units'
        // root the box is hidden and cleared, so SaveRights() sends 0 for it.
        m_inherit->setTristate(inherit == 2);
        m_inherit->setCheckState(unitsRootChosen ? Qt::Unchecked : CheckState(inherit));
        m_inherit->setVisible(!unitsRootChosen);
        m_inherit->setEnabled(!unitsRootChosen);
    } catch (const std::exception& error) {
        m_loading = false;
        m_read->Close();
        if (m_transaction->InTransaction())
            m_transaction->Rollback();
        acShowDatabaseException(error, ListError, this);
    }
}

void TAdmFraAdministracePravUP::ClearGrid()
{
    // Removing the rows must not count as an edit. The inherit box stays hidden until
    // ObjectsChanged() has read a value for it.
    m_loading = true;
    m_rights->removeRows(0, m_rights->rowCount());
    m_loading = false;
    m_inherit->hide();
    m_inherit->setEnabled(false);
}

void TAdmFraAdministracePravUP::GridItemChanged(int row, int column)
{
    if (m_loading || (column != AllowColumn && column != DenyColumn))
        return;
    // Allowing and denying one right exclude each other.
    if (m_rights->item(row, column)->checkState() == Qt::Checked) {
        // Blocking the model keeps this second change from starting the handler again, but it also
        // keeps it from the view, so the grid is repainted by hand.
        const QSignalBlocker blocker(m_rights);
        m_rights->item(row, column == AllowColumn ? DenyColumn : AllowColumn)->setCheckState(Qt::Unchecked);
        m_grid->viewport()->update();
    }
    // Changing a right by hand ends the inheriting. setChecked() does not emit clicked, so the
    // edit has to be marked here and not by the box's own handler.
    m_inherit->setTristate(false);
    m_inherit->setChecked(false);
    MarkPending();
}

void TAdmFraAdministracePravUP::MarkPending()
{
    if (m_loading)
        return;
    m_pending = true;
    m_save->setEnabled(true);
}

// Asks whether to save and, after a yes, writes the grid for every pairing in m_holders and
// m_references. With nothing pending it returns true without asking. After a no the edit is
// dropped; then, as after a failed write, the grid is read again and shows the stored rights.
bool TAdmFraAdministracePravUP::SaveRights()
{
    if (!m_pending)
        return true;
    const bool save =
        acMessageDlg(QStringLiteral("Chcete uložit změnu práv?"), mtConfirmation, {mbYes, mbNo}, 0) == mrYes;
    if (save && (m_references == QStringLiteral("()") || m_holders == QStringLiteral("()")))
        return false;
    if (save) {
        const TacSQLWaitCursor cursor;
        std::int64_t allow = 0, allowMixed = 0, deny = 0, denyMixed = 0, shown = 0;
        for (int row = 0; row < m_rights->rowCount(); ++row) {
            // One bit for each right. With rows for bits 0, 1 and 3, bit 0 allowed and bit 3
            // mixed, allow is 1, allowMixed 8 and shown 11. Adding ~shown below then makes
            // allowMixed cover every bit but 0 and 1; bit 1 is in neither mask, which means not
            // allowed.
            const std::int64_t bit = std::int64_t{1}
                                     << m_rights->item(row, NameColumn)->data(KindRole).toInt();
            shown |= bit;
            const auto add = [bit](Qt::CheckState state, std::int64_t& mask, std::int64_t& mixed) {
                if (state == Qt::Checked)
                    mask |= bit;
                else if (state == Qt::PartiallyChecked)
                    mixed |= bit;
            };
            add(m_rights->item(row, AllowColumn)->checkState(), allow, allowMixed);
            add(m_rights->item(row, DenyColumn)->checkState(), deny, denyMixed);
        }
        // Bits the grid does not show keep each record's own value, as mixed ones do.
        allowMixed |= ~shown;
        denyMixed |= ~shown;
        try {
            if (!m_transaction->InTransaction())
                m_transaction->StartTransaction();
            m_write->ParamByName(QStringLiteral("USERS_GROUPS")).SetValue(m_holders);
            m_write->ParamByName(QStringLiteral("ID_REFS")).SetValue(m_references);
            m_write->ParamByName(QStringLiteral("ALLOW_RIGHTS")).SetValue(static_cast<long long>(allow));
            m_write->ParamByName(QStringLiteral("ALLOW_RIGHTS_GRAY"))
                .SetValue(static_cast<long long>(allowMixed));
            m_write->ParamByName(QStringLiteral("DENY_RIGHTS")).SetValue(static_cast<long long>(deny));
            m_write->ParamByName(QStringLiteral("DENY_RIGHTS_GRAY"))
                .SetValue(static_cast<long long>(denyMixed));
            const Qt::CheckState inherit = m_inherit->checkState();
            // The reverse of CheckState(): set is 1, mixed 2, clear 0.
            m_write->ParamByName(QStringLiteral("INHERIT"))
                .SetValue(inherit == Qt::Checked            ? 1
                          : inherit == Qt::PartiallyChecked ? 2
                                                            : 0);
            m_write->ExecProc();
            m_transaction->Commit();
        } catch (const std::exception& error) {
            if (m_transaction->InTransaction())
                m_transaction->Rollback();
            acShowDatabaseException(error, SaveError, this);
        }
    }
    // Has to be cleared before ObjectsChanged(), which begins by calling SaveRights(); still
    // pending, the two would call each other and ask again each time.
    m_pending = false;
    m_save->setEnabled(false);
    // The grid shows what the database now holds.
    ObjectsChanged();
    return true;
}
