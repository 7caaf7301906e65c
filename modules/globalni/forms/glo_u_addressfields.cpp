/*
 * Sets up the addresses of a person or a firm as a detail of the owner's editor and keeps an
 * address's municipality, country and post code in step while it is edited. GloAddressDetail
 * describes the statements and grid columns, TGloSubjectAddresses passes that description to
 * GloAddDetail, and for editing in place it also builds a panel and attaches TGloAddressFields to
 * it. The field logic works on the detail's data set rather than on the controls: choices are
 * written to fields and the binder is then refreshed. Open has to be called after construction,
 * because the constructors attach the lists to the combos without opening them.
 */
#include "glo_u_addressfields.h"

#include "ui_glo_edit_CustomAdresy.h"

#include "glo_u_lookuplist.h"

#include "repository/controls/rps_GridLookup.h"
#include "repository/controls/rps_Properties.h"
#include "repository/editors/rps_MDEditForm.h"

#include "appframe/db/ac_ErrorDisplay.h"
#include "appframe/db/ac_Query.h"

#include "data/DataSet.h"
#include "data/Field.h"
#include "ui/DataBinder.h"

#include <QIntValidator>

#include <QWidget>

namespace {

// True while a row is being changed or newly entered, the two states in which this code writes
// fields without calling Edit first.
bool Editing(const kis::data::DataSet& dataSet)
{
    return dataSet.State() == kis::data::DataSetState::Edit ||
           dataSet.State() == kis::data::DataSetState::Insert;
}

} // namespace

// Binds the four lists to their combos and connects the two events that start the dependent
// choices. The object is a child of the form, while the panel's controls are held by reference, so
// the controls have to exist before it is created.
TGloAddressFields::TGloAddressFields(TrpsEditForm& form, Ui::TGloEditCustomAdresy& controls,
                                     kis::data::DataSet& address)
    : QObject(&form), m_form(form), m_controls(controls), m_address(&address),
      m_municipalities(new TGloLookupList(
          form, QStringLiteral("select ID, ID_REFERENCE, OBEC, OKRES, ID_ZEME from GLO_OBCE"))),
      m_countries(new TGloLookupList(form, QStringLiteral("select ID, ID_REFERENCE, ZEME from GLO_ZEME"))),
      m_types(new TGloLookupList(form, QStringLiteral("select * from GLO_TYPY_ADRES"))),
      m_postCodes(
          new TGloLookupList(form, QStringLiteral("select P.ID, P.ID_OBCE, P.PSC, O.OBEC from GLO_OBCE_PSC P "
                                                  "join GLO_OBCE O on O.ID = P.ID_OBCE")))
{
    m_municipalities->Attach(*controls.lcObec, QStringLiteral("ID"), QStringLiteral("OBEC"),
                             QStringLiteral("Obec"), QStringLiteral("TGloGridObce"),
                             QStringLiteral("TGloEditObce"));
    controls.lcObec->SetListColumns({{QStringLiteral("OBEC"), QStringLiteral("Obec"), 80, 180, true},
                                     {QStringLiteral("OKRES"), QStringLiteral("Okres"), 80, 140}});
    m_countries->Attach(*controls.lcZeme, QStringLiteral("ID"), QStringLiteral("ZEME"),
                        QStringLiteral("Země"), QStringLiteral("TGloGridZeme"),
                        QStringLiteral("TGloEditZeme"));
    m_types->Attach(*controls.lcTypAdresy, QStringLiteral("ID"), QStringLiteral("NAZEV_TYPU_ADRESY"),
                    QStringLiteral("Název"), QStringLiteral("TGloGridTypyAdres"),
                    QStringLiteral("TGloEditTypyAdres"));
    controls.lcTypAdresy->SetListColumns(
        {{QStringLiteral("NAZEV_TYPU_ADRESY"), QStringLiteral("Název"), 80, 120, true},
         {QStringLiteral("POPIS_TYPU_ADRESY"), QStringLiteral("Popis"), 80, 200}});
    // The post code list gets no grid or editor class, unlike the other three. Its key is the
    // row's ID, since one code can stand in several rows, each with its own municipality.
    m_postCodes->Attach(*controls.lcVyberPSC, QStringLiteral("ID"), QStringLiteral("PSC"),
                        QStringLiteral("PSČ"));
    controls.lcVyberPSC->SetListColumns({{QStringLiteral("PSC"), QStringLiteral("PSČ"), 50, 60, true},
                                         {QStringLiteral("OBEC"), QStringLiteral("Obec"), 80, 140}});
    controls.lcVyberPSC->SetClearKey({});
    // Limits the number to whole values from 0 to 999999999; the edit owns the validator as its
    // parent.
    controls.edCisloOrientacni->setValidator(new QIntValidator(0, 999999999, controls.edCisloOrientacni));

    // The handler listens to the binder rather than to the combo, because MunicipalityChanged
    // reads ID_OBCE from the data set and needs the value already written there.
    connect(&form.Binder(), &kis::ui::DataBinder::ValueWritten, this, [this](QWidget* control) {
        if (control == m_controls.lcObec)
            MunicipalityChanged();
    });
    connect(controls.lcVyberPSC, &kis::ui::LookupCombo::EditValueChanged, this,
            [this](const QVariant& value) {
                // An empty value is no choice, and m_choosing marks the moment when ChoosePostCode
                // itself empties the combo. Without these checks that reset could start another
                // choice.
                if (!m_choosing && value.isValid() && !value.isNull())
                    ChoosePostCode(value.toInt());
            });
}

