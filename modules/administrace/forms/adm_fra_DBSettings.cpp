/*
 * Fills and edits two grids: module settings kept under text keys, and check boxes that say into
 * which states a table's records move automatically. The static lists at the top drive both grids,
 * giving the columns, the keys or database columns, and the captions. A setting goes from the
 * delegate through WriteModuleSetting into m_settings and only then into the cell. A tick goes
 * through itemChanged to WriteStateOption, which updates the row at once but leaves m_traStates
 * open until CommitStates. AdminObjectChanged reloads both grids and needs the database set in the
 * constructor first.
 */
#include "adm_fra_DBSettings.h"

#include "ui_adm_fra_DBSettings.h"

#include "administrace/adm_u_classes.h"

#include "repository/admin/rps_AdminObject.h"

#include "appframe/centre/ac_AppCentre.h"
#include "appframe/centre/ac_ModuleCentre.h"
#include "appframe/db/ac_DBComponents.h"
#include "appframe/db/ac_ErrorDisplay.h"
#include "appframe/models/ac_DBSettings.h"
#include "appframe/ui/ac_Dialogs.h"
#include "appframe/ui/ac_Form.h"

#include "ui/GridHeader.h"

#include <QComboBox>
#include <QHash>
#include <QHeaderView>
#include <QSignalBlocker>
#include <QStyledItemDelegate>

#include <algorithm>
#include <iterator>
#include <numeric>

namespace {

// A module setting: its key's suffix, its column's caption and its values.
struct ModuleSetting
{
    // Carries its own leading dot, since it is appended directly to "MODULES." and the upper-case
    // module name.
    const char* Suffix;
    const char* Caption;
    // The position in this list is the number that is stored, so reordering changes the meaning of
    // saved data: "měsíc" is written as 3.
    QStringList Values;
    const char* ErrorKey;
};

// The order here is the order of the grid's columns. The units setting must stay first, because
// WriteModuleSetting recognises it by its column alone.
const std::vector<ModuleSetting>& ModuleSettings()
{
    static const std::vector<ModuleSetting> settings{
        {".UTVARY",
         "Typ používání útvarů a položek",
         {"Bez útvarů a položek", "Pouze útvary", "Útvary i položky"},
         "ChangeModuleUnitsSettingsError"},
        {".SESKUPENI_BILANCE",
         "Typ seskupení v bilanci",
         {"detailně", "den", "týden", "měsíc", "čtvrtletí", "rok"},
         "ChangeModuleStatesSettingsError"},
        {".SCHVALOVAT_PRED_AKTIVACI",
         "Akt. pouze schválené",
         {"ne", "ano"},
         "ChangeModuleStatesSettingsError"},
    };
    return settings;
}

// Columns 0 and 1 hold the module's name and caption, so a setting's index is its column minus 2:
// column 3 is entry 1, ".SESKUPENI_BILANCE".
constexpr int FirstSettingColumn = 2;

// The automatic moves of a table's records: the column set and the option that the table uses
// the state at all.
struct StateOption
{
    // Used both to read the option from the procedure's result and as the column name in the
    // UPDATE, so both must know it by this name.
    const char* Column;
    const char* Support;
    const char* Caption;
};

// Entry o stands in grid column o + 1; FillStates and WriteStateOption both count on this order.
const StateOption StateOptions[] = {
    {"AUTO_FWD_TO_REGISTERED", "SUP_REGISTERED", "Zařazeno"},
    {"AUTO_FWD_TO_CONTROLLED", "SUP_CONTROLLED", "Kontrolováno"},
    {"AUTO_FWD_TO_ACT_BALANCE", "SUP_ACT_BALANCE", "Akt. do bil."},
    {"AUTO_FWD_TO_ACT_ACCOUNT", "SUP_ACT_ACCOUNT", "Akt. do úč."},
    {"AUTO_FWD_TO_CLOSED", "SUP_CLOSED", "Uzavřeno"},
};
// Kept on the row's first cell; it is the key by which WriteStateOption finds the database row.
constexpr int OptionIDRole = Qt::UserRole + 1;
// Index of the chosen value; unset while the stored setting is absent or not usable.
constexpr int ValueRole = Qt::UserRole;

// A drop-down list of a setting's values; the chosen one is written when the choice is confirmed.
class TSettingDelegate : public QStyledItemDelegate
{
public:
    // The frame is also the parent, so it owns the delegate and m_frame stays valid for as long as
    // editing is possible.
    explicit TSettingDelegate(TAdmFraDBSettings* frame) : QStyledItemDelegate(frame), m_frame(frame) {}

