/*
 * Builds a dialog that collects a period, a book and three dates and hands them back through the
 * form's parameters. The constructor makes the controls and presets the dates;
 * AfterBuildUserInterface then activates the lists, the period first because the books depend on
 * it. A change of period refreshes the books, and each change of a value leads to
 * UpdateSaveAction, which alone decides whether Save is offered. Save commits the date editors,
 * checks that state again and only then writes the parameters and closes with mrOk.
 */
#include "tel_HromadneZalozeniPlateb.h"

#include "tel_u_formfields.h"

#include "repository/controls/rps_SecurityTags.h"
#include "repository/controls/rps_SystemCombos.h"
#include "repository/lists/rps_GridFormSupport.h"

#include "appframe/centre/ac_AppCentre.h"
#include "appframe/models/ac_Books.h"
#include "appframe/models/ac_Periods.h"
#include "appframe/ui/ac_ModalResult.h"

#include "ui/DateEdit.h"

#include <QAction>
#include <QPushButton>

namespace {

// The layout must already sit on a widget, since that widget becomes the parent of control and
// label and so deletes them. The buddy lets the label's "&" shortcut move the focus to the
// control.
template <typename T> T* AddControl(QFormLayout& layout, const QString& label, const char* name)
{
    auto* control = new T(layout.parentWidget());
    control->setObjectName(QLatin1String(name));
    auto* caption = new QLabel(label, layout.parentWidget());
    caption->setBuddy(control);
    layout.addRow(caption, control);
    return control;
}

kis::ui::DateEdit* AddDate(QFormLayout& layout, const QString& label, const char* name)
{
    auto* date = AddControl<kis::ui::DateEdit>(layout, label, name);
    date->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    date->setMaximumWidth(120);
    return date;
}

} // namespace

TTelHromadneZalozeniPlateb::TTelHromadneZalozeniPlateb(QObject* owner, const TVarList* parameters,
                                                       const TVarList* internalParameters)
    : TrpsDialogForm(owner, parameters, internalParameters),
      m_actUlozit(NewGridAction(this, "actUlozit", QStringLiteral("Uložit"), QStringLiteral("Uložit"),
                                QStringLiteral("Funkce")))
{
    setWindowTitle(QStringLiteral("Hromadné založeni plateb"));
    SecurityTags().SecurityTags().Add().SecurityTag = QStringLiteral("TELEFONY.PLATBY");
    QFormLayout& layout = *TelNewFormLayout(pnlClient());
    m_periods = AddControl<TrpsPeriodsComboBox>(layout, QStringLiteral("&Období:"), "rpsPeriodsComboBox1");
    m_books = AddControl<TrpsBooksComboBox>(layout, QStringLiteral("&Kniha:"), "rpsBooksComboBox1");
    m_date = AddDate(layout, QStringLiteral("&Datum:"), "dedDAtum");
    m_dateFrom = AddDate(layout, QStringLiteral("Datum &od:"), "dedDAtumOd");
    m_dateTo = AddDate(layout, QStringLiteral("Datum d&o:"), "dedDatumDo");
    setTabOrder(m_periods, m_books);
    setTabOrder(m_books, m_date);
    setTabOrder(m_date, m_dateFrom);
    setTabOrder(m_dateFrom, m_dateTo);

    addAction(m_actUlozit);
    BindButton(Button1(), m_actUlozit);
    Button2()->setText(QStringLiteral("Zrušit"));
    // Connected only once all the controls exist, because the slots read the period, the book and
    // the three dates together.
    connect(m_actUlozit, &QAction::triggered, this, &TTelHromadneZalozeniPlateb::Save);
    connect(m_periods, &TrpsPeriodsComboBox::Change, this, &TTelHromadneZalozeniPlateb::PeriodChanged);
    connect(m_periods, &QComboBox::currentIndexChanged, this, &TTelHromadneZalozeniPlateb::PeriodChanged);
    connect(m_books, &QComboBox::currentIndexChanged, this, &TTelHromadneZalozeniPlateb::UpdateSaveAction);
    for (kis::ui::DateEdit* date : {m_date, m_dateFrom, m_dateTo})
        connect(date, &kis::ui::DateEdit::dateChanged, this, &TTelHromadneZalozeniPlateb::UpdateSaveAction);
    PresetDates();
    UpdateSaveAction();
    resize(360, 190);
}

