/*
 * Edits one trip and keeps a distance box in step with two odometer fields. The constructor adds
 * the box and hooks change handlers onto the fields each time the record opens; AfterInit then
 * applies the rules for driver, times and private trips and fills the box. From then on a change
 * of the vehicle, a reading or the private mark runs its own handler, and the distance and both
 * readings meet in OdometerChanged, where m_inChange keeps one update from setting off the next.
 * MainDataPost clears the units of a private trip just before the inherited post.
 */
#include "vvo_edit_Jizdy.h"

#include "vvo_RegisterDescriptions.h"

#include "agenda/agd_u_rules.h"

#include "appframe/db/ac_ErrorDisplay.h"
#include "appframe/db/ac_Query.h"

#include "data/DataSet.h"
#include "data/Field.h"
#include "fb/Statement.h"
#include "ui/NumberSpinBoxes.h"

#include <QGridLayout>
#include <QLabel>
#include <QScopeGuard>

#include <utility>

using kis::data::DataSetState;

namespace {

// The distance box shows nothing while the start or the end of the trip is missing, and 0 for a
// trip that ends where it started or before.
constexpr int NoDistance = -1;

} // namespace

TVvoEditJizdy::TVvoEditJizdy(QObject* owner, const TVarList* parameters, const TVarList* internalParameters)
    : TAgdEditForm(VvoRegisters::KnihyJizd(), owner, parameters, internalParameters),
      m_distance(new kis::ui::IntegerSpinBox(Page(QString())))
{
    m_distance->setObjectName(QStringLiteral("edVzdalenost"));
    // Qt shows the special text in place of the minimum, so NoDistance has to be the lowest value
    // of the range: -1 gives a blank box, while 0 is still shown as 0.
    m_distance->setRange(NoDistance, 99999);
    m_distance->setAlignment(Qt::AlignRight);
    m_distance->setSpecialValueText(QStringLiteral(" "));
    // The cast is unchecked, so the page must be laid out by a grid. The label goes one column to
    // the left of the box, so the end odometer must not stand in the first column.
    auto* layout = static_cast<QGridLayout*>(Page(QString())->layout());
    auto* label = new QLabel(QStringLiteral("V&zdálenost:"), m_distance->parentWidget());
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    label->setBuddy(m_distance);
    // Beside the odometer at the end, the last field of the page's second column.
    int row = 0, column = 0, rowSpan = 0, columnSpan = 0;
    QWidget* end = Control(QStringLiteral("KON_STAV_TACHOMETRU"));
    layout->getItemPosition(layout->indexOf(end), &row, &column, &rowSpan, &columnSpan);
    layout->addWidget(label, row + 1, column - 1);
    layout->addWidget(m_distance, row + 1, column);
    setTabOrder(end, m_distance);

    connect(m_distance, &QSpinBox::valueChanged, this, [this] { OdometerChanged(Changed::Distance); });
    connect(m_distance, &kis::ui::IntegerSpinBox::Refused, this,
            [this](const QString& reason) { ShowRefusal(m_distance, reason); });
    // The fields are made anew each time the record is read.
    qMain()->AfterOpen = [this, required = qMain()->AfterOpen](kis::data::DataSet& dataSet) {
        // The handler that was set before is kept and runs first; replacing AfterOpen without this
        // call would drop what it does.
        if (required)
            required(dataSet);
        const std::pair<const char*, Changed> watched[] = {{"POC_STAV_TACHOMETRU", Changed::Start},
                                                           {"KON_STAV_TACHOMETRU", Changed::End}};
        for (const auto& [name, which] : watched)
            if (kis::data::Field* field = dataSet.FindField(QLatin1String(name)))
                field->OnChange = [this, which = which](kis::data::Field&) { OdometerChanged(which); };
        if (kis::data::Field* vehicle = dataSet.FindField(QStringLiteral("ID_VOZIDLA")))
            vehicle->OnChange = [this](kis::data::Field&) { VehicleChanged(); };
        if (kis::data::Field* privateTrip = dataSet.FindField(QStringLiteral("SOUKROMA")))
            privateTrip->OnChange = [this](kis::data::Field&) { PrivateRule(true); };
    };
}

QSpinBox* TVvoEditJizdy::DistanceEdit() const
{
    return m_distance;
}

void TVvoEditJizdy::AfterInit()
{
    TAgdEditForm::AfterInit();
    if (qMain()->Active()) {
        if (qMain()->State() == DataSetState::Insert)
            DriverRule();
        TimesRule();
        // The places start optional until the trip is marked one way or the other.
        PrivateRule(false);
    }
    // The box has no field behind it, so it is worked out again for each record scrolled to.
    // Passing End derives the distance from the two readings and writes neither of them.
    qMain()->AfterScroll = [this](kis::data::DataSet&) { OdometerChanged(Changed::End); };
    OdometerChanged(Changed::End);
}

bool TVvoEditJizdy::Editing() const
{
    return AgdEditing(*this);
}

// Depends on the vehicle as well as the person, so VehicleChanged runs it again; on opening the
// form it is applied to a new trip only.
void TVvoEditJizdy::DriverRule()
{
    AgdApplyOwnPersonRule(*this, *Control(QStringLiteral("ID_RIDICE")),
                          {QStringLiteral("vehiclelog"), QStringLiteral("ID_RIDICE"),
                           QStringLiteral("ID_VOZIDLA"),
                           QStringLiteral("SELECT * FROM P_VVO_VOZ_ODP_OSOBY_READ(NULL, :ID_VOZIDLA) WHERE "
                                          "ID_OSOBY=:ID_OSOBY")});
}

