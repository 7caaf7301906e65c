/*
 * Builds a three-level tree of periods and their segments from one periods model, which the top
 * node owns together with its transaction. Period and segment nodes store only an ID and copied
 * values, and reach the model by climbing to the top node. The same model is lent to the books
 * branch, so it is handed over on construction and taken back on destruction. Changes that rebuild
 * the node whose action is running are put off to the event loop, because a rebuild frees that
 * node.
 */
#include "ao_Periods.h"

#include "ao_Books.h"
#include "ao_DatabaseRoot.h"

#include "administrace/adm_u_classes.h"

#include "appframe/centre/ac_AppCentre.h"
#include "appframe/db/ac_DBComponents.h"
#include "appframe/db/ac_ErrorDisplay.h"
#include "appframe/models/ac_Periods.h"
#include "appframe/ui/ac_Dialogs.h"
#include "appframe/ui/ac_ModalResult.h"

namespace {

QString Caption(const char* key)
{
    return AdmMessage(QStringLiteral("captions.") + QLatin1String(key));
}

const QString PeriodPropertiesClass = QStringLiteral("TAdmDlgPeriodProperties");
const QString SegmentPropertiesClass = QStringLiteral("TAdmDlgPeriodSegmentProperties");

} // namespace

// --- TaoPeriods ---

TaoPeriods::TaoPeriods(TrpsAdminObject* parent)
    : TrpsAdminObject(parent), m_periods(new TacPeriods(this)), m_transaction(new TacTransaction(this))
{
    m_transaction->setObjectName(QStringLiteral("traPeriods"));
    m_transaction->SetParams({QStringLiteral("nowait"), QStringLiteral("read_committed")});
    // Without a centre the transaction has no database; the model then stays closed and Refresh
    // builds no children.
    if (AppCentre)
        m_transaction->SetDefaultDatabase(AppCentre->GetDatabases().Base);
    m_periods->SetTransaction(m_transaction);
    // Opened here and not left to Refresh, so that the books branch is normally given a model that
    // is already filled. A failure is shown and the node still comes into being; Refresh tries to
    // open the model again.
    try {
        if (m_transaction->DefaultDatabase())
            m_periods->SetActive(true);
    } catch (const std::exception& error) {
        acShowDatabaseException(error, AdmMessage(QStringLiteral("errors.PeriodsRefreshError")), this);
    }
    // Reaches the books branch only if it already stands under the root at this moment, so the
    // order in which the two branches are created matters.
    if (TaoBookTypes* types = BookTypesNode())
        types->Books()->SetPeriods(m_periods);
    SetLevelID(QStringLiteral("Periods"));
    SetNodeCaption(Caption("PeriodsObjectCaption"));
    AddColumn(Caption("PeriodColumn1Caption"));
    AddColumn(Caption("PeriodColumn2Caption"))->ColumnValueType = vtDateTime;
    AddColumn(Caption("PeriodColumn3Caption"))->ColumnValueType = vtDateTime;
    AddAction(Caption("PeriodAddCaption"), 110, [this] {
        AdmGuarded(this, [this] {
            // Anything but OK leaves the tree as it is.
            if (AdmShowModal(*this, PeriodPropertiesClass,
                             {{"New", true}, {"IconID", 106}, {"Periods", ObjectID()}}) != mrOk)
                return;
            SetChanged(true);
            Refresh();
            // Comes after Refresh so that the books list their details against the periods just
            // shown.
            RefreshBookDetails();
        });
    });
}

// The order matters: first the children that read the model, then the books branch's pointer to
// it, then the model, and last the transaction the model reads in.
TaoPeriods::~TaoPeriods()
{
    FreeChildrenAdminObjects();
    try {
        // Cleared only if the books still use this very model; one set by another periods node is
        // left alone.
        if (TaoBookTypes* types = BookTypesNode(); types && types->Books()->Periods() == m_periods)
            types->Books()->SetPeriods(nullptr);
        m_periods->SetActive(false);
        if (m_transaction->InTransaction())
            m_transaction->Rollback();
    } catch (const std::exception& error) {
        acShowDatabaseException(error, QString(), this);
    }
}

// Searches the siblings for the books branch on each call and stores no pointer, so it may come or
// go at any time. Gives null under a parent that is not the database root.
TaoBookTypes* TaoPeriods::BookTypesNode() const
{
    const auto* root = qobject_cast<TaoDatabaseRoot*>(ParentObject());
    for (int i = 0; root && i < root->GetItemsCount(); ++i)
        if (auto* types = qobject_cast<TaoBookTypes*>(root->GetItem(i)))
            return types;
    return nullptr;
}