// The lists are opened one after another, so an exception from one leaves those after it unopened
// and reaches the caller.
void TGloAddressFields::Open()
{
    m_municipalities->Open();
    m_countries->Open();
    m_types->Open();
    m_postCodes->Open();
}

// Derives the country from the municipality held in the current row. It runs after the user
// changes the municipality and again at the end of ChoosePostCode.
void TGloAddressFields::MunicipalityChanged()
{
    // The guarded pointer turns null when the data set is destroyed. A row that is merely being
    // viewed is left alone, since writing the country would change it.
    if (!m_address || !Editing(*m_address))
        return;
    const kis::data::Field& municipality = m_address->FieldByName(QStringLiteral("ID_OBCE"));
    // Clearing the municipality keeps the country already entered.
    if (municipality.IsNull())
        return;
    // Looks for the list row whose ID equals the municipality's key, compared as text, and takes
    // ID_ZEME from it.
    const kis::Variant country =
        m_municipalities->FindKey(QStringLiteral("ID"), municipality.AsString(), QStringLiteral("ID_ZEME"));
    // When the list yields no country, the one in the row stays instead of being overwritten with
    // null.
    if (!country.IsEmptyOrNull())
        m_address->FieldByName(QStringLiteral("ID_ZEME")).SetValue(country);
    // The country went straight into the field, so the binder has to bring the controls up to
    // date. After a post code choice this also shows the new code and municipality.
    m_form.Binder().Refresh();
}

// Copies the code and its municipality from the chosen list row into the address, lets
// MunicipalityChanged add the country, and finally empties the chooser. An ID without a
// municipality in the list changes nothing.
void TGloAddressFields::ChoosePostCode(int postCodeID)
{
    if (!m_address || !m_address->Active())
        return;
    const QString id = QString::number(postCodeID);
    // Both lookups go by the row's ID, not by the code: if one code is listed for two
    // municipalities, searching by the code could return the wrong one.
    const kis::Variant municipality =
        m_postCodes->FindKey(QStringLiteral("ID"), id, QStringLiteral("ID_OBCE"));
    const kis::Variant code = m_postCodes->FindKey(QStringLiteral("ID"), id, QStringLiteral("PSC"));
    if (municipality.IsEmptyOrNull())
        return;
    try {
        // Choosing a code may be the first change to a viewed row, so editing is started here. A
        // row already being changed or inserted stays in its state.
        if (!Editing(*m_address))
            m_address->Edit();
        m_address->FieldByName(QStringLiteral("PSC")).SetValue(code);
        // ID_OBCE has to be set before MunicipalityChanged runs, as that method reads the
        // municipality back from this field.
        m_address->FieldByName(QStringLiteral("ID_OBCE")).SetValue(municipality);
    } catch (const std::exception& error) {
        // A failure to start editing or to set a field is shown over the form, and the country
        // step is skipped.
        acShowDatabaseException(error, QString(), &m_form);
        return;
    }
    MunicipalityChanged();
    // The chooser stays empty: the code shows in its own edit.
    m_choosing = true;
    m_controls.lcVyberPSC->SetEditValue(QVariant());
    m_choosing = false;
}

