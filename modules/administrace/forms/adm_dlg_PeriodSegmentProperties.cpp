/*
 * Edits a named part of a period: its days, its name and the group it belongs to. A new segment
 * takes its period from the parameters, an existing one from the segment itself, and either way
 * the period's first and last day are remembered as the permitted range. OK checks the fields
 * against that range and writes through the segments model, but only for a new segment or after a
 * change. The base class's OK runs only if the save reported success; a failure while loading asks
 * the form to close instead.
 */
#include "adm_dlg_PeriodSegmentProperties.h"

#include "ui_adm_dlg_PeriodSegmentProperties.h"

#include "administrace/adm_u_classes.h"

#include "administrace/objects/ao_Periods.h"
#include "repository/forms/rps_ClassCreator.h"

#include "appframe/db/ac_ErrorDisplay.h"
#include "appframe/models/ac_Periods.h"
#include "appframe/ui/ac_Dialogs.h"

#include <QTabWidget>

TAdmDlgPeriodSegmentProperties::TAdmDlgPeriodSegmentProperties(QObject* owner, const TVarList* parameters,
                                                               const TVarList* internalParameters)
    : TrpsPropertiesForm(owner, parameters, internalParameters),
      m_ui(std::make_unique<Ui::TAdmDlgPeriodSegmentProperties>())
{
    m_ui->setupUi(tabMain());
    pcMain()->setTabText(0, QStringLiteral("Členění období"));
    setWindowTitle(QStringLiteral("Vlastnosti členění období"));
    resize(380, 250);
    for (QWidget* required : {static_cast<QWidget*>(m_ui->edNazev), static_cast<QWidget*>(m_ui->edDatumOd),
                              static_cast<QWidget*>(m_ui->edDatumDo)})
        AdmMarkRequired(required);
    connect(m_ui->edNazev, &QLineEdit::textEdited, this, [this] { m_modified = true; });
    // Picking a group from the list and typing a new one both change the current text, so one
    // signal covers the two.
    connect(m_ui->edSkupina, &QComboBox::currentTextChanged, this, [this] { m_modified = true; });
    for (kis::ui::DateEdit* date : {m_ui->edDatumOd, m_ui->edDatumDo})
        connect(date, &kis::ui::DateEdit::dateChanged, this, [this] { m_modified = true; });
    OnAfterInit = [this](QObject*) { acFormAfterInit(); };
}

// The Ui class is complete only in this file, which the unique_ptr needs for deleting it.
TAdmDlgPeriodSegmentProperties::~TAdmDlgPeriodSegmentProperties() = default;

