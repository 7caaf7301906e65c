/*
 * Lists payments for calls and narrows them to one payer when the opener passed ID_PLATCE. The
 * constructor describes the list to TelSetUpList, then sets the grid's properties, the values for
 * a new payment and the reports. The overridden hooks each run the base version first and then add
 * their own part: the title suffix, the offer to recalculate, the print menu and the payer filter.
 * The payer thus reaches the reading query through FilterDataset, a new payment through
 * OnGetInsertParameters, and the reports through the selected rows.
 */
#include "tel_grid_Platby.h"

#include "tel_u_list.h"

#include "repository/controls/rps_Properties.h"

#include "appframe/models/ac_ExtendedActions.h"

#include "appframe/db/ac_SelectProc.h"

#include "data/DataSet.h"
#include "data/Field.h"
#include "data/Params.h"

#include <QTimer>

namespace {

// One name serves three uses: the parameter the opener passes in, the parameter handed to a new
// payment, and the field of the list that holds each row's payer. Changing it means changing the
// opener and the reading procedure's result as well.
const QString PayerParameter = QStringLiteral("ID_PLATCE");

} // namespace

TTelGridPlatby::TTelGridPlatby(QObject* owner, const TVarList* parameters, const TVarList* internalParameters)
    : TrpsDocGridForm(owner, parameters, internalParameters)
{
    const QString date = QStringLiteral("dd.mm.yyyy");
    const QString money = QStringLiteral("#,##0.00");
    TelSetUpList(
        *this,
        {QStringLiteral(" Platby za hovorné"),
         9190,
         QStringLiteral("TELEFONY.PLATBY"),
         QStringLiteral("P_TEL_PLATBY_READ"),
         QStringLiteral("TEL_PLATBY"),
         QStringLiteral("TTelEditPlatby"),
         QStringLiteral("P_TEL_PLATBY_DELETE"),
         {TelColumn(QStringLiteral("PLATCE"), QStringLiteral("Plátce"), 160),
          TelColumn(QStringLiteral("PLNE_CISLO_DOKLADU"), QStringLiteral("Plné číslo dokladu"), 120),
          TelColumn(QStringLiteral("DATUM"), QStringLiteral("Datum"), 80, true, date),
          TelColumn(QStringLiteral("DATUM_OD"), QStringLiteral("Datum od"), 80, true, date),
          TelColumn(QStringLiteral("DATUM_DO"), QStringLiteral("Datum do"), 80, true, date),
          TelColumn(QStringLiteral("KNIHA"), QStringLiteral("Kniha"), 60, false),
          TelColumn(QStringLiteral("OBDOBI"), QStringLiteral("Období"), 70, false),
          TelColumn(QStringLiteral("K_UHRADE"), QStringLiteral("K úhradě"), 80, true, money),
          TelColumn(QStringLiteral("POCET_HOVORU_F"), QStringLiteral("Počet fir.hovorů"), 95),
          TelColumn(QStringLiteral("CENA_F"), QStringLiteral("Cena fir.hovorů"), 95, true, money),
          TelColumn(QStringLiteral("POCET_HOVORU_S"), QStringLiteral("Počet soukr.hovorů"), 110),
          TelColumn(QStringLiteral("CENA_S"), QStringLiteral("Cena soukr.hovorů"), 110, true, money),
          TelColumn(QStringLiteral("CENA_NAD_LIMIT"), QStringLiteral("Cena nad limit"), 90, true, money),
          TelColumn(QStringLiteral("UPLATNENY_BONUS"), QStringLiteral("Uplatněný bonus"), 100, true, money),
          TelColumn(QStringLiteral("DATUM_PORIZENO"), QStringLiteral("Datum pořízení"), 80, false, date),
          TelColumn(QStringLiteral("DATUM_ZARAZENO"), QStringLiteral("Datum zařazení"), 80, false, date),
          TelColumn(QStringLiteral("DATUM_UZAVRENO"), QStringLiteral("Datum uzavření"), 80, false, date)},
         {QStringLiteral("PLNE_CISLO_DOKLADU")}});
    TrpsGridProperties& properties = *GridProperties();
    properties.SetAllowPeriods(true);
    properties.SetAllowPeriodsSegments(true);
    properties.AllowStates = true;
    properties.AllowPrint = true;
    properties.GridColumnAutoWidth = false;
    properties.FieldsToStateChange =
        QStringLiteral("PLATCE;PLNE_CISLO_DOKLADU;DATUM;DATUM_OD;DATUM_DO;K_UHRADE");
    // A payment's state stands beside whose it is and its number.
    properties.StateColumns().StavZaznamu().SetPosition(2);
    // A new payment of the payer whose payments are shown is his.
    properties.OnGetInsertParameters = [this](TVarList& parameters) {
        // Without a payer given by the opener nothing is put in, so a new payment from the
        // unrestricted list starts with no payer from here.
        if (Parameters().Exists(PayerParameter))
            parameters.PutValue(PayerParameter, Parameters().GetValue(PayerParameter));
    };
    // The actions are kept because BuildMenu needs the same ones later to place them in the print
    // menu.
    m_reports = TelAddReports(*this, TelPaymentReports());
    // The static cast relies on TelAddReports returning report actions only; an action of another
    // class in the list would make it undefined behaviour.
    for (QAction* report : m_reports)
        static_cast<TReportExecuteAction*>(report)->OnExecute = [this](TReportExecuteAction& sender) {
            // The action keeps its parameters between runs, so the payers of the last run must go
            // before the early return below or an empty selection could leave them standing.
            sender.Parameters().Clear();
            const kis::data::DataSet* dataSet = GetCurrentDataSet();
            const kis::data::Field* payer = dataSet ? dataSet->FindField(PayerParameter) : nullptr;
            if (!payer)
                return;
            // The payer of every selected payment, once per payment.
            QStringList payers;
            for (const int row : Grid()->SelectedSourceRows())
                if (const kis::Variant value = dataSet->ValueAt(row, payer->FieldNo());
                    !value.IsEmptyOrNull())
                    payers << value.AsString();
            // The payers go as one bracketed list: three selected payments of payers 5, 5 and 8
            // give "(5,5,8)". With no payer found the parameter is left out altogether rather than
            // sent as "()".
            if (!payers.isEmpty())
                sender.Parameters().PutValue(QStringLiteral("Platce"),
                                             kis::Variant(u'(' + payers.join(u',') + u')'));
        };
    resize(1100, 520);
}