    // The column picks the list of values. A column below FirstSettingColumn would make at()
    // throw; this does not arise by editing, because the name column is hidden and the caption
    // cells are not editable.
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&,
                          const QModelIndex& index) const override
    {
        auto* combo = new QComboBox(parent);
        combo->addItems(
            ModuleSettings().at(static_cast<std::size_t>(index.column() - FirstSettingColumn)).Values);
        return combo;
    }
    void setEditorData(QWidget* editor, const QModelIndex& index) const override
    {
        const QVariant value = index.data(ValueRole);
        // With -1 the list opens with nothing chosen, so an unset cell is not shown as having the
        // first value.
        static_cast<QComboBox*>(editor)->setCurrentIndex(value.isValid() ? value.toInt() : -1);
    }
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override
    {
        const int value = static_cast<QComboBox*>(editor)->currentIndex();
        // Nothing chosen or the same value again: leave the cell and the database as they are.
        if (value < 0 || index.data(ValueRole) == QVariant(value))
            return;
        // The write comes before the cell is changed, so after a failure the grid still shows the
        // old value.
        if (!m_frame->WriteModuleSetting(index.row(), index.column(), value))
            return;
        // Both roles must change together: the next editor starts from ValueRole, while the user
        // sees DisplayRole.
        model->setData(index, value, ValueRole);
        model->setData(index, static_cast<QComboBox*>(editor)->currentText(), Qt::DisplayRole);
    }

private:
    TAdmFraDBSettings* m_frame;
};

} // namespace

TAdmFraDBSettings::TAdmFraDBSettings(QWidget* parent, const TVarList* parameters,
                                     const TVarList* internalParameters)
    : TrpsAdminFrame(parent, parameters, internalParameters), m_ui(std::make_unique<Ui::TAdmFraDBSettings>()),
      m_transaction(new TacTransaction(this)), m_traStates(new TacTransaction(this)),
      m_settings(new TacDBSettings(this))
{
    m_ui->setupUi(this);
    m_transaction->SetParams({QStringLiteral("nowait"), QStringLiteral("read_committed")});
    m_traStates->setObjectName(QStringLiteral("traStates"));
    // With nowait a lock conflict is reported at once instead of blocking the window, and
    // rec_version lets reads take the last committed version of a row that someone else is
    // changing.
    m_traStates->SetParams({QStringLiteral("read"), QStringLiteral("write"), QStringLiteral("nowait"),
                            QStringLiteral("read_committed"), QStringLiteral("rec_version")});
    // Without the centre no database is set, and AdminObjectChanged then only disables both grids.
    if (AppCentre) {
        m_transaction->SetDefaultDatabase(AppCentre->GetDatabases().Base);
        m_traStates->SetDefaultDatabase(AppCentre->GetDatabases().Base);
    }
    m_settings->SetTransaction(m_transaction);
    QTableWidget* units = m_ui->tvUnits;
    QStringList captions{QString(), QStringLiteral("Modul")};
    for (const ModuleSetting& setting : ModuleSettings())
        captions << QString::fromUtf8(setting.Caption);
    units->setColumnCount(static_cast<int>(captions.size()));
    units->setHorizontalHeaderLabels(captions);
    // The hidden column keeps the module's object name, from which WriteModuleSetting builds the
    // key; the visible caption is for display only.
    units->setColumnHidden(0, true);
    units->verticalHeader()->hide();
    units->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    units->setItemDelegate(new TSettingDelegate(this));
    QTableWidget* states = m_ui->tvStates;
    QStringList stateCaptions{QStringLiteral("Tabulka")};
    for (const StateOption& option : StateOptions)
        stateCaptions << QString::fromUtf8(option.Caption);
    // The five moves stand under one caption above their own, as the table's options are read.
    auto* stateHeader = new kis::ui::GridHeader(states);
    stateHeader->SetFilterButtons(false);
    stateHeader->setSectionsMovable(false);
    states->setHorizontalHeader(stateHeader);
    states->setColumnCount(static_cast<int>(stateCaptions.size()));
    states->setHorizontalHeaderLabels(stateCaptions);
    std::vector<int> moves(std::size(StateOptions));
    // Gives 1 to 5 for the five options; column 0, the table's name, stands under a band without a
    // caption.
    std::iota(moves.begin(), moves.end(), 1);
    stateHeader->SetBands({{QString(), {0}}, {QStringLiteral("Automatický přesun stavů do"), moves}});
    states->verticalHeader()->hide();
    states->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    connect(states, &QTableWidget::itemChanged, this, &TAdmFraDBSettings::WriteStateOption);
    AdminObjectChanged();
}

