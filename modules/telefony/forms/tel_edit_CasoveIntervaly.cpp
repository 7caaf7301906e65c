/*
 * Sets up two edit forms that belong together: one for a named time interval, the other for a
 * single item of it, a weekday with a start and an end time. The first lists its items as a detail
 * grid and names the second form's class as the editor for them, so that string and the class name
 * must stay equal. Both read and write through stored procedures and bind their controls by field
 * name. They share one numbering of the days, Monday 1 to Saturday 6 and Sunday 0, which the
 * grid's order, its lookup and the combo box rely on.
 */
#include "tel_edit_CasoveIntervaly.h"

#include "tel_u_formfields.h"
#include "tel_u_list.h"
#include "tel_u_weekdays.h"

#include "globalni/forms/glo_CodeList.h"
#include "globalni/forms/glo_u_detail.h"

#include "repository/controls/rps_Properties.h"
#include "repository/controls/rps_SecurityTags.h"

#include "appframe/db/ac_Query.h"

#include "data/DataSet.h"
#include "data/Field.h"

#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QTimeEdit>

namespace {

const QString SecurityTag = QStringLiteral("TELEFONY.CASOVE_INTERVALY");

// Adds a time field bound to the given column and shown with seconds. This is Qt's pattern, where
// mm stands for minutes; the grid columns in this file write minutes as nn, so the two patterns
// cannot be swapped.
QTimeEdit* AddTime(QFormLayout& layout, const QString& label, const char* name, const char* field)
{
    auto* time = TelAddField<QTimeEdit>(layout, label, name, field);
    time->setDisplayFormat(QStringLiteral("hh:mm:ss"));
    time->setMaximumWidth(120);
    return time;
}

} // namespace

TTelEditCasoveIntervaly::TTelEditCasoveIntervaly(QObject* owner, const TVarList* parameters,
                                                 const TVarList* internalParameters)
    : TTelActingForOthersForm(owner, parameters, internalParameters)
{
    setWindowTitle(QStringLiteral(" Časové intervaly"));
    SetHelpContext(9030);
    SecurityTags().SecurityTags().Add().SecurityTag = SecurityTag;
    pcEdit()->setTabText(pcEdit()->indexOf(tsMain()), QStringLiteral("Obecné"));
    QFormLayout* layout = TelNewFormLayout(tsMain());
    m_nazev = TelAddField<QLineEdit>(*layout, QStringLiteral("&Název:"), "edNazev", "NAZEV");
    m_nazev->setMaxLength(100);
    GloSetProcedureStatements(*this, QStringLiteral("P_TEL_CASOVE_INTERVALY_READ"),
                              QStringLiteral("P_TEL_CASOVE_INTERVALY_INSERT"),
                              QStringLiteral("P_TEL_CASOVE_INTERVALY_UPDATE"),
                              QStringLiteral("P_TEL_CASOVE_INTERVALY_DELETE"), {QStringLiteral("NAZEV")});
    // Names the three columns instead of taking whatever the procedure returns. It comes after
    // GloSetProcedureStatements() so that this text is the last one given to the query.
    qMain()->SetSQL(QStringLiteral("select ID, ID_REFERENCE, NAZEV from P_TEL_CASOVE_INTERVALY_READ(:ID)"));
    TrpsEditProperties& properties = *EditProperties();
    properties.TableName = QStringLiteral("TEL_CASOVE_INTERVALY");
    properties.GeneratorName = QStringLiteral("G_TEL_CASOVE_INTERVALY_ID");
    properties.IdentificationField = QStringLiteral("NAZEV");
    properties.AllowBooks = false;
    properties.AllowConfiguration = false;
    properties.SetStartControl(m_nazev);
    GloSetRequiredFields(*this, {{QStringLiteral("NAZEV"), QStringLiteral("Název")}});

    // The column holds the day's number; the lookup model turns it into the name shown in the
    // grid.
    kis::ui::GridColumn day = TelColumn(QStringLiteral("DEN_V_TYDNU"), QStringLiteral("Den v týdnu"), 140);
    day.Lookup.Model = TelWeekDays(this);
    // The procedure is called with NULL and the rows of this interval are picked by the WHERE
    // clause, where :ID is the interval's key. Within one day the start time decides: Monday
    // 13:00, Sunday 9:00 and Monday 8:00 are listed as Monday 8:00, Monday 13:00, Sunday 9:00.
    m_items = GloAddDetail(
        *this,
        GloSeparatelyEditedDetail(
            QStringLiteral("Detail"), QStringLiteral("Položky časového intervalu"),
            // Monday first and Sunday (0) last, as the week goes.
            QStringLiteral("select * from P_TEL_CASOVE_INTERV_P_READ(NULL) WHERE ID_CASOVEHO_INTERVALU=:ID "
                           "ORDER BY IIF(DEN_V_TYDNU = 0, 7, DEN_V_TYDNU), CAS_OD"),
            QStringLiteral("execute procedure P_TEL_CASOVE_INTERV_P_DELETE(:ID)"),
            QStringLiteral("TEL_CASOVE_INTERVALY_POLOZKY"), QStringLiteral("ID_CASOVEHO_INTERVALU"),
            QStringLiteral("TTelEditCasovyInterval"),
            {day,
             TelColumn(QStringLiteral("CAS_OD"), QStringLiteral("Čas od"), 90, true,
                       QStringLiteral("hh:nn:ss")),
             TelColumn(QStringLiteral("CAS_DO"), QStringLiteral("Čas do"), 90, true,
                       QStringLiteral("hh:nn:ss"))}),
        nullptr);
    resize(760, 480);
}