// Rebuilds the children from the model as it stands; an open model is not read again, only a
// closed one is opened. All period nodes are freed first, so code running inside one of them must
// use RefreshLater instead.
void TaoPeriods::Refresh()
{
    FreeChildrenAdminObjects();
    try {
        if (m_transaction->DefaultDatabase()) {
            if (!m_periods->Active())
                m_periods->SetActive(true);
            for (int i = 0; i < m_periods->GetCount(); ++i) {
                auto* node = Create<TaoPeriod>(this, false);
                // The ID comes first: the child's Refresh finds its period by it and in turn
                // builds the segments.
                node->SetPeriodID(m_periods->GetItems(i)->ID());
                node->SetClassCreator(ClassCreator());
                node->Refresh();
                AddItem(node);
            }
        }
        TrpsAdminObject::Refresh();
    } catch (const std::exception& error) {
        acShowDatabaseException(error, AdmMessage(QStringLiteral("errors.PeriodsRefreshError")), this);
    }
}

// The column numbers follow the order of the AddColumn calls in the constructor: 0 is the name, 1
// the start and 2 the end. Both places have to change together.
kis::Variant TaoPeriods::GetItemValue(int itemIndex, int columnIndex)
{
    const auto* period = qobject_cast<TaoPeriod*>(GetItem(itemIndex));
    if (!period)
        return QString();
    switch (columnIndex) {
    case 0:
        return period->NodeCaption();
    case 1:
        return period->DateFrom();
    case 2:
        return period->DateTo();
    default:
        return {};
    }
}

// Queues the rebuild on this node, which outlives the period whose action asked for it. If this
// node is destroyed before the event loop gets to the call, Qt drops it.
void TaoPeriods::RefreshLater()
{
    // The window has shown the action's end by then: it is told again of what changed.
    QMetaObject::invokeMethod(
        this,
        [this] {
            Refresh();
            RefreshBookDetails();
            AfterExecuteAction(this);
        },
        Qt::QueuedConnection);
}

// Walks two levels down, types and then their books, and refreshes the books only. With two types
// of three books each, that makes six refreshes. Without a books branch the loop ends at once.
void TaoPeriods::RefreshBookDetails()
{
    const TaoBookTypes* types = BookTypesNode();
    for (int t = 0; types && t < types->GetItemsCount(); ++t) {
        const TrpsAdminObject* type = types->GetItem(t);
        // The cast stands in the loop's condition, so a child that is not a book type is passed
        // over without looking at its items.
        for (int b = 0; qobject_cast<const TaoBookType*>(type) && b < type->GetItemsCount(); ++b)
            if (auto* book = qobject_cast<TaoBook*>(type->GetItem(b)))
                book->Refresh();
    }
}

// --- TaoPeriod ---

TaoPeriod::TaoPeriod(TrpsAdminObject* parent) : TrpsAdminObject(parent)
{
    AddColumn(Caption("PeriodSegmentColumn1Caption"));
    AddColumn(Caption("PeriodSegmentColumn2Caption"))->ColumnValueType = vtDateTime;
    AddColumn(Caption("PeriodSegmentColumn3Caption"))->ColumnValueType = vtDateTime;
    AddColumn(Caption("PeriodSegmentColumn4Caption"));
    AddAction(Caption("PeriodSegmentAddCaption"), 110, [this] {
        AdmGuarded(this, [this] {
            // The dialog is given the top node's object ID, as that is where the model is. After
            // OK only this period is rebuilt; the action belongs to the period itself, which stays
            // alive while its segments are replaced.
            if (const TaoPeriods* periods = PeriodsNode();
                periods && AdmShowModal(*this, SegmentPropertiesClass,
                                        {{"PeriodID", m_periodID},
                                         {"New", true},
                                         {"IconID", 51},
                                         {"Periods", periods->ObjectID()}}) == mrOk)
                Refresh();
        });
    });
    AddAction(Caption("PeriodDeleteCaption"), 109, [this] { AdmGuarded(this, [this] { Delete(); }); });
    AddAction(Caption("PeriodPropertiesCaption"), 111, [this] {
        AdmGuarded(this, [this] {
            TaoPeriods* periods = PeriodsNode();
            if (!periods || AdmShowModal(*this, PeriodPropertiesClass,
                                         {{"PeriodID", m_periodID},
                                          {"New", false},
                                          {"IconID", 106},
                                          {"Periods", periods->ObjectID()}}) != mrOk)
                return;
            // Rebuilds this node too: done once the action has finished.
            periods->RefreshLater();
        });
    });
}

// Relies on the period standing directly under the top node; under any other parent it gives null,
// and the actions then do nothing.
TaoPeriods* TaoPeriod::PeriodsNode() const
{
    return qobject_cast<TaoPeriods*>(ParentObject());
}

