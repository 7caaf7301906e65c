/*
 * Edits a vehicle expense and shows its total in a label that the constructor places under the VAT
 * field. The total is recalculated when the record opens or scrolls and whenever the units, the
 * unit price or the rounding difference change. The constructor also supplies the text that
 * identifies the expense, built from its date and vehicle name.
 */
#include "vvo_edit_Vydaje.h"

#include "vehiclelog/vvo_u_ccs_data.h"
#include "vvo_RegisterDescriptions.h"

#include "repository/controls/rps_Properties.h"

#include "appframe/db/ac_Query.h"

#include "data/DataSet.h"
#include "data/Field.h"

#include <QGridLayout>
#include <QLabel>
#include <QLocale>

TVvoEditVydaje::TVvoEditVydaje(QObject* owner, const TVarList* parameters, const TVarList* internalParameters)
    : TAgdEditForm(VvoRegisters::Vydaje(), owner, parameters, internalParameters),
      m_total(new QLabel(Page(QString())))
{
    m_total->setObjectName(QStringLiteral("lblCelkem"));
    m_total->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    QFont bold = m_total->font();
    bold.setBold(true);
    m_total->setFont(bold);
    // The page must have a grid layout, since the cast is unchecked, and the VAT field needs a
    // free column on its left for the caption.
    auto* layout = static_cast<QGridLayout*>(Page(QString())->layout());
    int row = 0, column = 0, rowSpan = 0, columnSpan = 0;
    layout->getItemPosition(layout->indexOf(Control(QStringLiteral("DPH"))), &row, &column, &rowSpan,
                            &columnSpan);
    auto* caption = new QLabel(QStringLiteral("Celkem:"), m_total->parentWidget());
    caption->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Below the VAT, before the space the page leaves free at its end.
    layout->setRowStretch(row + 1, 0);
    layout->setRowStretch(row + 2, 1);
    layout->addWidget(caption, row + 1, column - 1);
    layout->addWidget(m_total, row + 1, column);
    if (QWidget* imported = Control(QStringLiteral("IMPORTOVANO")))
        imported->setEnabled(false);
    qMain()->AfterOpen = [this, required = qMain()->AfterOpen](kis::data::DataSet& dataSet) {
        // The earlier handler runs first, then the field handlers are set and the label is filled
        // for the record just opened.
        if (required)
            required(dataSet);
        for (const char* name : {"POCET_JEDNOTEK", "CENA_MJ", "HALEROVE_VYROVNANI"})
            if (kis::data::Field* field = dataSet.FindField(QLatin1String(name)))
                field->OnChange = [this](kis::data::Field&) { ShowTotal(); };
        ShowTotal();
    };
    qMain()->AfterScroll = [this](kis::data::DataSet&) { ShowTotal(); };
    // An expense is known by the moment of the purchase and the vehicle.
    EditProperties()->OnGetIdentificationField = [this](QString& identification) {
        const auto text = [this](const char* name) {
            const kis::data::Field* field =
                qMain()->Active() ? qMain()->FindField(QLatin1String(name)) : nullptr;
            return field ? field->AsString() : QString();
        };
        const QString purchased = text("DATUM");
        const QString vehicle = text("NAZEV_VOZIDLA");
        // With both texts empty, the identification passed in is left as it was.
        if (!purchased.isEmpty() || !vehicle.isEmpty())
            identification = QStringLiteral("%1 - %2").arg(purchased, vehicle);
    };
}

// Works only for display and writes nothing to the record. For example, 10 units at 36.127 cost
// 361.27, and a rounding difference of 0.03 makes the total 361.30.
void TVvoEditVydaje::ShowTotal()
{
    // A closed data set, a missing field and an empty value all count as 0, so a half-filled
    // expense still gets a total from what is there.
    const auto value = [this](const char* name) {
        const kis::data::Field* field = qMain()->Active() ? qMain()->FindField(QLatin1String(name)) : nullptr;
        return field && !field->Value().IsEmptyOrNull() ? field->Value().AsDouble() : 0.0;
    };
    const double units = value("POCET_JEDNOTEK");
    const double price = value("CENA_MJ");
    const double difference = value("HALEROVE_VYROVNANI");
    // The statement's total: the difference is what the rounded price of the units lacks.
    const double total = -CcsRoundingDifference(0, price, units) + difference;
    m_total->setText(QLocale().toString(total, 'f', 2));
}