// The order is part of the contract: GloProcedureCall turns these names into positional arguments
// after :ID. The fifteen columns give sixteen arguments, beginning ":ID, :ID_OSOBY, :ID_FIRMY", so
// a column moved here without the same change in both procedures would put values into the wrong
// parameters.
QStringList GloAddressColumns()
{
    return {QStringLiteral("ID_OSOBY"), QStringLiteral("ID_FIRMY"),      QStringLiteral("ID_TYPU_ADRESY"),
            QStringLiteral("ID_OBCE"),  QStringLiteral("ADRESA1"),       QStringLiteral("ADRESA2"),
            QStringLiteral("ULICE"),    QStringLiteral("CISLO_POPISNE"), QStringLiteral("CISLO_ORIENTACNI"),
            QStringLiteral("POZNAMKA"), QStringLiteral("DATUM_OD"),      QStringLiteral("DATUM_DO"),
            QStringLiteral("SIDLO"),    QStringLiteral("PSC"),           QStringLiteral("ID_ZEME")};
}

TGloDetail GloAddressDetail(const QString& ownerField)
{
    TGloDetail detail;
    // This exact name makes GloAddDetail use the detail the form already has instead of creating
    // another.
    detail.Name = QStringLiteral("Detail");
    detail.Caption = QStringLiteral("&Adresy");
    // The owner's column name is placed into the text, so "ID_FIRMY" gives "WHERE ID_FIRMY = :ID",
    // with :ID standing for the owner's key. The name has to be a column of the procedure's result
    // and is not a bound value.
    detail.SelectSQL =
        QStringLiteral("select * from P_GLO_ADRESY_EXT_R(NULL) WHERE %1 = :ID").arg(ownerField);
    detail.InsertSQL = GloProcedureCall(QStringLiteral("P_GLO_ADRESY_INSERT"), GloAddressColumns());
    detail.ModifySQL = GloProcedureCall(QStringLiteral("P_GLO_ADRESY_UPDATE"), GloAddressColumns());
    detail.DeleteSQL = QStringLiteral("execute procedure P_GLO_ADRESY_DELETE(:ID)");
    // Here :ID goes to the procedure as the address's own key, so that one row is read again
    // rather than all the owner's rows.
    detail.RefreshSQL = QStringLiteral("select * from P_GLO_ADRESY_EXT_R(:ID)");
    detail.GeneratorName = QStringLiteral("G_GLO_ADRESY");
    detail.TableName = QStringLiteral("GLO_ADRESY");
    detail.ForeignKeyFieldName = ownerField;
    // Builds a column that the grid knows but does not show at first. Captions are converted from
    // UTF-8 because some contain accented letters; field names are plain Latin.
    const auto hidden = [](const char* field, const char* caption, int width) {
        kis::ui::GridColumn column(QLatin1String(field), QString::fromUtf8(caption), width);
        column.Visible = false;
        return column;
    };
    detail.Columns = {{QStringLiteral("DATUM_OD"), QStringLiteral("Datum od"), 80},
                      {QStringLiteral("DATUM_DO"), QStringLiteral("Datum do"), 80},
                      {QStringLiteral("ADRESA1"), QStringLiteral("Adresa"), 120},
                      {QStringLiteral("ADRESA2"), QStringLiteral("Adresa 2 část"), 120},
                      {QStringLiteral("ULICE"), QStringLiteral("Ulice"), 120},
                      {QStringLiteral("CISLO_POPISNE"), QStringLiteral("Č.p."), 50},
                      {QStringLiteral("CISLO_ORIENTACNI"), QStringLiteral("Č. orientační"), 50},
                      {QStringLiteral("PSC"), QStringLiteral("PSČ"), 50},
                      {QStringLiteral("OBEC"), QStringLiteral("Obec"), 100},
                      {QStringLiteral("POZNAMKA"), QStringLiteral("Poznámka"), 100},
                      {QStringLiteral("NAZEV_TYPU_ADRESY"), QStringLiteral("Typ adresy"), 80},
                      hidden("SIDLO", "Sídlo", 50),
                      hidden("NAZEV_KRAJE", "Kraj", 100),
                      hidden("POPIS_TYPU_ADRESY", "Typ adresy - popis", 120),
                      hidden("OKRES", "Okres", 100),
                      hidden("ZEME", "Země", 100),
                      hidden("ID", "ID", 60)};
    detail.CheckBoxColumns << QStringLiteral("SIDLO");
    detail.Sorting = {QStringLiteral("DATUM_OD"), QStringLiteral("DATUM_DO"), QStringLiteral("ADRESA1")};
    // SIDLO may not be empty, which is why TGloSubjectAddresses gives new rows edited in place a
    // 0.
    detail.Required = {{QStringLiteral("SIDLO"), QStringLiteral("Sídlo")}};
    return detail;
}

