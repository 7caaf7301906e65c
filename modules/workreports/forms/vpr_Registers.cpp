/*
 * Describes the registers of the work reports as data and builds their lists and editors from
 * these descriptions. Each function in VprRegisters returns one constant description.
 * TVprGridRegister turns one into a grid, with a worker filter where the description asks for it,
 * and VprSetUpRegisterEditor turns one into the SQL of an edit form. In the editor, the worker
 * handed over in the parameters is remembered when a record is inserted and set again once
 * OpenLookups has loaded the workers. A description must outlive the editors made from it, since
 * their AfterOpen handler refers to it.
 */
#include "vpr_Registers.h"

#include "vpr_u_columneditors.h"
#include "vpr_u_workerfilter.h"

#include "../vpr_u_utils.h"

#include "globalni/forms/glo_u_lookuplist.h"

#include "repository/controls/rps_GridLookup.h"
#include "repository/controls/rps_Properties.h"
#include "repository/controls/rps_SecurityTags.h"
#include "repository/controls/rps_UnitsComboBox.h"

#include "appframe/centre/ac_AppCentre.h"
#include "appframe/db/ac_DBComponents.h"
#include "appframe/db/ac_ErrorDisplay.h"
#include "appframe/db/ac_Query.h"
#include "appframe/db/ac_SelectProc.h"

#include "data/DataSet.h"
#include "data/Field.h"
#include "data/Params.h"
#include "ui/Grid.h"

#include <QComboBox>
#include <QStandardItemModel>
#include <QTabWidget>

namespace {

using Column = kis::ui::GridColumn;

Column DateColumn(const QString& field, const QString& caption)
{
    Column column(field, caption, 85);
    column.DisplayFormat = QStringLiteral("dd.MM.yyyy");
    return column;
}

// The format groups thousands and keeps two decimals, so 7.5 is shown with a trailing zero.
Column NumberColumn(const QString& field, const QString& caption, int width)
{
    Column column(field, caption, width);
    column.DisplayFormat = QStringLiteral("#,##0.00");
    return column;
}

// Puts :ID first and then one parameter per field, in the order of the list. The arguments are
// positional, so that order must match the procedure's. P_VPR_PRACOVNI_DOBA_I with NAZEV and
// PRACOVNI_DOBA gives "execute procedure P_VPR_PRACOVNI_DOBA_I(:ID, :NAZEV, :PRACOVNI_DOBA)".
QString Call(const QString& procedure, const QStringList& fields)
{
    QStringList parameters{QStringLiteral(":ID")};
    for (const QString& field : fields)
        parameters << u':' + field;
    return QStringLiteral("execute procedure %1(%2)").arg(procedure, parameters.join(QStringLiteral(", ")));
}

} // namespace