void TVvoEditJizdy::TimesRule()
{
    // A vehicle that records the time of its trips needs both times.
    AgdRequireByFlags(*this, QStringLiteral("ID_VOZIDLA"),
                      QStringLiteral("SELECT EVIDOVAT_CAS FROM P_VVO_VOZIDLA_READ(:ID)"),
                      {{QStringLiteral("EVIDOVAT_CAS"),
                        {{QStringLiteral("CAS_OD"), QStringLiteral("Čas od")},
                         {QStringLiteral("CAS_DO"), QStringLiteral("Čas do")}}}});
}

// Only the value 1 means private. An empty mark counts as business, which leaves the unit fields
// open and required.
bool TVvoEditJizdy::Private() const
{
    const kis::Variant value = qMain()->FieldByName(QStringLiteral("SOUKROMA")).Value();
    return !value.IsEmptyOrNull() && value.AsInt() == 1;
}

void TVvoEditJizdy::PrivateRule(bool placesFollow)
{
    const bool business = !Private();
    for (const char* unitField : {"ID_UTVARU", "ID_POLOZKY_UTVARU"})
        Control(QLatin1String(unitField))->setEnabled(business);
    AgdSetRequired(*this,
                   {{QStringLiteral("ID_UTVARU"), QStringLiteral("Útvar")},
                    {QStringLiteral("ID_POLOZKY_UTVARU"), QStringLiteral("Položka útvaru")}},
                   business);
    AgdSetRequired(
        *this,
        {{QStringLiteral("ODKUD"), QStringLiteral("Odkud")}, {QStringLiteral("KAM"), QStringLiteral("Kam")}},
        placesFollow && business);
}

bool TVvoEditJizdy::MainDataPost()
{
    // PrivateRule disables the unit controls but does not empty them, so units chosen before the
    // trip was marked private are set to null here, ahead of the post.
    if (Editing() && Private())
        for (const char* unitField : {"ID_UTVARU", "ID_POLOZKY_UTVARU"})
            qMain()->FieldByName(QLatin1String(unitField)).SetValue(kis::Variant::Null());
    return TAgdEditForm::MainDataPost();
}

void TVvoEditJizdy::VehicleChanged()
{
    DriverRule();
    TimesRule();
    // The rules above follow the vehicle in any state, but the start reading is written only while
    // the record is being edited.
    if (!Editing())
        return;
    kis::data::Field& start = qMain()->FieldByName(QStringLiteral("POC_STAV_TACHOMETRU"));
    const kis::Variant vehicle = qMain()->FieldByName(QStringLiteral("ID_VOZIDLA")).Value();
    if (vehicle.IsEmptyOrNull()) {
        start.SetValue(0);
        return;
    }
    try {
        kis::fb::Statement latest(*qMain()->Database(), *qMain()->Transaction());
        latest.Prepare(
            QStringLiteral("SELECT STAV_TACHOMETRU FROM P_VVO_VOZIDLO_NEJ_STAV_TACH(:AID_VOZIDLA)"));
        latest.SetParam(QStringLiteral("AID_VOZIDLA"), vehicle);
        latest.Execute();
        // If no row comes back, the start keeps the value it has.
        if (latest.Fetch())
            start.SetValue(latest.Value(0));
    } catch (const std::exception& error) {
        acShowDatabaseException(error, QString(), this);
    }
}

void TVvoEditJizdy::OdometerChanged(Changed which)
{
    // Setting the box emits valueChanged, which leads straight back here; the flag makes that
    // nested call return at once, so a distance just derived from the readings is not written back
    // to the end.
    if (m_inChange || !qMain()->Active())
        return;
    m_inChange = true;
    kis::data::Field& start = qMain()->FieldByName(QStringLiteral("POC_STAV_TACHOMETRU"));
    kis::data::Field& end = qMain()->FieldByName(QStringLiteral("KON_STAV_TACHOMETRU"));
    const auto reset = qScopeGuard([this] { m_inChange = false; });
    if (which == Changed::Distance) {
        // The box is not bound to the record, so typing a distance while browsing has to open the
        // record for editing before the end can be written.
        if (qMain()->State() == DataSetState::Browse && !Initializing())
            qMain()->Edit();
        if (Editing() && !start.Value().IsEmptyOrNull() && m_distance->value() != NoDistance)
            end.SetValue(start.Value().AsInt() + m_distance->value());
        return;
    }
    if (start.Value().IsEmptyOrNull() || end.Value().IsEmptyOrNull()) {
        m_distance->setValue(NoDistance);
        return;
    }
    // A changed start keeps the distance already shown; otherwise it is the end minus the start.
    // With 1000 and 1050 the box shows 50; changing the start to 1200 keeps 50 and moves the end
    // to 1250, while changing the end to 1080 instead gives 80.
    const int distance = which == Changed::Start && m_distance->value() != NoDistance && !Initializing()
                             ? m_distance->value()
                             : end.Value().AsInt() - start.Value().AsInt();
    if (distance > 0) {
        m_distance->setValue(distance);
        if (which == Changed::Start && Editing())
            end.SetValue(start.Value().AsInt() + distance);
    } else {
        // A negative difference must not reach the box as it is: -1 would be taken for NoDistance
        // and shown as blank.
        m_distance->setValue(0);
        if (which == Changed::Start && Editing())
            end.SetValue(0);
    }
}
