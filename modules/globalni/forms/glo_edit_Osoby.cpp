/*
 * Extends the custom person editor with a worker page, the person's firm assignments and its own
 * insert statement. OpenLookups opens the lists, works out the rights to the worker page and
 * presets the person type, in that order, because the preset depends on the rights. Later clicks
 * on the two boxes arrive through the binder at WorkerChanged, which keeps PRACOVNIK and KMENOVY
 * consistent. The preset and WorkerChanged share m_settingKind, so that values set by code are not
 * handled as clicks.
 */
#include "glo_edit_Osoby.h"

#include "ui_glo_edit_Osoby.h"

#include "glo_u_contactlists.h"

#include "repository/controls/rps_Properties.h"
#include "repository/controls/rps_SecurityTags.h"

#include "appframe/centre/ac_AppCentre.h"
#include "appframe/centre/ac_ModuleCentre.h"
#include "appframe/db/ac_DBComponents.h"
#include "appframe/db/ac_Query.h"
#include "appframe/runtime/ac_Logger.h"
#include "appframe/runtime/ac_VarList.h"

#include "data/DataSet.h"
#include "data/UpdateSql.h"
#include "ui/DataBinder.h"

#include <QCheckBox>
#include <QTabWidget>

namespace {

// The person types of the form parameter "PersonType": PRACOVNIK and KMENOVY by value.
const std::pair<int, int> PersonKinds[] = {{0, 0}, {1, 0}, {1, 1}};

// Restores a flag however the scope ends.
class TFlagGuard
{
public:
    // The flag ends as false, not as its earlier value, so two guards on one flag must not be
    // nested. It is held by reference and has to outlive the guard.
    explicit TFlagGuard(bool& flag) : m_flag(flag) { m_flag = true; }
    ~TFlagGuard() { m_flag = false; }
    TFlagGuard(const TFlagGuard&) = delete;
    TFlagGuard& operator=(const TFlagGuard&) = delete;

private:
    bool& m_flag;
};

} // namespace

TGloEditOsoby::TGloEditOsoby(QObject* owner, const TVarList* parameters, const TVarList* internalParameters)
    : TGloEditCustomOsoby(owner, parameters, internalParameters),
      m_worker(std::make_unique<Ui::TGloEditOsoby>())
{
    auto* page = new QWidget(pcEdit());
    m_worker->setupUi(page);
    pcEdit()->addTab(page, QStringLiteral("&Pracovník"));
    setWindowTitle(QStringLiteral(" Osoby"));
    SetHelpContext(8490);
    SecurityTags().SecurityTags().Add().SecurityTag = QStringLiteral("GLOBALNI.OSOBY");
    TrpsSecurityTagsItem& pageTag = SecurityTags().SecurityTags().Add();
    pageTag.SecurityTag = QStringLiteral("GLOBALNI.PRACOVNICI");
    // Ties this second tag to the worker page; the first one names no page.
    pageTag.Page = page;

    // Every person stored here belongs to the company and is active.
    QStringList columns = PersonColumns();
    columns.removeAll(QStringLiteral("VEREJNY"));
    QStringList values;
    // The values are built in the order of the columns, as the two lists are matched by position.
    // VLASTNI and AKTIVNI become the constants 0 and 1, and another column X becomes the parameter
    // :X.
    for (const QString& column : std::as_const(columns))
        values << (column == QLatin1String("VLASTNI")   ? QStringLiteral("0")
                   : column == QLatin1String("AKTIVNI") ? QStringLiteral("1")
                                                        : u':' + column);
    usMain()->InsertSQL = QStringLiteral("insert into GLO_OSOBY (ID, %1) values (:ID, %2)")
                              .arg(columns.join(QStringLiteral(", ")), values.join(QStringLiteral(", ")));
    // Gives the new record the same two constants as the insert statement, so the fields agree
    // with what will be stored.
    qMain()->OnNewRecord = [](kis::data::DataSet& dataSet) {
        for (const auto& [name, value] : {std::pair{"VLASTNI", 0}, std::pair{"AKTIVNI", 1}})
            if (kis::data::Field* field = dataSet.FindField(QLatin1String(name)))
                field->SetValue(value);
    };
    m_contacts = new TGloContactAssignments(*this, TGloContactAssignments::PersonFirms);
    // The other box follows once the clicked one's value is in its field: a box changed while the
    // click is still on its way would show its field's old value and lose the click.
    connect(&Binder(), &kis::ui::DataBinder::ValueWritten, this, [this](QWidget* control) {
        if (control == m_worker->chPracovnik || control == m_worker->chKmenovy)
            WorkerChanged(control == m_worker->chKmenovy);
    });
}