namespace VprRegisters {

// Built on the first call and kept until the program ends, so callers can hold the reference; the
// other registers work the same way. The initialiser is positional: a value added or left out in
// the middle shifts those after it to other members.
const TVprRegister& MimopracovniPriznaky()
{
    static const TVprRegister reg{QStringLiteral("Mimopracovní příznaky"),
                                  11050,
                                  QStringLiteral("WORKREPORTS.MIMOPRACOVNI_PRIZNAKY"),
                                  QStringLiteral("VPR_MIMOPRAC_PRIZNAKY"),
                                  QStringLiteral("G_VPR_MIMOPRAC_PRIZNAKY"),
                                  QStringLiteral("P_VPR_MIMOPRAC_PRIZNAKY_R"),
                                  {},
                                  QStringLiteral("P_VPR_MIMOPRAC_PRIZNAKY_I"),
                                  {QStringLiteral("PRIZNAK"), QStringLiteral("POPIS"), QStringLiteral("TYP")},
                                  QStringLiteral("P_VPR_MIMOPRAC_PRIZNAKY_U"),
                                  {QStringLiteral("PRIZNAK"), QStringLiteral("POPIS"), QStringLiteral("TYP")},
                                  QStringLiteral("P_VPR_MIMOPRAC_PRIZNAKY_D"),
                                  QStringLiteral("TVprEditMimopracovniPriznaky"),
                                  {{QStringLiteral("PRIZNAK"), QStringLiteral("Příznak"), 70},
                                   {QStringLiteral("POPIS"), QStringLiteral("Popis"), 260},
                                   {QStringLiteral("TYP"), QStringLiteral("Typ"), 100}},
                                  QStringLiteral("PRIZNAK"),
                                  QStringLiteral("POPIS"),
                                  {{QStringLiteral("PRIZNAK"), QStringLiteral("Příznak")},
                                   {QStringLiteral("POPIS"), QStringLiteral("Popis")}}};
    return reg;
}

// Describes reading only: the generator, the writing procedures with their fields and the editor
// class stay empty. VprSetUpRegisterEditor needs those names for its statements, so this register
// suits a list, not an editor.
const TVprRegister& DatoveZdroje()
{
    static const TVprRegister reg{QStringLiteral("Datové zdroje výkazu práce"),
                                  11055,
                                  QStringLiteral("WORKREPORTS.ZDROJE_DAT"),
                                  QStringLiteral("VPR_DATOVE_ZDROJE"),
                                  {},
                                  QStringLiteral("P_VPR_DATOVE_ZDROJE_R"),
                                  {},
                                  {},
                                  {},
                                  {},
                                  {},
                                  {},
                                  {},
                                  {{QStringLiteral("ZDROJ"), QStringLiteral("Zdroj"), 60},
                                   {QStringLiteral("POPIS"), QStringLiteral("Popis"), 320}},
                                  QStringLiteral("ZDROJ"),
                                  QStringLiteral("ZDROJ"),
                                  {}};
    return reg;
}

// The closing true switches on the worker filter. The list then relies on the PRACOVNIK column,
// which it hides when opened for one worker, while the editor writes the worker as ID_PRACOVNIKA.
const TVprRegister& SazbyPracovniku()
{
    static const TVprRegister reg{
        QStringLiteral(" Sazby pracovníků"),
        11060,
        QStringLiteral("WORKREPORTS.SAZBY_PRACOVNIKU"),
        QStringLiteral("VPR_SAZBY"),
        QStringLiteral("G_VPR_SAZBY"),
        QStringLiteral("P_VPR_SAZBY_READ"),
        QStringLiteral(", NULL"),
        QStringLiteral("P_VPR_SAZBY_INSERT"),
        {QStringLiteral("SAZBA_OD"), QStringLiteral("SAZBA"), QStringLiteral("ID_PRACOVNIKA")},
        QStringLiteral("P_VPR_SAZBY_UPDATE"),
        {QStringLiteral("SAZBA_OD"), QStringLiteral("SAZBA"), QStringLiteral("ID_PRACOVNIKA")},
        QStringLiteral("P_VPR_SAZBY_DELETE"),
        QStringLiteral("TVprEditSazbyPracovniku"),
        {{QStringLiteral("PRACOVNIK"), QStringLiteral("Pracovník"), 200},
         DateColumn(QStringLiteral("SAZBA_OD"), QStringLiteral("Sazba od")),
         NumberColumn(QStringLiteral("SAZBA"), QStringLiteral("Hodinová sazba"), 110)},
        QStringLiteral("PRACOVNIK"),
        QStringLiteral("PRACOVNIK"),
        {{QStringLiteral("ID_PRACOVNIKA"), QStringLiteral("Pracovník")},
         {QStringLiteral("SAZBA_OD"), QStringLiteral("Sazba od")},
         {QStringLiteral("SAZBA"), QStringLiteral("Sazba")}},
        true};
    return reg;
}

// Insert and update pass different fields in a different order. The worker goes only to the
// insert; an update sends the date and the unit with its item. The unit is required, its item is
// not.
const TVprRegister& PrislusnostPracovniku()
{
    static const TVprRegister reg{
        QStringLiteral(" Příslušnost pracovníků"),
        11065,
        QStringLiteral("WORKREPORTS.PRISLUSNOST_PRACOVNIKU"),
        QStringLiteral("VPR_PRISLUSNOST_PRAC"),
        QStringLiteral("G_VPR_PRISLUSNOST_PRAC"),
        QStringLiteral("P_VPR_PRISLUSNOST_PRAC_READ"),
        QStringLiteral(", NULL"),
        QStringLiteral("P_VPR_PRISLUSNOST_PRAC_INSERT"),
        {QStringLiteral("ID_UTVARU"), QStringLiteral("ID_POLOZKY_UTVARU"), QStringLiteral("ID_PRACOVNIKA"),
         QStringLiteral("PRISLUSNOST_OD")},
        QStringLiteral("P_VPR_PRISLUSNOST_PRAC_UPDATE"),
        {QStringLiteral("PRISLUSNOST_OD"), QStringLiteral("ID_UTVARU"), QStringLiteral("ID_POLOZKY_UTVARU")},
        QStringLiteral("P_VPR_PRISLUSNOST_PRAC_DELETE"),
        QStringLiteral("TVprEditPrislusnostPracovniku"),
        {{QStringLiteral("PRACOVNIK"), QStringLiteral("Pracovník"), 200},
         DateColumn(QStringLiteral("PRISLUSNOST_OD"), QStringLiteral("Příslušnost od")),
         {QStringLiteral("UTVAR_KOD_NAZEV"), QStringLiteral("Útvar"), 200},
         {QStringLiteral("POLOZKA_KOD_NAZEV"), QStringLiteral("Položka útvaru"), 200}},
        QStringLiteral("PRACOVNIK"),
        QStringLiteral("PRACOVNIK"),
        {{QStringLiteral("ID_PRACOVNIKA"), QStringLiteral("Pracovník")},
         {QStringLiteral("PRISLUSNOST_OD"), QStringLiteral("Příslušnost od")},
         {QStringLiteral("ID_UTVARU"), QStringLiteral("Útvar")}},
        true};
    return reg;
}

// Has no worker filter, so the constructor of TVprGridRegister returns early and sets no worker
// parameters for the editor.
const TVprRegister& PracovniDoba()
{
    static const TVprRegister reg{
        QStringLiteral("Pracovní doba pracovníků"),
        11070,
        QStringLiteral("WORKREPORTS.PRACOVNI_DOBA"),
        QStringLiteral("VPR_PRACOVNI_DOBA"),
        QStringLiteral("G_VPR_PRACOVNI_DOBA"),
        QStringLiteral("P_VPR_PRACOVNI_DOBA_R"),
        {},
        QStringLiteral("P_VPR_PRACOVNI_DOBA_I"),
        {QStringLiteral("NAZEV"), QStringLiteral("PRACOVNI_DOBA")},
        QStringLiteral("P_VPR_PRACOVNI_DOBA_U"),
        {QStringLiteral("NAZEV"), QStringLiteral("PRACOVNI_DOBA")},
        QStringLiteral("P_VPR_PRACOVNI_DOBA_D"),
        QStringLiteral("TVprEditPracovniDoba"),
        {{QStringLiteral("NAZEV"), QStringLiteral("Název"), 260},
         NumberColumn(QStringLiteral("PRACOVNI_DOBA"), QStringLiteral("Hodin denně"), 100)},
        QStringLiteral("NAZEV"),
        QStringLiteral("NAZEV"),
        {{QStringLiteral("NAZEV"), QStringLiteral("Název")},
         {QStringLiteral("PRACOVNI_DOBA"), QStringLiteral("Pracovní doba")}}};
    return reg;
}

// NAZEV and PRACOVNI_DOBA are shown in the list but not written: insert and update pass
// ID_PRAC_DOBA instead, so both columns have to come from the read procedure.
const TVprRegister& PracovniDobaPracovniku()
{
    static const TVprRegister reg{
        QStringLiteral(" Pracovní doba pracovníků"),
        11075,
        QStringLiteral("WORKREPORTS.PRACOVNI_DOBA_PRACOVNIKU"),
        QStringLiteral("VPR_PRACOVNI_DOBA_PRAC"),
        QStringLiteral("G_VPR_PRACOVNI_DOBA_PRAC"),
        QStringLiteral("P_VPR_PRACOVNI_DOBA_PRAC_R"),
        QStringLiteral(", NULL"),
        QStringLiteral("P_VPR_PRACOVNI_DOBA_PRAC_I"),
        {QStringLiteral("PRAC_DOBA_OD"), QStringLiteral("ID_PRAC_DOBA"), QStringLiteral("ID_PRACOVNIKA")},
        QStringLiteral("P_VPR_PRACOVNI_DOBA_PRAC_U"),
        {QStringLiteral("PRAC_DOBA_OD"), QStringLiteral("ID_PRAC_DOBA"), QStringLiteral("ID_PRACOVNIKA")},
        QStringLiteral("P_VPR_PRACOVNI_DOBA_PRAC_D"),
        QStringLiteral("TVprEditPracovniDobaPracovniku"),
        {{QStringLiteral("PRACOVNIK"), QStringLiteral("Pracovník"), 200},
         DateColumn(QStringLiteral("PRAC_DOBA_OD"), QStringLiteral("Platí od")),
         {QStringLiteral("NAZEV"), QStringLiteral("Pracovní doba"), 200},
         NumberColumn(QStringLiteral("PRACOVNI_DOBA"), QStringLiteral("Hodin denně"), 90)},
        QStringLiteral("PRACOVNIK"),
        QStringLiteral("PRAC_DOBA_OD"),
        {{QStringLiteral("ID_PRACOVNIKA"), QStringLiteral("Pracovník")},
         {QStringLiteral("PRAC_DOBA_OD"), QStringLiteral("Pracovní doba od")},
         {QStringLiteral("ID_PRAC_DOBA"), QStringLiteral("Typ pracovní doby")}},
        true};
    return reg;
}

// The worker is passed on insert only, not on update. The KAZDY_DEN column becomes a check box in
// TVprGridRegister, which recognises it by its field name.
const TVprRegister& CinnostiOblibene()
{
    static const TVprRegister reg{
        QStringLiteral("Moje oblíbené činnosti"),
        11085,
        QStringLiteral("WORKREPORTS.OBLIBENE_CINNOSTI"),
        QStringLiteral("VPR_STOPKY_OBLIBENE"),
        QStringLiteral("G_VPR_STOPKY_OBLIBENE"),
        QStringLiteral("P_VPR_STOPKY_OBLIBENE_R"),
        QStringLiteral(", NULL, NULL"),
        QStringLiteral("P_VPR_STOPKY_OBLIBENE_I"),
        {QStringLiteral("ID_PRACOVNIKA"), QStringLiteral("ID_UTVARU"), QStringLiteral("ID_POLOZKY_UTVARU"),
         QStringLiteral("POPIS"), QStringLiteral("KAZDY_DEN")},
        QStringLiteral("P_VPR_STOPKY_OBLIBENE_U"),
        {QStringLiteral("ID_UTVARU"), QStringLiteral("ID_POLOZKY_UTVARU"), QStringLiteral("POPIS"),
         QStringLiteral("KAZDY_DEN")},
        QStringLiteral("P_VPR_STOPKY_OBLIBENE_D"),
        QStringLiteral("TVprEditCinnostiOblibene"),
        {{QStringLiteral("POPIS"), QStringLiteral("Činnost"), 220},
         {QStringLiteral("UTVAR_KOD_NAZEV"), QStringLiteral("Útvar"), 180},
         {QStringLiteral("POLOZKA_KOD_NAZEV"), QStringLiteral("Položka útvaru"), 180},
         {QStringLiteral("KAZDY_DEN"), QStringLiteral("Každý den"), 80}},
        QStringLiteral("POPIS"),
        QStringLiteral("POPIS"),
        {{QStringLiteral("POPIS"), QStringLiteral("Činnost")}}};
    return reg;
}

// The editor's read passes the identifier and five NULLs, six arguments in all. No columns are
// given, so a list made from this register gets an empty set in the constructor of
// TVprGridRegister and needs its own columns afterwards.
const TVprRegister& PremiePracovniku()
{
    // One list for both calls, so insert and update take the same eight parameters after :ID, in
    // the same order.
    static const QStringList written{QStringLiteral("DATUM"),         QStringLiteral("ID_OBDOBI"),
                                     QStringLiteral("ID_PRACOVNIKA"), QStringLiteral("PREMIE"),
                                     QStringLiteral("ID_UTVARU"),     QStringLiteral("ID_POLOZKY_UTVARU"),
                                     QStringLiteral("STAV_ZAZNAMU"),  QStringLiteral("SCHVALENO")};
    static const TVprRegister reg{QStringLiteral(" Sazby pracovníků"),
                                  11090,
                                  QStringLiteral("WORKREPORTS.SAZBY_PRACOVNIKU"),
                                  QStringLiteral("VPR_PREMIE_PRACOVNIK"),
                                  QStringLiteral("G_VPR_PREMIE_PRACOVNIK"),
                                  QStringLiteral("P_VPR_PREMIE_PRACOVNIK_R"),
                                  QStringLiteral(", NULL, NULL, NULL, NULL, NULL"),
                                  QStringLiteral("P_VPR_PREMIE_PRACOVNIK_I"),
                                  written,
                                  QStringLiteral("P_VPR_PREMIE_PRACOVNIK_U"),
                                  written,
                                  QStringLiteral("P_VPR_PREMIE_PRACOVNIK_D"),
                                  QStringLiteral("TVprEditPremiePracovniku"),
                                  {},
                                  QStringLiteral("DATUM"),
                                  QStringLiteral("PRACOVNIK"),
                                  {{QStringLiteral("ID_PRACOVNIKA"), QStringLiteral("Pracovník")},
                                   {QStringLiteral("DATUM"), QStringLiteral("Datum")},
                                   {QStringLiteral("PREMIE"), QStringLiteral("Prémie")}}};
    return reg;
}

// The read keeps a second named parameter: "select * from P_VPR_STOPKY_R(:ID, NULL,
// :AID_PRACOVNIKA)". VprSetUpRegisterEditor does not fill it, so the form has to give it a value
// before the query is opened. The editor class and the columns are left empty.
const TVprRegister& OnLinePracovnikCinnosti()
{
    static const QStringList written{QStringLiteral("DATUM_CINNOSTI"),    QStringLiteral("ID_UTVARU"),
                                     QStringLiteral("ID_POLOZKY_UTVARU"), QStringLiteral("POPIS"),
                                     QStringLiteral("ID_PRACOVNIKA"),     QStringLiteral("STATUS")};
    static const TVprRegister reg{QStringLiteral("Stopky - činnost"),
                                  11100,
                                  QStringLiteral("WORKREPORTS.STOPKY"),
                                  QStringLiteral("VPR_STOPKY"),
                                  QStringLiteral("G_VPR_STOPKY"),
                                  QStringLiteral("P_VPR_STOPKY_R"),
                                  QStringLiteral(", NULL, :AID_PRACOVNIKA"),
                                  QStringLiteral("P_VPR_STOPKY_I"),
                                  written,
                                  QStringLiteral("P_VPR_STOPKY_U"),
                                  written,
                                  QStringLiteral("P_VPR_STOPKY_D"),
                                  {},
                                  {},
                                  {},
                                  QStringLiteral("POPIS"),
                                  {{QStringLiteral("POPIS"), QStringLiteral("Popis")}}};
    return reg;
}

} // namespace VprRegisters