void TTelGridPlatby::AfterBuildUserInterface()
{
    TrpsDocGridForm::AfterBuildUserInterface();
    // The suffix is added after the base call, so it extends the title as it stands then. The
    // payers' list passes this name together with ID_PLATCE.
    if (Parameters().Exists(QStringLiteral("JMENO_PLATCE")))
        setWindowTitle(windowTitle() + QStringLiteral(" - ") +
                       Parameters().GetValue(QStringLiteral("JMENO_PLATCE")).AsString());
}

void TTelGridPlatby::AfterLoadFormSettings()
{
    TrpsDocGridForm::AfterLoadFormSettings();
    // The zero timer puts the offer off until control is back in the event loop, after the loading
    // of the form is done. With this as the context object the call is dropped if the form is
    // destroyed first, and a form already marked to close gets no offer.
    if (!CloseForm())
        QTimer::singleShot(0, this, [this] { TelOfferRecalculation(*this); });
}

void TTelGridPlatby::BuildMenu()
{
    TrpsDocGridForm::BuildMenu();
    TelBuildPrintMenu(*this, m_reports);
}

void TTelGridPlatby::FilterDataset()
{
    TrpsDocGridForm::FilterDataset();
    // The form can have another current dataset than the main list; the payer filter belongs to
    // the main list's query alone.
    if (GetCurrentDataSet() != spSeznam() || !Parameters().Exists(PayerParameter))
        return;
    if (kis::data::Param* payer = FindCurrentDatasetParam(QStringLiteral("AID_PLATCE")))
        payer->SetValue(Parameters().GetValue(PayerParameter));
}