// Pending ticks are committed first, then the settings are closed and whatever is still open in
// their transaction is rolled back. Errors are caught here because an exception leaving a
// destructor would end the program.
TAdmFraDBSettings::~TAdmFraDBSettings()
{
    CommitStates();
    try {
        m_settings->SetActive(false);
        if (m_transaction->InTransaction())
            m_transaction->Rollback();
    } catch (const std::exception& error) {
        acShowDatabaseException(error, QString(), this);
    }
}

void TAdmFraDBSettings::AdminObjectChanged()
{
    const bool usable = AppCentre && m_transaction->DefaultDatabase();
    m_ui->tvUnits->setEnabled(usable);
    m_ui->tvStates->setEnabled(usable);
    if (!usable)
        return;
    try {
        // The settings are reopened before either grid is touched, so if that fails the old rows
        // stay in place.
        m_settings->SetActive(false);
        m_settings->SetActive(true);
        FillModules();
        FillStates();
    } catch (const std::exception& error) {
        acShowDatabaseException(error, CentreMessage(QStringLiteral("messages.errors.cannot_open_data")),
                                this);
    }
}

void TAdmFraDBSettings::FillModules()
{
    QTableWidget* units = m_ui->tvUnits;
    units->setRowCount(0);
    for (int i = 0; i < std::max(0, AppCentre->GetModulesCount()); ++i) {
        const TacModuleCentre* module = AppCentre->GetModule(i);
        // The key is built in upper case, exactly as in WriteModuleSetting; the two must stay
        // alike or a saved value would not be found again.
        const QString key = QStringLiteral("MODULES.") + module->objectName().toUpper();
        // Modules that do not use units have no row.
        if (!m_settings->ValueExists(key + QLatin1String(".UTVARY")))
            continue;
        const int row = units->rowCount();
        units->insertRow(row);
        auto* name = new QTableWidgetItem(module->objectName());
        auto* caption = new QTableWidgetItem(module->Caption());
        caption->setFlags(caption->flags() & ~Qt::ItemIsEditable);
        units->setItem(row, 0, name);
        units->setItem(row, 1, caption);
        for (std::size_t s = 0; s < ModuleSettings().size(); ++s) {
            const ModuleSetting& setting = ModuleSettings()[s];
            auto* cell = new QTableWidgetItem;
            const QString settingKey = key + QLatin1String(setting.Suffix);
            if (m_settings->ValueExists(settingKey)) {
                bool number = false;
                const int value = m_settings->GetValue(settingKey).AsString().toInt(&number);
                // Text that is no number or lies outside the list leaves the cell empty. For
                // ".UTVARY", with three values, "2" shows "Útvary i položky" and "3" shows
                // nothing.
                if (number && value >= 0 && value < setting.Values.size()) {
                    cell->setData(ValueRole, value);
                    cell->setText(setting.Values.at(value));
                }
            }
            units->setItem(row, FirstSettingColumn + static_cast<int>(s), cell);
        }
    }
    if (units->rowCount() > 0)
        units->setCurrentCell(0, 1);
}

// Returns true only when no step threw; the delegate updates the cell on that result alone.
bool TAdmFraDBSettings::WriteModuleSetting(int row, int column, int value)
{
    const QString moduleName = m_ui->tvUnits->item(row, 0)->text();
    const ModuleSetting& setting = ModuleSettings().at(static_cast<std::size_t>(column - FirstSettingColumn));
    try {
        m_settings->Write(QStringLiteral("MODULES.") + moduleName.toUpper() + QLatin1String(setting.Suffix),
                          QString::number(value));
        // The units setting is also passed to the loaded module, unless TestModul() holds. The
        // list position is cast directly to TModuleUnitsSettings, so the order of the values must
        // follow that enumeration.
        if (column == FirstSettingColumn && AppCentre && !AppCentre->TestModul())
            if (TacModuleCentre* module = AppCentre->GetModuleByName(moduleName))
                module->SetUnitsSettings(static_cast<TModuleUnitsSettings>(value));
        return true;
    } catch (const std::exception&) {
        acMessageDlg(AdmMessage(QStringLiteral("errors.") + QLatin1String(setting.ErrorKey),
                                m_ui->tvUnits->item(row, 1)->text()),
                     mtError, {mbOK}, 0);
        return false;
    }
}