// Pairs of code and text, 0 for hourly and 1 for daily. VprFillCodeCombo and TextsModel carry the
// code along with the text, so a row is to be identified by its code and not by its position.
const std::vector<std::pair<int, QString>>& VprFlagTypeTexts()
{
    static const std::vector<std::pair<int, QString>> texts{{0, QStringLiteral("Hodinový")},
                                                            {1, QStringLiteral("Denní")}};
    return texts;
}

// The code goes into the user data of the item, where currentData reads it and findData finds it,
// whatever the row.
void VprFillCodeCombo(QComboBox& combo, const std::vector<std::pair<int, QString>>& texts)
{
    // Without this a second call would append the texts again. It also drops the selection, so a
    // value is to be selected after the filling.
    combo.clear();
    for (const auto& [code, text] : texts)
        combo.addItem(text, code);
}

// ---- the list ----

TVprGridRegister::TVprGridRegister(QObject* owner, const TVarList* parameters,
                                   const TVarList* internalParameters, const TVprRegister& reg)
    : TrpsGridForm(owner, parameters, internalParameters), m_register(reg)
{
    setWindowTitle(reg.Caption);
    SetHelpContext(reg.HelpContext);
    SecurityTags().SecurityTags().Add().SecurityTag = reg.SecurityTag;
    spSeznam()->SetStoredProcName(reg.ReadProcedure);
    // A copy, because the description is constant and shared by the forms that use it; the check
    // box is switched on in the copy.
    std::vector<Column> columns = reg.Columns;
    for (Column& column : columns)
        if (column.FieldName == QLatin1String("KAZDY_DEN"))
            column.CheckBox = true;
    Grid()->SetColumns(std::move(columns));
    TrpsGridProperties& properties = *GridProperties();
    properties.TableName = reg.TableName;
    properties.DeleteProcedure = reg.DeleteProcedure;
    properties.EditClassName = reg.EditClassName;
    properties.Sorting().Add().FieldName = reg.SortField;
    // From here on the code concerns the worker only. For other registers m_contextWorker is not
    // set and the two editor callbacks are not assigned.
    if (!reg.WorkerFilter)
        return;
    // Opened for one worker: his rows only, without the column of workers.
    if (Parameters().Exists(QStringLiteral("ID_PRACOVNIKA"))) {
        bool read = false;
        // Read through text, with the success flag telling a real 0 from a failure. "42" gives
        // worker 42; a text that is no whole number sets no worker, and the list behaves as if it
        // had been opened without one.
        const int worker = Parameters().GetValue(QStringLiteral("ID_PRACOVNIKA")).AsString().toInt(&read);
        if (read)
            m_contextWorker = worker;
    }
    // Tests whether a worker was given, not its number, so 0 would count as well. A register with
    // the worker filter needs a PRACOVNIK column for this step.
    if (m_contextWorker)
        Grid()->SetColumnVisible(Grid()->ColumnOfField(QStringLiteral("PRACOVNIK")), false);
    // Runs when the parameters of an editor are wanted, not now, and reads m_contextWorker from
    // the form at that moment. Insert and open share it, so both hand the worker over by the same
    // rule.
    const auto editorParameters = [this](TVarList& parameters) {
        VprPutEditedWorker(*this, m_contextWorker, parameters);
    };
    properties.OnGetInsertParameters = editorParameters;
    properties.OnGetOpenParameters = editorParameters;
}