TTelEditCasoveIntervaly::~TTelEditCasoveIntervaly() = default;

TTelEditCasovyInterval::TTelEditCasovyInterval(QObject* owner, const TVarList* parameters,
                                               const TVarList* internalParameters)
    : TTelActingForOthersForm(owner, parameters, internalParameters)
{
    setWindowTitle(QStringLiteral(" Časový interval"));
    SecurityTags().SecurityTags().Add().SecurityTag = SecurityTag;
    pcEdit()->setTabText(pcEdit()->indexOf(tsMain()), QStringLiteral("Obecné"));
    QFormLayout* layout = TelNewFormLayout(tsMain());
    m_den = TelAddField<QComboBox>(*layout, QStringLiteral("Den v &týdnu:"), "cbDen", "DEN_V_TYDNU");
    // The day's number is kept as the item's data, because it differs from the position: Monday is
    // at index 0 with data 1, Sunday at index 6 with data 0. Code that reads the box has to use
    // the data and not the index.
    for (const int day : {1, 2, 3, 4, 5, 6, 0})
        m_den->addItem(TelWeekDayName(day), day);
    m_od = AddTime(*layout, QStringLiteral("Čas &od:"), "teOd", "CAS_OD");
    m_do = AddTime(*layout, QStringLiteral("Čas &do:"), "teDo", "CAS_DO");
    // The fields listed here are those of the insert and update procedures. The first, the key of
    // the interval, has no control on this form.
    GloSetProcedureStatements(
        *this, QStringLiteral("P_TEL_CASOVE_INTERV_P_READ"), QStringLiteral("P_TEL_CASOVE_INTERV_P_INSERT"),
        QStringLiteral("P_TEL_CASOVE_INTERV_P_UPDATE"), QStringLiteral("P_TEL_CASOVE_INTERV_P_DELETE"),
        {QStringLiteral("ID_CASOVEHO_INTERVALU"), QStringLiteral("DEN_V_TYDNU"), QStringLiteral("CAS_OD"),
         QStringLiteral("CAS_DO")});
    TrpsEditProperties& properties = *EditProperties();
    properties.TableName = QStringLiteral("TEL_CASOVE_INTERVALY_POLOZKY");
    properties.GeneratorName = QStringLiteral("G_TEL_CASOVE_INTERVALY_POLOZKY");
    properties.IdentificationField = QStringLiteral("DEN_V_TYDNU");
    // "Pondělí 8:00:00 - 16:00:00": the day's name and the times, once all three are set.
    properties.OnGetIdentificationField = [this](QString& identification) {
        const kis::data::Field* day = qMain()->FindField(QStringLiteral("DEN_V_TYDNU"));
        const kis::data::Field* from = qMain()->FindField(QStringLiteral("CAS_OD"));
        const kis::data::Field* to = qMain()->FindField(QStringLiteral("CAS_DO"));
        // If a field is missing or still null, the identification passed in is left as it was.
        if (day && from && to && !day->IsNull() && !from->IsNull() && !to->IsNull())
            identification = QStringLiteral("%1 %2 - %3")
                                 .arg(TelWeekDayName(day->AsInteger()), TelTimeText(from->Value().AsTime()),
                                      TelTimeText(to->Value().AsTime()));
    };
    properties.AllowBooks = false;
    properties.AllowConfiguration = false;
    properties.AllowRelations = false;
    properties.SetStartControl(m_den);
    // The times are preset to midnight in a new record, so the day is the one required field that
    // starts out empty.
    GloSetRequiredFields(*this, {{QStringLiteral("DEN_V_TYDNU"), QStringLiteral("Den v týdnu")},
                                 {QStringLiteral("CAS_OD"), QStringLiteral("Čas od")},
                                 {QStringLiteral("CAS_DO"), QStringLiteral("Čas do")}});
    resize(660, 240);
}

// Runs after the base class has prepared the new record. A QTimeEdit cannot look empty, so the
// record gets the midnight that an untouched field would show, and the two agree from the start.
// QTime(0, 0) is a valid time, whereas a default QTime() would be null.
void TTelEditCasovyInterval::DoMainQueryAfterInsert(kis::data::DataSet& dataSet)
{
    TrpsEditForm::DoMainQueryAfterInsert(dataSet);
    dataSet.FieldByName(QStringLiteral("CAS_OD")).SetValue(QTime(0, 0));
    dataSet.FieldByName(QStringLiteral("CAS_DO")).SetValue(QTime(0, 0));
}
