/*
 * Edits one timed activity of a worker, on top of the shared register form. The constructor binds
 * the controls and the favourites list. Opening the lookups stops without a worker, opening the
 * main data hands him to the query, and a new record is written under him with today's date and
 * status 0. These steps take him from the same window parameter, so the rows read and the rows
 * added belong to one person. Choosing a favourite copies its unit, item and description into the
 * record.
 */
#include "vpr_edit_OnLinePracovnikCinnosti.h"

#include "ui_vpr_edit_OnLinePracovnikCinnosti.h"

#include "vpr_u_columneditors.h"

#include "globalni/forms/glo_u_lookuplist.h"

#include "repository/controls/rps_GridLookup.h"
#include "repository/controls/rps_Properties.h"

#include "appframe/db/ac_Query.h"

#include "data/DataSet.h"
#include "data/Field.h"

#include <QDate>

namespace {

const QString WorkerParameter = QStringLiteral("AID_PRACOVNIKA");

} // namespace

TVprEditOnLinePracovnikCinnosti::TVprEditOnLinePracovnikCinnosti(QObject* owner, const TVarList* parameters,
                                                                 const TVarList* internalParameters)
    : TVprEditRegister(owner, parameters, internalParameters, VprRegisters::OnLinePracovnikCinnosti()),
      m_ui(std::make_unique<Ui::TVprEditOnLinePracovnikCinnosti>()),
      m_favourites(new TGloLookupList(
          *this, QStringLiteral("select * from P_VPR_STOPKY_OBLIBENE_R(NULL, NULL, NULL)")))
{
    // Has to run before the lines below, which dereference the controls it creates.
    m_ui->setupUi(tsMain());
    EditProperties()->AllowDocuments = false;
    EditProperties()->AllowNotations = false;
    m_favourites->Attach(*m_ui->cmbOblibene, QStringLiteral("ID"), QStringLiteral("POPIS"),
                         QStringLiteral("Popis"), QStringLiteral("TVprGridCinnostiOblibene"),
                         QStringLiteral("TVprEditCinnostiOblibene"));
    connect(m_ui->cmbOblibene, &kis::ui::LookupCombo::EditValueChanged, this,
            &TVprEditOnLinePracovnikCinnosti::FavouriteChosen);
    VprAttachUnits(*m_ui->cbUtvar, *m_ui->cbPolozka);
    SetUpRegister(m_ui->cmbOblibene);
    usMain()->RefreshSQL = QStringLiteral("select * from P_VPR_STOPKY_R(:ID, NULL, :ID_PRACOVNIKA)");
}

TVprEditOnLinePracovnikCinnosti::~TVprEditOnLinePracovnikCinnosti() = default;

// A parameter that was not handed over comes back as Null instead of an error; OpenLookups is the
// place that turns Null or empty into an exception.
kis::Variant TVprEditOnLinePracovnikCinnosti::Worker()
{
    return Parameters().Exists(WorkerParameter) ? Parameters().GetValue(WorkerParameter)
                                                : kis::Variant::Null();
}

// The read gives the activities of one worker: the edited one is among those of the worker handed over.
bool TVprEditOnLinePracovnikCinnosti::MainDataOpen(const QStringList& records)
{
    // Set before the base class opens the query, so the read already runs for this worker.
    qMain()->ParamByName(WorkerParameter).SetValue(Worker());
    return TVprEditRegister::MainDataOpen(records);
}

void TVprEditOnLinePracovnikCinnosti::OpenLookups()
{
    // The activity belongs to the worker the window was opened for: without him it cannot be written.
    if (Worker().IsEmptyOrNull())
        throw std::runtime_error(
            QStringLiteral("Není vyplněn parametr \"%1\".").arg(WorkerParameter).toStdString());
    TVprEditRegister::OpenLookups();
    m_favourites->Open();
}

void TVprEditOnLinePracovnikCinnosti::DoMainQueryAfterInsert(kis::data::DataSet& dataSet)
{
    TVprEditRegister::DoMainQueryAfterInsert(dataSet);
    dataSet.FieldByName(QStringLiteral("DATUM_CINNOSTI")).SetValue(QDate::currentDate());
    dataSet.FieldByName(QStringLiteral("ID_PRACOVNIKA")).SetValue(Worker());
    dataSet.FieldByName(QStringLiteral("STATUS")).SetValue(0);
}

void TVprEditOnLinePracovnikCinnosti::FavouriteChosen(const QVariant& id)
{
    kis::data::DataSet* activity = GetMainQuery();
    const TacQuery* favourites = m_favourites->Query();
    // Clearing the combo gives a null id and leaves the values copied earlier as they are. While
    // browsing, or with either query closed, nothing is copied.
    if (BrowsingMode() || !activity || !activity->Active() || !favourites->Active() || id.isNull())
        return;
    // Finds the favourite's row by comparing keys as text, since one side is a field value and the
    // other a QVariant. With keys 3, 7, 9 and id 7 it gives row 1; an id not in the list gives -1
    // and the activity stays unchanged.
    const int row = [&] {
        const kis::data::Field& key = favourites->FieldByName(QStringLiteral("ID"));
        for (int r = 0; r < favourites->RecordCount(); ++r)
            if (favourites->ValueAt(r, key.FieldNo()).AsString() == id.toString())
                return r;
        return -1;
    }();
    if (row < 0)
        return;
    // Only a record at rest is switched to editing; one already being inserted or edited keeps its
    // state.
    if (activity->State() == kis::data::DataSetState::Browse)
        activity->Edit();
    for (const char* field : {"ID_UTVARU", "ID_POLOZKY_UTVARU", "POPIS"})
        activity->FieldByName(QLatin1String(field)).SetValue(VprRowValue(*favourites, row, field));
}