// Column 0 holds the code and column 1 the text. The form is the parent and deletes the model;
// each call makes a new one that stays until then, so one call for each set of texts is enough.
QStandardItemModel* TVprGridRegister::TextsModel(const std::vector<std::pair<int, QString>>& texts)
{
    auto* model = new QStandardItemModel(int(texts.size()), 2, this);
    for (int row = 0; row < int(texts.size()); ++row) {
        model->setData(model->index(row, 0), texts[std::size_t(row)].first);
        model->setData(model->index(row, 1), texts[std::size_t(row)].second);
    }
    return model;
}

// The filter is only created here, and only for registers that ask for it; AfterBuildUserInterface
// fills it and sets its right. A change in it reloads the list.
void TVprGridRegister::BuildToolbars()
{
    TrpsGridForm::BuildToolbars();
    if (m_register.WorkerFilter) {
        // Every worker: the register's editor takes any of them.
        m_workerFilter =
            new TVprWorkerFilter(*this, {QStringLiteral("Pracovník "), true, true, kis::Variant::Null()});
        m_workerFilter->OnChange = [this] { RefreshData(); };
    }
}

void TVprGridRegister::AfterBuildUserInterface()
{
    TrpsGridForm::AfterBuildUserInterface();
    if (m_workerFilter) {
        m_workerFilter->Fill(Transaction());
        // The right is given only when the user may edit all workers and the list was not opened
        // for one. Opened for worker 42, it is refused even to a user who may edit all.
        m_workerFilter->ApplyRight(VprEditAllWorkers(*this) && !m_contextWorker);
    }
}