TGloEditOsoby::~TGloEditOsoby() = default;

bool TGloEditOsoby::OpenLookups()
{
    // The base opens its own lookups first; if that fails, nothing here is attempted.
    if (!TGloEditCustomOsoby::OpenLookups())
        return false;
    try {
        m_contacts->Open();
    } catch (const std::exception& error) {
        ShowDataError(error, QStringLiteral("messages.errors.cannot_open_data"));
        SetCloseForm(true);
        return false;
    }
    SetWorkerPageRights();
    PresetPersonType();
    return true;
}

void TGloEditOsoby::SetWorkerPageRights()
{
    const TacFormInfo* info = FormInfo();
    // In test mode, or without form information, the page is editable. Otherwise its tag must
    // exist and have bit 2 set in its rights: 3 allows editing, 1 does not, and a missing tag
    // denies it.
    if ((AppCentre && AppCentre->TestModul()) || !info) {
        m_workerEditable = true;
    } else {
        const TacFormInfoSecurityTag* tag = info->GetSecurityTagsByPageName(QStringLiteral("tsPracovnik"));
        m_workerEditable = tag && (static_cast<quint64>(tag->Rights()) & 2u);
        if (tag && Logger())
            Logger()->Writeln(QStringLiteral("Rights:%1").arg(tag->Rights()));
    }
    if (Logger())
        Logger()->Writeln(QStringLiteral("CanEdit:%1").arg(m_workerEditable ? -1 : 0));
    for (QCheckBox* box : {m_worker->chPracovnik, m_worker->chKmenovy})
        box->setEnabled(m_workerEditable);
}

void TGloEditOsoby::PresetPersonType()
{
    kis::data::DataSet* dataSet = qMain();
    // The preset applies to a new record whose caller passed PersonType, and is skipped when the
    // user may not edit the worker page.
    if (!m_workerEditable || EditMode() != emNew || !Parameters().Exists(QStringLiteral("PersonType")) ||
        !dataSet->Active())
        return;
    bool number = false;
    const int type = Parameters().GetValue(QStringLiteral("PersonType")).AsString().toInt(&number);
    // Text that is not a number, or a number outside 0 to 2, is ignored and leaves the record as
    // it is. Type 1 sets PRACOVNIK alone, type 2 sets both fields.
    if (!number || type < 0 || type >= static_cast<int>(std::size(PersonKinds)))
        return;
    // Keeps WorkerChanged out while the two fields are set one after the other.
    const TFlagGuard guard(m_settingKind);
    if (dataSet->State() != kis::data::DataSetState::Insert &&
        dataSet->State() != kis::data::DataSetState::Edit)
        dataSet->Edit();
    dataSet->FieldByName(QStringLiteral("PRACOVNIK")).SetValue(PersonKinds[type].first);
    dataSet->FieldByName(QStringLiteral("KMENOVY")).SetValue(PersonKinds[type].second);
    // The fields were set directly, so the bound boxes have to be refreshed to show them.
    Binder().Refresh();
}

void TGloEditOsoby::WorkerChanged(bool employeeClicked)
{
    kis::data::DataSet* dataSet = qMain();
    // Returns when the change comes from code, or when the record is not open for writing and its
    // fields could not be set.
    if (m_settingKind || !dataSet->Active() ||
        (dataSet->State() != kis::data::DataSetState::Insert &&
         dataSet->State() != kis::data::DataSetState::Edit))
        return;
    const TFlagGuard guard(m_settingKind);
    kis::data::Field& worker = dataSet->FieldByName(QStringLiteral("PRACOVNIK"));
    kis::data::Field& employee = dataSet->FieldByName(QStringLiteral("KMENOVY"));
    // An employee works for the company; who does not work for it is no employee.
    if (employeeClicked && employee.AsInteger() == 1 && worker.AsInteger() != 1)
        worker.SetValue(1);
    else if (!employeeClicked && worker.AsInteger() != 1 && employee.AsInteger() != 0)
        employee.SetValue(0);
    else
        return;
    Binder().Refresh();
}