// Rebuilds the grid from the options procedure, keeping only tables whose name starts with a
// loaded module's prefix. Without any prefix the grid is left empty and no query runs.
void TAdmFraDBSettings::FillStates()
{
    // The tables of the loaded modules, by their modules' prefixes (compared here, never spliced
    // into the statement).
    QStringList prefixes;
    for (int i = 0; i < std::max(0, AppCentre->GetModulesCount()); ++i)
        if (const QString prefix = AppCentre->GetModule(i)->TableNamePrefix(); !prefix.isEmpty())
            prefixes << prefix.toUpper();
    QTableWidget* states = m_ui->tvStates;
    // itemChanged also fires for changes made by code; unblocked, filling the cells would be taken
    // for the user's ticks and written back to the database.
    const QSignalBlocker filling(states);
    states->setRowCount(0);
    if (prefixes.isEmpty())
        return;
    // A transaction left open by earlier ticks is reused, so a reload shows those uncommitted
    // changes and keeps them.
    if (!m_traStates->InTransaction())
        m_traStates->StartTransaction();
    QHash<QString, QString> descriptions;
    TacSQL tables;
    tables.SetTransaction(m_traStates);
    tables.SetSQL(QStringLiteral("SELECT TABLE_NAME, DESCRIPTION FROM SYS$TABLES_DESCRIPTIONS"));
    // Names are trimmed here and in the loop below, so padding cannot spoil the lookup.
    for (tables.ExecQuery(); !tables.Eof(); tables.Next())
        descriptions.insert(tables.FieldByName(QStringLiteral("TABLE_NAME")).AsString().trimmed(),
                            tables.FieldByName(QStringLiteral("DESCRIPTION")).AsString());
    tables.Close();
    TacSQL options;
    options.SetTransaction(m_traStates);
    options.SetSQL(QStringLiteral("SELECT * FROM P_SYS$STATES_OPTIONS_READ"));
    for (options.ExecQuery(); !options.Eof(); options.Next()) {
        const QString table = options.FieldByName(QStringLiteral("TABLE_NAME")).AsString().trimmed();
        if (std::none_of(prefixes.cbegin(), prefixes.cend(),
                         [&table](const QString& prefix) { return table.startsWith(prefix); }))
            continue;
        const int row = states->rowCount();
        states->insertRow(row);
        // A table without a description is shown under its own name.
        auto* name = new QTableWidgetItem(descriptions.value(table, table));
        name->setFlags(name->flags() & ~Qt::ItemIsEditable);
        name->setData(OptionIDRole, options.FieldByName(QStringLiteral("ID")).AsInt());
        states->setItem(row, 0, name);
        for (int o = 0; o < static_cast<int>(std::size(StateOptions)); ++o) {
            auto* cell = new QTableWidgetItem;
            // A state the table does not use is grey and cannot be chosen.
            const bool supported = options.FieldByName(QLatin1String(StateOptions[o].Support)).AsInt() == 1;
            // Without ItemIsEnabled the box cannot be toggled, though it still shows the stored
            // value.
            cell->setFlags(supported ? Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable
                                     : Qt::ItemIsSelectable);
            cell->setCheckState(options.FieldByName(QLatin1String(StateOptions[o].Column)).AsInt() == 1
                                    ? Qt::Checked
                                    : Qt::Unchecked);
            states->setItem(row, o + 1, cell);
        }
    }
    options.Close();
}

// Runs for each changed cell and writes that one option. Column 0 is the table's name and has no
// option; column 3, for example, maps to entry 2, AUTO_FWD_TO_ACT_BALANCE.
void TAdmFraDBSettings::WriteStateOption(QTableWidgetItem* item)
{
    if (!item || item->column() < 1)
        return;
    const QTableWidgetItem* name = m_ui->tvStates->item(item->row(), 0);
    // The column comes from the fixed list above, the values are parameters.
    const StateOption& option = StateOptions[item->column() - 1];
    try {
        if (!m_traStates->InTransaction())
            m_traStates->StartTransaction();
        TacSQL update;
        update.SetTransaction(m_traStates);
        // A column name cannot be bound as a parameter, so it is put into the text from the
        // constant list.
        update.SetSQL(QStringLiteral("UPDATE SYS$STATES_OPTIONS SET %1 = :VALUE WHERE ID = :ID")
                          .arg(QLatin1String(option.Column)));
        update.SetParam(QStringLiteral("VALUE"), item->checkState() == Qt::Checked ? 1 : 0);
        update.SetParam(QStringLiteral("ID"), name->data(OptionIDRole).toInt());
        update.ExecQuery();
        update.Close();
    } catch (const std::exception& error) {
        acShowDatabaseException(error, QString(), this);
        // Undoing the tick would itself raise itemChanged and start another write, so signals are
        // held back.
        const QSignalBlocker restoring(m_ui->tvStates);
        // The signal does not carry the former state, but with two states it is simply the
        // opposite of the present one.
        item->setCheckState(item->checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
    }
}

// Makes the collected ticks permanent and does nothing when no transaction is open. Errors are
// shown rather than passed on, which the destructor relies on.
void TAdmFraDBSettings::CommitStates()
{
    try {
        if (m_traStates->InTransaction())
            m_traStates->Commit();
    } catch (const std::exception& error) {
        acShowDatabaseException(error, QString(), this);
    }
}