// The base class goes first, so the values set here replace what it may have put into the same
// parameters.
void TVprGridRegister::FilterDataset()
{
    TrpsGridForm::FilterDataset();
    // The list asks for no single record, so AID goes out as NULL; a dataset without this
    // parameter is passed over.
    if (kis::data::Param* id = FindCurrentDatasetParam(QStringLiteral("AID")))
        id->Clear();
    // The worker the list was opened for takes precedence over the filter. A dataset without
    // AID_PRACOVNIKA gives null here and ends in the else branch, so VprSetWorkerParam has to
    // accept a null parameter.
    kis::data::Param* worker = FindCurrentDatasetParam(QStringLiteral("AID_PRACOVNIKA"));
    if (m_contextWorker && worker)
        worker->SetValue(*m_contextWorker);
    else
        VprSetWorkerParam(worker, m_workerFilter);
}

// ---- the editor ----

void VprSetUpRegisterEditor(TrpsEditForm& form, const TVprRegister& reg)
{
    // Takes any TrpsEditForm, not only a TVprEditRegister, whose constructor calls it. It sets
    // texts and handlers only and opens no query itself.
    form.setWindowTitle(reg.Caption);
    form.SetHelpContext(reg.HelpContext);
    form.SecurityTags().SecurityTags().Add().SecurityTag = reg.SecurityTag;
    // ReadRest follows :ID directly and so has to bring its own comma: ", NULL" with
    // P_VPR_SAZBY_READ gives "select * from P_VPR_SAZBY_READ(:ID, NULL)".
    const QString read = QStringLiteral("select * from %1(:ID%2)").arg(reg.ReadProcedure, reg.ReadRest);
    form.qMain()->SetSQL(read);
    TacUpdateSQL& statements = *form.usMain();
    // The parameters carry the names of the record's fields, so a name in InsertFields or
    // UpdateFields should also be a column of the read.
    statements.InsertSQL = Call(reg.InsertProcedure, reg.InsertFields);
    statements.ModifySQL = Call(reg.UpdateProcedure, reg.UpdateFields);
    statements.DeleteSQL = QStringLiteral("execute procedure %1(:ID)").arg(reg.DeleteProcedure);
    // The same select as the opening read, so a refreshed record keeps the same columns.
    statements.RefreshSQL = read;
    TrpsEditProperties& properties = *form.EditProperties();
    properties.TableName = reg.TableName;
    properties.GeneratorName = reg.GeneratorName;
    properties.IdentificationField = reg.IdentificationField;
    properties.AllowBooks = false;
    properties.AllowConfiguration = false;
    properties.AllowRelations = false;
    // Done on opening, when the fields of the result can be looked up. The register is captured by
    // reference: the static ones of VprRegisters live long enough, a local one would not.
    form.qMain()->AfterOpen = [&reg](kis::data::DataSet& dataSet) {
        // A required name that the result lacks is passed over. The caption becomes the field's
        // label, so ID_PRACOVNIKA is called "Pracovník" instead of by its column name.
        for (const auto& [name, caption] : reg.Required)
            if (kis::data::Field* field = dataSet.FindField(name)) {
                field->SetRequired(true);
                field->SetDisplayLabel(caption);
            }
    };
}