// Adjusts the general address description to the owner and then follows one of two paths. With
// InEditor there is no panel, and m_panel and m_fields stay null; with InPlace the panel, the
// detail and the field logic are created in that order.
TGloSubjectAddresses::TGloSubjectAddresses(TrpsMDEditForm& form, const QString& ownerField,
                                           const QString& editClassName, Editing editing)
    : QObject(&form)
{
    TGloDetail detail = GloAddressDetail(ownerField);
    detail.EditClassName = editClassName;
    // Only a firm has a registered office.
    const bool registeredOffice = ownerField == QLatin1String("ID_FIRMY");
    // This has to happen before GloAddDetail, which copies the columns into the grid.
    for (kis::ui::GridColumn& column : detail.Columns)
        if (column.FieldName == QLatin1String("SIDLO"))
            column.Visible = registeredOffice;
    if (editing == Editing::InEditor) {
        detail.SeparateEditing = true;
        m_parts = GloAddDetail(form, detail, nullptr);
        return;
    }
    m_panel = std::make_unique<Ui::TGloEditCustomAdresy>();
    auto* panel = new QWidget(&form);
    // The controls must exist before GloAddDetail, since it goes through the panel's children to
    // bind them to the detail's rows.
    m_panel->setupUi(panel);
    panel->setMaximumWidth(380);
    m_panel->lblSidlo->setVisible(registeredOffice);
    m_panel->chkSidlo->setVisible(registeredOffice);
    m_parts = GloAddDetail(form, detail, panel);
    m_parts.Properties->SetStartControl(m_panel->deDatumOd);
    // A person's panel hides the check box, so without this default the required SIDLO would stay
    // null with no way to fill it in there.
    m_parts.Query->OnNewRecord = [](kis::data::DataSet& row) {
        row.FieldByName(QStringLiteral("SIDLO")).SetValue(0);
    };
    // Comes last because it needs both the finished controls and the query that GloAddDetail
    // returned.
    m_fields = new TGloAddressFields(form, *m_panel, *m_parts.Query);
}

// Defined here, where the Ui class is complete; the header only declares it, and unique_ptr needs
// the full type to delete it.
TGloSubjectAddresses::~TGloSubjectAddresses() = default;

void TGloSubjectAddresses::Open()
{
    // Without a panel there are no lists to read, so the call does nothing for addresses edited in
    // their own window.
    if (m_fields)
        m_fields->Open();
}