void TAdmDlgPeriodSegmentProperties::acFormAfterInit()
{
    try {
        const QString internalError = AdmMessage(QStringLiteral("errors.InternalError"));
        m_periods = AdmObjectParameter<TaoPeriods>(ParamValue(Parameters(), QStringLiteral("Periods")));
        if (!m_periods)
            throw EAdmDlgPeriodSegmentProperties(internalError);
        AdmSetWindowIcon(this, ParamValue(Parameters(), QStringLiteral("IconID")));
        m_new = AdmIsNew(Parameters());
        const TacPeriods* periods = m_periods->Periods();
        const TacPeriodsSegments* segments = periods->GetPeriodsSegments();
        // The list offers the groups already used by segments, of whichever period, as
        // suggestions.
        m_ui->edSkupina->clear();
        for (int i = 0; i < segments->GetCount(); ++i)
            m_ui->edSkupina->addItem(segments->GetItem(i)->Group());
        // Adding items to an empty combo box selects the first one; without this a new segment
        // would start in that group.
        m_ui->edSkupina->setEditText(QString());
        const TacPeriod* period = nullptr;
        if (m_new) {
            const kis::Variant id = ParamValue(Parameters(), QStringLiteral("PeriodID"));
            // A new segment cannot exist without its period, so a missing or unknown identifier
            // ends the load.
            period = id.IsEmptyOrNull() ? nullptr : periods->PeriodByID(id.AsInt());
            if (!period)
                throw EAdmDlgPeriodSegmentProperties(internalError);
            m_ui->edNazev->clear();
            m_ui->edDatumOd->setDate({});
            m_ui->edDatumDo->setDate({});
        } else {
            const kis::Variant id = ParamValue(Parameters(), QStringLiteral("PeriodSegmentID"));
            const TacPeriodSegment* segment =
                id.IsEmptyOrNull() ? nullptr : segments->GetItemsByID(id.AsInt());
            // The check on the period also covers a segment that was not found, so the segment is
            // used below only when it exists.
            period = segment ? segment->Period() : nullptr;
            if (!period)
                throw EAdmDlgPeriodSegmentProperties(internalError);
            m_segmentID = segment->ID();
            m_ui->edNazev->setText(segment->Name());
            m_ui->edDatumOd->setDate(segment->DateFrom());
            m_ui->edDatumDo->setDate(segment->DateTo());
            // Replaces the text emptied above with the segment's own group.
            m_ui->edSkupina->setEditText(segment->Group());
        }
        // From here on both cases are alike: the period gives the range for Save() and the name
        // shown in the form.
        m_periodID = period->ID();
        m_rangeFrom = period->DateFrom();
        m_rangeTo = period->DateTo();
        m_ui->edObdobi->setText(period->Name());
        // Must follow the filling, because setting the group text above already raises the change
        // signal.
        m_modified = false;
        m_ui->edNazev->setFocus();
    } catch (const std::exception& error) {
        acShowDatabaseException(error, QString(), this);
        SetCloseForm(true);
    }
}

bool TAdmDlgPeriodSegmentProperties::Save()
{
    const QString name = m_ui->edNazev->text().trimmed();
    const QDate from = m_ui->edDatumOd->date();
    const QDate to = m_ui->edDatumDo->date();
    const auto refuse = [this](QWidget* field, const char* key) {
        Focus(field);
        acInformationMessage(AdmMessage(QStringLiteral("errors.") + QLatin1String(key)));
        return false;
    };
    // Both ends belong to the range: in a period from 1 January to 31 December, 31 December passes
    // and the next 1 January is refused.
    const auto outside = [this](QDate day) { return day < m_rangeFrom || day > m_rangeTo; };
    if (name.isEmpty())
        return refuse(m_ui->edNazev, "PeriodSegmentNameEmpty");
    // The validity checks come before the range checks, so an empty date is reported as empty and
    // not as lying outside the period.
    if (!from.isValid())
        return refuse(m_ui->edDatumOd, "PeriodSegmentDatesEmpty");
    if (!to.isValid())
        return refuse(m_ui->edDatumDo, "PeriodSegmentDatesEmpty");
    if (outside(from))
        return refuse(m_ui->edDatumOd, "PeriodSegmentDateFromOut");
    if (outside(to))
        return refuse(m_ui->edDatumDo, "PeriodSegmentDateToOut");
    // Equal days pass, so a segment may last a single day; with 10 March to 9 March the focus goes
    // to the first day.
    if (to < from)
        return refuse(m_ui->edDatumOd, "PeriodSegmentDateFromGreatDateTo");
    try {
        TacPeriods* periods = m_periods ? m_periods->Periods() : nullptr;
        if (!periods || !periods->Active())
            return true;
        // A refused write has been shown by the model; the dialog stays open with what was typed.
        const QString group = m_ui->edSkupina->currentText().trimmed();
        // The new segment's identifier comes back as 0 or more; a negative result means that
        // nothing was added.
        if (m_new)
            return periods->GetPeriodsSegments()->AddPeriodSegment(m_periodID, from, to, name, group) >= 0;
        return periods->GetPeriodsSegments()->Update(m_segmentID, from, to, name, group);
    } catch (const std::exception& error) {
        acShowDatabaseException(error, QString(), this);
        return false;
    }
}

void TAdmDlgPeriodSegmentProperties::actOKExecute()
{
    // OK on an unchanged existing segment neither checks nor writes anything.
    if ((m_new || m_modified) && !Save())
        return;
    TrpsPropertiesForm::actOKExecute();
}