// Sets up the database side only. The controls are left to SetUpRegister and AttachWorker, which
// need them to exist already.
TVprEditRegister::TVprEditRegister(QObject* owner, const TVarList* parameters,
                                   const TVarList* internalParameters, const TVprRegister& reg)
    : TrpsEditForm(owner, parameters, internalParameters), m_register(reg)
{
    VprSetUpRegisterEditor(*this, reg);
}

void TVprEditRegister::SetUpRegister(QWidget* startControl)
{
    pcEdit()->setTabText(pcEdit()->indexOf(tsMain()), QStringLiteral("Obecné"));
    EditProperties()->SetStartControl(startControl);
    // The lookups are opened only after the form's initialisation, so AttachWorker may be called
    // before or after SetUpRegister as long as it comes before that moment.
    OnAfterInit = [this](QObject*) {
        // A failure to open the lookups is shown to the user and the form is marked for closing,
        // instead of the exception leaving the handler.
        try {
            OpenLookups();
        } catch (const std::exception& error) {
            ShowDataError(error, QStringLiteral("messages.errors.cannot_open_data"));
            SetCloseForm(true);
        }
    };
}

// For forms with a worker field. Without this call m_workers stays unset and OpenLookups leaves
// the worker alone. The address of the lookup is kept, so the control must live as long as the
// form uses it.
void TVprEditRegister::AttachWorker(TrpsDBGridLookup& lookup)
{
    m_workerLookup = &lookup;
    m_workers =
        new TGloLookupList(*this, QStringLiteral("select * from P_GLO_OSOBY_PRACOVNICI_R(NULL, NULL)"));
    // Only ties the list to the control; OpenLookups opens it later. The select must keep
    // returning ID, since OpenLookups also searches the workers by that column.
    m_workers->Attach(lookup, QStringLiteral("ID"), QStringLiteral("PLNE_JMENO"), QStringLiteral("Pracovník"),
                      QStringLiteral("TGloGridOsoby"), QStringLiteral("TGloEditOsoby"));
}

