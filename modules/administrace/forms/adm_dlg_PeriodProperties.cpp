/*
 * Edits the name and the first and last day of a period, either a new one or one found by its
 * identifier in the periods object passed as a parameter. The fields are filled after the form's
 * initialisation, and every later change sets a flag. OK writes through the periods model when the
 * period is new or the flag is set, and goes on to the base class only if the write succeeded.
 * Only empty fields are refused here; the order of the two days is not compared.
 */
#include "adm_dlg_PeriodProperties.h"

#include "ui_adm_dlg_PeriodProperties.h"

#include "administrace/adm_u_classes.h"

#include "administrace/objects/ao_Periods.h"
#include "repository/forms/rps_ClassCreator.h"

#include "appframe/db/ac_ErrorDisplay.h"
#include "appframe/models/ac_Periods.h"
#include "appframe/ui/ac_Dialogs.h"

#include <QTabWidget>

TAdmDlgPeriodProperties::TAdmDlgPeriodProperties(QObject* owner, const TVarList* parameters,
                                                 const TVarList* internalParameters)
    : TrpsPropertiesForm(owner, parameters, internalParameters),
      m_ui(std::make_unique<Ui::TAdmDlgPeriodProperties>())
{
    m_ui->setupUi(tabMain());
    pcMain()->setTabText(0, QStringLiteral("Období"));
    setWindowTitle(QStringLiteral("Vlastnosti období"));
    resize(340, 200);
    for (QWidget* required : {static_cast<QWidget*>(m_ui->edNazev), static_cast<QWidget*>(m_ui->edDatumOd),
                              static_cast<QWidget*>(m_ui->edDatumDo)})
        AdmMarkRequired(required);
    // textEdited reports typing only, so filling the field from code does not count as a change.
    connect(m_ui->edNazev, &QLineEdit::textEdited, this, [this] { m_modified = true; });
    for (kis::ui::DateEdit* date : {m_ui->edDatumOd, m_ui->edDatumDo})
        connect(date, &kis::ui::DateEdit::dateChanged, this, [this] { m_modified = true; });
    OnAfterInit = [this](QObject*) { acFormAfterInit(); };
}

// Defined here because the header only declares the Ui class, and unique_ptr needs the complete
// type to delete it.
TAdmDlgPeriodProperties::~TAdmDlgPeriodProperties() = default;

void TAdmDlgPeriodProperties::acFormAfterInit()
{
    try {
        AdmSetWindowIcon(this, ParamValue(Parameters(), QStringLiteral("IconID")));
        const QString internalError = AdmMessage(QStringLiteral("errors.InternalError"));
        m_periods = AdmObjectParameter<TaoPeriods>(ParamValue(Parameters(), QStringLiteral("Periods")));
        if (!m_periods)
            throw EAdmDlgPeriodProperties(internalError);
        m_new = AdmIsNew(Parameters());
        if (m_new) {
            m_ui->edNazev->clear();
            // A null date leaves the field empty, so Save() refuses it until the user enters a
            // day.
            m_ui->edDatumOd->setDate({});
            m_ui->edDatumDo->setDate({});
        } else {
            const kis::Variant id = ParamValue(Parameters(), QStringLiteral("PeriodID"));
            const TacPeriod* period =
                id.IsEmptyOrNull() ? nullptr : m_periods->Periods()->PeriodByID(id.AsInt());
            // Covers both a missing identifier and one the model does not know.
            if (!period)
                throw EAdmDlgPeriodProperties(internalError);
            m_periodID = period->ID();
            m_ui->edNazev->setText(period->Name());
            m_ui->edDatumOd->setDate(period->DateFrom());
            m_ui->edDatumDo->setDate(period->DateTo());
        }
        // Cleared after the fields are filled, so that dates set by the loading itself do not
        // count as the user's changes.
        m_modified = false;
        m_ui->edNazev->setFocus();
    } catch (const std::exception& error) {
        acShowDatabaseException(error, QString(), this);
        SetCloseForm(true);
    }
}

bool TAdmDlgPeriodProperties::Save()
{
    const QString name = m_ui->edNazev->text().trimmed();
    const QDate from = m_ui->edDatumOd->date();
    const QDate to = m_ui->edDatumDo->date();
    // Puts the focus on the field at fault, shows the message and returns false, so each check can
    // return its result directly.
    const auto refuse = [this](QWidget* field, const char* key) {
        Focus(field);
        acWarningMessage(AdmMessage(QStringLiteral("errors.") + QLatin1String(key)));
        return false;
    };
    if (name.isEmpty())
        return refuse(m_ui->edNazev, "PeriodNameEmpty");
    if (!from.isValid())
        return refuse(m_ui->edDatumOd, "PeriodDatesEmpty");
    if (!to.isValid())
        return refuse(m_ui->edDatumDo, "PeriodDatesEmpty");
    try {
        TacPeriods* periods = m_periods ? m_periods->Periods() : nullptr;
        if (!periods)
            return false;
        if (!m_new)
            return periods->Update(m_periodID, from, to, name);
        // A result of 0 or more means the period was added; a negative one, such as -1, keeps the
        // dialog open with the first day focused.
        if (periods->AddPeriod(from, to, name) >= 0)
            return true;
        Focus(m_ui->edDatumOd);
        return false;
    } catch (const std::exception& error) {
        acShowDatabaseException(error, QString(), this);
        return false;
    }
}

void TAdmDlgPeriodProperties::actOKExecute()
{
    // An existing period left untouched skips the write, while a new one is always checked and
    // saved.
    if ((m_new || m_modified) && !Save())
        return;
    TrpsPropertiesForm::actOKExecute();
}
