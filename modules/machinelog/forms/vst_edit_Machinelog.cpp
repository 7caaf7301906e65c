/*
 * Edits one logbook entry and adds to the described form a computed contract price and two rules
 * that depend on the machine. The constructor makes room for the price in the finished grid layout
 * and connects the record's signals to it. AfterInit applies the rules to the opened record, and a
 * change of machine applies them again. The price is only displayed, never written to the record.
 */
#include "vst_edit_Machinelog.h"

#include "vst_RegisterDescriptions.h"

#include "agenda/agd_u_rules.h"

#include "appframe/db/ac_Query.h"

#include "data/DataSet.h"
#include "data/Field.h"

#include <QGridLayout>
#include <QLabel>

#include <utility>
#include <vector>

TVstEditMachinelog::TVstEditMachinelog(QObject* owner, const TVarList* parameters,
                                       const TVarList* internalParameters)
    : TAgdEditForm(VstRegisters::Machinelog(), owner, parameters, internalParameters),
      m_contractPrice(nullptr)
{
    // The contract price in the row below the unit price: what stands below it in its column moves
    // down a row, and the page's free space with it.
    QWidget* price = Control(QStringLiteral("SC_JEDNOTKOVA_CENA"));
    // The cast is unchecked: the page with the unit price must be laid out by a QGridLayout, with
    // the captions in the column left of the controls.
    auto* layout = static_cast<QGridLayout*>(price->parentWidget()->layout());
    int row = 0, column = 0, rowSpan = 0, columnSpan = 0;
    layout->getItemPosition(layout->indexOf(price), &row, &column, &rowSpan, &columnSpan);
    std::vector<std::pair<QLayoutItem*, std::pair<int, int>>> below;
    // Goes from the last item to the first because takeAt shifts the indexes of those after it.
    // Taken items belong to no layout until they are added again below.
    for (int index = layout->count() - 1; index >= 0; --index) {
        int itemRow = 0, itemColumn = 0;
        layout->getItemPosition(index, &itemRow, &itemColumn, &rowSpan, &columnSpan);
        if (itemRow > row && (itemColumn == column || itemColumn == column - 1))
            below.push_back({layout->takeAt(index), {itemRow + 1, itemColumn}});
    }
    for (const auto& [item, place] : below)
        layout->addItem(item, place.first, place.second, 1, 1, item->alignment());
    // Moves the lowest stretched row down by one, for example from 8 to 9, so the free space stays
    // under the shifted controls.
    for (int stretched = layout->rowCount() - 1; stretched >= 0; --stretched)
        if (layout->rowStretch(stretched) > 0) {
            layout->setRowStretch(stretched, 0);
            layout->setRowStretch(stretched + 1, 1);
            break;
        }
    auto* caption = new QLabel(QStringLiteral("Cena:"), price->parentWidget());
    caption->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Must exist before the signals are connected, as ShowContractPrice uses it without a null
    // check. The parent widget owns it.
    m_contractPrice = new QLabel(price->parentWidget());
    m_contractPrice->setObjectName(QStringLiteral("lblCena"));
    // With the unit price in row 2, column 3, the caption goes to row 3, column 2 and the value to
    // row 3, column 3, the cells just emptied.
    layout->addWidget(caption, row + 1, column - 1);
    layout->addWidget(m_contractPrice, row + 1, column);
    // The fields are made anew each time the record is read.
    qMain()->AfterOpen = [this, before = qMain()->AfterOpen](kis::data::DataSet& dataSet) {
        if (before)
            before(dataSet);
        if (kis::data::Field* machine = dataSet.FindField(QStringLiteral("ID_STROJE")))
            machine->OnChange = [this](kis::data::Field&) { MachineChanged(); };
    };
    // The price follows the record as it stands: typed, read again, or its changes cancelled.
    using kis::data::DataSet;
    // The signals are split over two loops because a braced list can hold only one type of member
    // pointer.
    for (const auto change : {&DataSet::ModelReset, &DataSet::AllRowsChanged, &DataSet::StateChanged})
        connect(qMain(), change, this, &TVstEditMachinelog::ShowContractPrice);
    for (const auto change : {&DataSet::CurrentRowChanged, &DataSet::RowChanged})
        connect(qMain(), change, this, &TVstEditMachinelog::ShowContractPrice);
}

// QObject would drop the connections only in its own destructor, which runs after those of the
// form bases.
TVstEditMachinelog::~TVstEditMachinelog()
{
    // The bases close the record after this part of the window has gone.
    disconnect(qMain(), nullptr, this, nullptr);
}

void TVstEditMachinelog::AfterInit()
{
    TAgdEditForm::AfterInit();
    if (!qMain()->Active())
        return;
    // The operator rule is applied on opening only to a new entry; an existing one keeps its
    // operator until the machine changes.
    if (qMain()->State() == kis::data::DataSetState::Insert)
        OperatorRule();
    RecordingRule();
    ShowContractPrice();
}

// The query returns a row only if the person is among the responsible persons of the chosen
// machine, which is why the rule has to be applied again for another machine.
void TVstEditMachinelog::OperatorRule()
{
    AgdApplyOwnPersonRule(*this, *Control(QStringLiteral("ID_OBSLUHY")),
                          {QStringLiteral("machinelog"), QStringLiteral("ID_OBSLUHY"),
                           QStringLiteral("ID_STROJE"),
                           QStringLiteral("SELECT * FROM P_VST_STROJE_ODP_OSOBY_R(NULL, :ID_STROJE) WHERE "
                                          "ID_OSOBY=:ID_OSOBY")});
}

void TVstEditMachinelog::MachineChanged()
{
    OperatorRule();
    RecordingRule();
}

// Motor hours from and to are tied to the machine's EVIDOVAT_MOTOHODINY, times from and to to
// EVIDOVAT_CAS. The flag names must match the columns of the query, and the texts beside the
// fields are their names for the user.
void TVstEditMachinelog::RecordingRule()
{
    AgdRequireByFlags(*this, QStringLiteral("ID_STROJE"),
                      QStringLiteral("SELECT EVIDOVAT_MOTOHODINY, EVIDOVAT_CAS FROM P_VST_STROJE_R(:ID)"),
                      {{QStringLiteral("EVIDOVAT_MOTOHODINY"),
                        {{QStringLiteral("POC_STAV_MOTOHODIN"), QStringLiteral("Motohodiny od")},
                         {QStringLiteral("KON_STAV_MOTOHODIN"), QStringLiteral("Motohodiny do")}}},
                       {QStringLiteral("EVIDOVAT_CAS"),
                        {{QStringLiteral("CAS_OD"), QStringLiteral("Čas od")},
                         {QStringLiteral("CAS_DO"), QStringLiteral("Čas do")}}}});
}

void TVstEditMachinelog::ShowContractPrice()
{
    const kis::data::Field* units = qMain()->FindField(QStringLiteral("SC_POCET"));
    const kis::data::Field* price = qMain()->FindField(QStringLiteral("SC_JEDNOTKOVA_CENA"));
    // Without both values there is no price, so an old one is cleared; a zero is a value and gives
    // 0.
    if (!units || !price || units->Value().IsEmptyOrNull() || price->Value().IsEmptyOrNull()) {
        m_contractPrice->clear();
        return;
    }
    // For example, 2.5 units at 120 show 300.
    m_contractPrice->setText(QString::number(units->Value().AsDouble() * price->Value().AsDouble()));
}
