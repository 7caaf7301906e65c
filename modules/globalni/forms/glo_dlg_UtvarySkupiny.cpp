/*
 * Lists the unit groups with a three-state box for the units given in the window's parameters and
 * writes the memberships back. ReadGroups runs after initialisation, keeps the units as text in
 * m_units and fills the tree; Apply later walks the same rows and calls an insert or a delete
 * procedure for each group that is not greyed. The group id stored in the row ties the two
 * together, and an empty m_units makes Apply write nothing.
 */
#include "glo_dlg_UtvarySkupiny.h"

#include "ui_glo_dlg_UtvarySkupiny.h"

#include "glo_UnitRegisters.h"
#include "glo_u_unitsdialog.h"

#include "repository/forms/rps_ClassCreator.h"

#include "appframe/db/ac_DBComponents.h"
#include "appframe/db/ac_ErrorDisplay.h"
#include "appframe/ui/ac_ModalResult.h"
#include "appframe/ui/ac_WaitCursor.h"

#include <QAction>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QTreeWidget>

namespace {

constexpr int KodColumn = 0;
constexpr int NazevColumn = 1;
constexpr int CheckColumn = 2;

// Maps CHECK_BOX to the box: 1 is ticked, 2 is greyed for a group holding just some of the units,
// anything else is cleared.
Qt::CheckState StateOf(int checkBox)
{
    switch (checkBox) {
    case 1:
        return Qt::Checked;
    case 2:
        return Qt::PartiallyChecked;
    default:
        return Qt::Unchecked;
    }
}

} // namespace

TGloUtvarySkupiny::TGloUtvarySkupiny(QObject* owner, const TVarList* parameters,
                                     const TVarList* internalParameters)
    : TrpsDialogForm(owner, parameters, internalParameters), m_ui(std::make_unique<Ui::TGloUtvarySkupiny>()),
      m_work(std::make_unique<TGloUnitsWork>(*this))
{
    SetHelpContext(9435);
    m_ui->setupUi(pnlClient());
    GloSetUpUnitForm(*this, QStringLiteral("Přiřazení útvarů do skupin"),
                     QStringLiteral("GLOBALNI.SKUPINY_UTVARU"));
    resize(460, 360);
    m_ui->GridTV->header()->setSectionResizeMode(NazevColumn, QHeaderView::Stretch);
    m_ui->GridTV->header()->setStretchLastSection(false);
    m_ui->GridTV->setColumnWidth(KodColumn, 70);
    // The box is all there is to change in a row: the row entered by the keys or a click stands on
    // it, so the space bar ticks and clears it.
    QTreeWidget* groups = m_ui->GridTV;
    connect(groups->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [groups](const QModelIndex& current) {
                // Setting the index fires this signal again; the second pass finds the check
                // column and stops there.
                if (current.isValid() && current.column() != CheckColumn)
                    groups->setCurrentIndex(current.siblingAtColumn(CheckColumn));
            });
    m_actOk = GloDialogOkAction(*this, [this] { Apply(); });
    BindButton(Button1(), m_actOk);
    OnAfterInit = [this](QObject*) { ReadGroups(); };
}

TGloUtvarySkupiny::~TGloUtvarySkupiny() = default;

void TGloUtvarySkupiny::ReadGroups()
{
    const TacSQLWaitCursor cursor;
    // Set before the early returns below, because Apply decides by this text whether there is
    // anything to write.
    m_units = GloRecordsListText(Parameters());
    m_ui->GridTV->clear();
    if (!Parameters().Exists(QLatin1String(csEditedRecords)))
        return;
    TacTransaction& transaction = m_work->Transaction();
    TacDatabase* database = transaction.DefaultDatabase();
    if (!database || !database->Connected())
        return;
    try {
        if (!transaction.InTransaction())
            transaction.StartTransaction();
        TacSQL groups;
        groups.SetDatabase(database);
        groups.SetTransaction(&transaction);
        groups.SetSQL(QStringLiteral(
            "SELECT ID, KOD, NAZEV, CHECK_BOX FROM P_GLO_SKUPINY_UTVARU_EX_R(:AID_GLO_UTVARY)"));
        groups.SetParam(QStringLiteral("AID_GLO_UTVARY"), m_units);
        for (groups.ExecQuery(); !groups.Eof(); groups.Next()) {
            auto* row = new QTreeWidgetItem(m_ui->GridTV);
            // Kept as data beside the visible code, the id is what GroupRow and Apply read back.
            row->setData(KodColumn, Qt::UserRole, groups.FieldByName(QStringLiteral("ID")).AsInt());
            row->setText(KodColumn, groups.FieldByName(QStringLiteral("KOD")).AsString());
            row->setText(NazevColumn, groups.FieldByName(QStringLiteral("NAZEV")).AsString());
            // Only the check column changes; the greyed state comes from the database alone.
            row->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
            row->setCheckState(CheckColumn, StateOf(groups.FieldByName(QStringLiteral("CHECK_BOX")).AsInt()));
        }
        groups.Close();
        // The read ends its transaction here, so it does not stay open while the user is choosing.
        transaction.Commit();
        // Sorted once after the last row is in, by name, whatever order the procedure returned.
        m_ui->GridTV->sortItems(NazevColumn, Qt::AscendingOrder);
    } catch (const std::exception& error) {
        // The error may come before the transaction has started or after the commit, so it is
        // rolled back only while still active.
        if (transaction.InTransaction())
            transaction.Rollback();
        GloCannotOpenData(*this, error);
    }
}

QTreeWidgetItem* TGloUtvarySkupiny::GroupRow(int groupID) const
{
    for (int i = 0; i < m_ui->GridTV->topLevelItemCount(); ++i)
        if (QTreeWidgetItem* row = m_ui->GridTV->topLevelItem(i);
            row->data(KodColumn, Qt::UserRole).toInt() == groupID)
            return row;
    return nullptr;
}

void TGloUtvarySkupiny::Apply()
{
    if (!m_units.isEmpty()) {
        const TacHourGlassCursor cursor;
        m_work->Run(QStringLiteral("Nepovedlo se provést změnu příslušnosti útvarů ke skupinám!"), [this] {
            for (int i = 0; i < m_ui->GridTV->topLevelItemCount(); ++i) {
                const QTreeWidgetItem* row = m_ui->GridTV->topLevelItem(i);
                const int group = row->data(KodColumn, Qt::UserRole).toInt();
                const Qt::CheckState state = row->checkState(CheckColumn);
                // With units "(4,9)" and only 4 in the group, inserting would add 9 and deleting
                // would drop 4; skipping leaves both as they were.
                if (state == Qt::PartiallyChecked)
                    continue;
                // Ticked and cleared rows are written even if the user did not touch them, as no
                // starting state is kept for comparison.
                m_work->Execute(state == Qt::Checked ? QStringLiteral("P_GLO_UTVARY_SKUPINY_EX_I")
                                                     : QStringLiteral("P_GLO_UTVARY_SKUPINY_EX_D"),
                                {{"AID_GLO_UTVARY", m_units}, {"AID_GLO_SKUPINY_UTVARU", group}});
            }
        });
    }
    SetModalResult(mrOk);
}