// Joins the unit box with the box of its items. The unit's properties are given the address of the
// item box, so the two controls should have the same lifetime.
void VprAttachUnits(TrpsCustomUnitsComboBox& unit, TrpsCustomUnitItemsComboBox& item)
{
    // Without an application centre the units and database settings are not handed over, but the
    // boxes are still joined and activated. The casts to the common base let one loop serve both
    // property types.
    if (AppCentre)
        for (TrpsCustomUnitsProperties* properties :
             {static_cast<TrpsCustomUnitsProperties*>(unit.Properties()),
              static_cast<TrpsCustomUnitsProperties*>(item.Properties())}) {
            properties->SetUnits(AppCentre->Units());
            properties->SetDBSettings(AppCentre->DBSettings());
        }
    unit.Properties()->SetUnitItemsCombobox(&item);
    unit.Properties()->SetModuleName(QString::fromLatin1(csVprModuleName));
    // Activated last, after the units, the settings, the item box and the module name are in
    // place.
    unit.Properties()->SetActive(true);
}

// True only when the parameter ZPracovniku is present and equals 1; a missing one or another
// number gives false. Presence is tested first, so the value is not asked for when there is none.
bool TVprEditRegister::ForOneWorker()
{
    return Parameters().Exists(QStringLiteral("ZPracovniku")) &&
           Parameters().GetValue(QStringLiteral("ZPracovniku")).AsInt() == 1;
}