void TTelHromadneZalozeniPlateb::PresetDates()
{
    // The previous month is billed in a payment dated the first of this one. Its range ends on the
    // month's last day: the next month's payments of the same payers must not overlap it.
    const QDate today = QDate::currentDate();
    // Counting from the first of the month keeps month lengths and year ends right. On 15 March
    // 2024 the range becomes 1 to 29 February and the payment date 1 March; in January the range
    // falls in December of the year before.
    const QDate thisMonth(today.year(), today.month(), 1);
    m_dateFrom->setDate(thisMonth.addMonths(-1));
    m_dateTo->setDate(thisMonth.addDays(-1));
    m_date->setDate(thisMonth);
}

// Without an application centre, or with its periods or books inactive, the matching list stays
// inactive. The closing PeriodChanged is called directly so that the books and the save action
// match the period even if selecting it raised no signal.
void TTelHromadneZalozeniPlateb::AfterBuildUserInterface()
{
    TrpsDialogForm::AfterBuildUserInterface();
    TacBooks* books = AppCentre ? AppCentre->GetBooks() : nullptr;
    TacPeriods* periods = AppCentre ? AppCentre->GetPeriods() : nullptr;
    if (periods && periods->Active()) {
        m_periods->SetActive(true);
        // The period of the payments' date, where there is one.
        if (const int period = periods->GetIDPeriodFromDate(m_date->date()); period > 0)
            m_periods->SetID(period);
    }
    if (books && books->Active()) {
        m_books->SetBookType(books->BookTypeByTableName(QStringLiteral("TEL_PLATBY")));
        m_books->SetActive(true);
    }
    PeriodChanged();
}

void TTelHromadneZalozeniPlateb::PeriodChanged()
{
    // The period goes in first, as it determines which books the list offers. Two entries then
    // mean a single book: index 0 is the entry without a book and index 1 the book itself.
    m_books->SetIDPeriod(m_periods->GetID());
    // The only book of the payments is the one meant.
    if (m_books->Active() && m_books->count() == 2)
        m_books->setCurrentIndex(1);
    UpdateSaveAction();
}

// A negative ID stands for no choice, so 0 counts as a valid period or book. A date editor that is
// null keeps the action disabled.
void TTelHromadneZalozeniPlateb::UpdateSaveAction()
{
    const bool datesGiven = !m_date->isNull() && !m_dateFrom->isNull() && !m_dateTo->isNull();
    m_actUlozit->setEnabled(m_periods->GetID() >= 0 && m_books->GetID() >= 0 && datesGiven);
}

void TTelHromadneZalozeniPlateb::Save()
{
    // Commit takes over what is still being typed in the editors, which can change a date or leave
    // it empty. The action's state is therefore worked out anew, and the dialog stays open when
    // something is missing.
    for (kis::ui::DateEdit* date : {m_date, m_dateFrom, m_dateTo})
        date->Commit();
    UpdateSaveAction();
    if (!m_actUlozit->isEnabled())
        return;
    TVarList& parameters = Parameters();
    parameters.PutValue(QStringLiteral("ID_KNIHY"), m_books->GetID());
    parameters.PutValue(QStringLiteral("ID_OBDOBI"), m_periods->GetID());
    parameters.PutValue(QStringLiteral("DATUM"), kis::Variant(m_date->date()));
    parameters.PutValue(QStringLiteral("DATUM_OD"), kis::Variant(m_dateFrom->date()));
    parameters.PutValue(QStringLiteral("DATUM_DO"), kis::Variant(m_dateTo->date()));
    // Set last, so that all five parameters are in place when the dialog reports success.
    SetModalResult(mrOk);
}