// Frees the segments first and then copies the period's values. If the model is closed or no
// longer holds the period, it stops there: the segments are gone, the old caption and dates stay,
// and the base refresh is not run.
void TaoPeriod::Refresh()
{
    FreeChildrenAdminObjects();
    const TaoPeriods* periods = PeriodsNode();
    const TacPeriod* period =
        periods && periods->Periods()->Active() ? periods->Periods()->PeriodByID(m_periodID) : nullptr;
    if (!period)
        return;
    SetNodeCaption(period->Name());
    // The level is the ID and not the name, so renaming a period does not change it: period 12
    // keeps the level "12".
    SetLevelID(QString::number(m_periodID));
    m_dateFrom = period->DateFrom();
    m_dateTo = period->DateTo();
    for (int i = 0; i < period->GetSegmentsCount(); ++i) {
        auto* node = Create<TaoPeriodSegment>(this, false);
        AddItem(node);
        // The segment finds its record by this ID, climbing from itself to the period and on to
        // the top node, so both parents must be in place before it is refreshed.
        node->SetSegmentID(period->GetSegments(i)->ID());
        node->SetClassCreator(ClassCreator());
        node->Refresh();
    }
    TrpsAdminObject::Refresh();
}

// Columns 0 to 3 match the constructor's AddColumn order, with the group last; a row that is no
// segment gives an empty text.
kis::Variant TaoPeriod::GetItemValue(int itemIndex, int columnIndex)
{
    const auto* segment = qobject_cast<TaoPeriodSegment*>(GetItem(itemIndex));
    if (!segment)
        return QString();
    switch (columnIndex) {
    case 0:
        return segment->NodeCaption();
    case 1:
        return segment->DateFrom();
    case 2:
        return segment->DateTo();
    case 3:
        return segment->Group();
    default:
        return {};
    }
}

void TaoPeriod::Delete()
{
    if (acMessageDlg(AdmMessage(QStringLiteral("confirmations.PeriodDelete"), NodeCaption()), mtConfirmation,
                     {mbYes, mbNo}, 0) != mrYes)
        return;
    TaoPeriods* periods = PeriodsNode();
    // A closed model or a refused deletion ends here, with nothing rebuilt.
    if (!periods || !periods->Periods()->Active() || !periods->Periods()->DeletePeriodByID(m_periodID))
        return;
    // Rebuilding the periods frees this node: done once the action has finished.
    periods->RefreshLater();
}

// --- TaoPeriodSegment ---

TaoPeriodSegment::TaoPeriodSegment(TrpsAdminObject* parent) : TrpsAdminObject(parent)
{
    AddAction(Caption("PeriodSegmentDeleteCaption"), 109, [this] { AdmGuarded(this, [this] { Delete(); }); });
    AddAction(Caption("PeriodSegmentPropertiesCaption"), 111, [this] {
        AdmGuarded(this, [this] {
            // A segment's edit refreshes this node alone; it frees no nodes, so it can run
            // directly inside the action.
            if (const TaoPeriods* periods = PeriodsNode();
                periods && AdmShowModal(*this, SegmentPropertiesClass,
                                        {{"PeriodSegmentID", m_segmentID},
                                         {"New", false},
                                         {"IconID", 51},
                                         {"Periods", periods->ObjectID()}}) == mrOk)
                Refresh();
        });
    });
}

TaoPeriod* TaoPeriodSegment::PeriodNode() const
{
    return qobject_cast<TaoPeriod*>(ParentObject());
}

// Climbs two levels and gives null if either is missing, which the callers test for.
TaoPeriods* TaoPeriodSegment::PeriodsNode() const
{
    const TaoPeriod* period = PeriodNode();
    return period ? period->PeriodsNode() : nullptr;
}

// Copies name, group and dates from the model's overall list of segments, by ID and without going
// through the period. An unknown ID leaves the earlier values in place.
void TaoPeriodSegment::Refresh()
{
    const TaoPeriods* periods = PeriodsNode();
    const TacPeriodSegment* segment =
        periods ? periods->Periods()->GetPeriodsSegments()->GetItemsByID(m_segmentID) : nullptr;
    if (!segment)
        return;
    SetNodeCaption(segment->Name());
    SetLevelID(QString::number(m_segmentID));
    m_group = segment->Group();
    m_dateFrom = segment->DateFrom();
    m_dateTo = segment->DateTo();
    TrpsAdminObject::Refresh();
}

void TaoPeriodSegment::Delete()
{
    TaoPeriods* periods = PeriodsNode();
    if (!periods || !periods->Periods()->Active() ||
        !periods->Periods()->GetPeriodsSegments()->DeletePeriodSegmentByID(m_segmentID))
        return;
    // Queued because the period's Refresh frees this segment, whose action is still running now.
    QMetaObject::invokeMethod(
        this,
        [self = QPointer<TaoPeriodSegment>(this)] {
            // The period is held in a local variable, as the segment and with it the guarded
            // pointer are gone after the next call.
            if (TaoPeriod* period = self ? self->PeriodNode() : nullptr) {
                period->Refresh();
                period->AfterExecuteAction(period);
            }
        },
        Qt::QueuedConnection);
}