void TVprEditRegister::OpenLookups()
{
    // Worked out before the test for a worker lookup, so the member is also set in forms without
    // one.
    m_editAllWorkers = VprEditAllWorkers(*this);
    if (m_workers) {
        // Must come before the search below, which looks for the handed worker among the opened
        // rows.
        m_workers->Open();
        // The worker can be changed only with the right to edit all workers, outside browsing and
        // when the form was not opened for one worker. The handed worker is written below only
        // into a record being inserted, and only when the list contains him; otherwise the value
        // from DoMainQueryAfterInsert stays.
        m_workerLookup->setEnabled(m_editAllWorkers && !BrowsingMode() && !ForOneWorker());
        // The worker the record was asked for, when it is among the workers.
        if (kis::data::DataSet* record = GetMainQuery();
            record && record->State() == kis::data::DataSetState::Insert && !m_handedWorker.IsEmptyOrNull() &&
            !m_workers->FindKey(QStringLiteral("ID"), m_handedWorker.AsString()).IsNull())
            record->FieldByName(QStringLiteral("ID_PRACOVNIKA")).SetValue(m_handedWorker);
    }
}

// Chooses the worker of a new record: the one handed over, else the user's own person. With 42
// handed over and 7 as the user's person the field gets 42; with nothing handed over it gets 7.
void TVprEditRegister::DoMainQueryAfterInsert(kis::data::DataSet& dataSet)
{
    TrpsEditForm::DoMainQueryAfterInsert(dataSet);
    // Remembered even when the field below is missing or already filled, because OpenLookups uses
    // it again once the workers are loaded.
    if (Parameters().Exists(QStringLiteral("ID_PRACOVNIKA")))
        m_handedWorker = Parameters().GetValue(QStringLiteral("ID_PRACOVNIKA"));
    // Forms without the field are passed over, and a value already set by the base class is not
    // replaced here.
    if (kis::data::Field* worker = dataSet.FindField(QStringLiteral("ID_PRACOVNIKA"));
        worker && worker->IsNull()) {
        // Only a positive number counts as a person; with 0 or less and no worker handed over the
        // field stays null, to be filled in by the user.
        const int person = VprUserPersonID();
        if (!m_handedWorker.IsEmptyOrNull())
            worker->SetValue(m_handedWorker);
        else if (person > 0)
            worker->SetValue(person);
    }
}
