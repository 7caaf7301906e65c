/*
 * Edits one activity of the time clock: its description, unit and unit item, typed in or taken
 * from a favourite. Before the dialog appears, exec runs Load, which fills the combos and, unless
 * EditMode is 0 for a new record, reads the row named in recSettings; EditMode 2 only displays it.
 * Save writes through an insert or update procedure, and done asks about unsaved changes and ends
 * the transaction. The unit and item to be saved live in m_unit and m_item, apart from the combos,
 * while m_loading silences the change handlers as code fills the controls.
 */
#include "vpr_edit_Stopky.h"

#include "ui_vpr_edit_Stopky.h"

#include "u_AppCore.h"

#include "appframe/db/ac_DBComponents.h"
#include "appframe/ui/ac_Dialogs.h"
#include "appframe/ui/ac_ModalResult.h"

#include "fb/Statement.h"

#include <QAction>
#include <QDate>
#include <QKeyEvent>
#include <QScopeGuard>
#include <QSettings>
#include <QToolBar>

#include <utility>

namespace {

const QString LoadingFailed = QStringLiteral("Nepodařilo se načíst data!");
const QString PositionKey = QStringLiteral("VprEditStopky");

// Null becomes an invalid QVariant, which is also what the blank first entry of the unit and item
// combos holds as data.
QVariant ToQt(const kis::Variant& value)
{
    return value.IsNull() ? QVariant() : QVariant(value.AsInt());
}

kis::Variant FromQt(const QVariant& value)
{
    return value.isValid() && !value.isNull() ? kis::Variant(value.toInt()) : kis::Variant::Null();
}

// The queries select every column, so positions are found by alias, ignoring case; -1 means there
// is no such column.
int Column(const kis::fb::Statement& statement, const char* name)
{
    for (int c = 0; c < statement.ColumnCount(); ++c)
        if (statement.Column(c).Alias.compare(QLatin1String(name), Qt::CaseInsensitive) == 0)
            return c;
    return -1;
}

} // namespace

TVprEditStopky::TVprEditStopky(QWidget* parent)
    : QDialog(parent), m_ui(std::make_unique<Ui::TVprEditStopky>()),
      m_traMain(std::make_unique<TacTransaction>())
{
    m_ui->setupUi(this);
    setWindowFlag(Qt::MSWindowsFixedSizeDialogHint);
    m_traMain->setObjectName(QStringLiteral("traMain"));
    m_traMain->SetParams({QStringLiteral("read"), QStringLiteral("write"), QStringLiteral("nowait"),
                          QStringLiteral("read_committed")});
    actNewRecord = new QAction(QStringLiteral("&Nový"), this);
    actNewRecord->setObjectName(QStringLiteral("actNewRecord"));
    actNewRecord->setShortcut(QKeySequence(Qt::Key_Insert));
    actSaveRecord = new QAction(QStringLiteral("&Uložit"), this);
    actSaveRecord->setObjectName(QStringLiteral("actSaveRecord"));
    actSaveRecord->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    actDeleteRecord = new QAction(QStringLiteral("&Smazat"), this);
    actDeleteRecord->setObjectName(QStringLiteral("actDeleteRecord"));
    actRefresh = new QAction(QStringLiteral("&Obnovit"), this);
    actRefresh->setObjectName(QStringLiteral("actRefresh"));
    m_ui->tbEditace->addActions({actNewRecord, actSaveRecord, actDeleteRecord, actRefresh});
    m_ui->tbEditace->setToolButtonStyle(Qt::ToolButtonTextOnly);
    m_ui->tbEditace->setFocusPolicy(Qt::NoFocus);
    for (QAction* action : {actNewRecord, actSaveRecord})
        action->setShortcutContext(Qt::WindowShortcut);
    connect(actNewRecord, &QAction::triggered, this, &TVprEditStopky::NewRecord);
    connect(actSaveRecord, &QAction::triggered, this, &TVprEditStopky::Save);
    // This signal comes only from a choice by the user, so resetting the combo in code applies no
    // favourite. The currentIndexChanged signals below also fire for changes made in code, which
    // is why their handlers test m_loading.
    connect(m_ui->cmbOblibene, &QComboBox::activated, this, &TVprEditStopky::FavouriteChosen);
    connect(m_ui->cmbUtvary, &QComboBox::currentIndexChanged, this, &TVprEditStopky::UnitChosen);
    connect(m_ui->cmbPolozky, &QComboBox::currentIndexChanged, this, [this] {
        if (m_loading)
            return;
        m_item = ComboValue(m_ui->cmbPolozky);
        SetModified();
    });
    connect(m_ui->edPopis, &QLineEdit::textEdited, this, [this] {
        if (!m_loading)
            SetModified();
    });
}

TVprEditStopky::~TVprEditStopky() = default;

kis::Variant TVprEditStopky::ComboValue(const QComboBox* combo)
{
    // No selection and the blank entry both read as null.
    return combo->currentIndex() < 0 ? kis::Variant::Null() : FromQt(combo->currentData());
}

void TVprEditStopky::SelectValue(QComboBox* combo, const kis::Variant& value)
{
    // A value missing from the list gives -1, which is raised to 0, the blank entry. The combo
    // then looks empty although m_unit or m_item may still hold the value.
    combo->setCurrentIndex(std::max(0, combo->findData(ToQt(value))));
}

int TVprEditStopky::exec()
{
    ReadPosition();
    actDeleteRecord->setVisible(false);
    actRefresh->setVisible(false);
    actDeleteRecord->setEnabled(false);
    actRefresh->setEnabled(false);
    const bool readOnly = recSettings.EditMode == 2;
    for (QWidget* control : std::initializer_list<QWidget*>{
             m_ui->cmbOblibene, m_ui->lblOblibene, m_ui->Bevel1, m_ui->edPopis, m_ui->lblPopis,
             m_ui->cmbUtvary, m_ui->lblUtvary, m_ui->cmbPolozky, m_ui->lblPolozky})
        control->setEnabled(!readOnly);
    // Loading before the dialog is shown means that a failure ends here with a message and a
    // rollback, without the dialog appearing.
    try {
        Load();
    } catch (const std::exception& error) {
        AppCore->ShowError(error, LoadingFailed);
        if (m_traMain->InTransaction())
            m_traMain->Rollback();
        return QDialog::Rejected;
    }
    const bool units = AppCore->UnitLevels != 0;
    const bool items = units && AppCore->UnitLevels != 1;
    m_ui->lblUtvary->setVisible(units);
    m_ui->cmbUtvary->setVisible(units);
    m_ui->lblPolozky->setVisible(items);
    m_ui->cmbPolozky->setVisible(items);
    adjustSize();
    return QDialog::exec();
}

void TVprEditStopky::Load()
{
    m_loading = true;
    // Clears the flag on every way out, including the early return for a new record and the
    // exception for a missing row.
    const auto loaded = qScopeGuard([this] { m_loading = false; });
    // The constructor gives the transaction no database, so this has to come before
    // StartTransaction.
    m_traMain->SetDefaultDatabase(&AppCore->Database());
    if (!m_traMain->InTransaction())
        m_traMain->StartTransaction();
    m_ui->cmbOblibene->clear();
    // The blank entry carries no data, so choosing it changes nothing in FavouriteChosen.
    m_ui->cmbOblibene->addItem(QString());
    {
        kis::fb::Statement favourites(
            AppCore->Database(), *m_traMain,
            QStringLiteral("SELECT * FROM P_VPR_STOPKY_OBLIBENE_R(NULL, :ID_PRACOVNIKA, NULL) "
                           "ORDER BY POPIS"));
        favourites.SetParam(QStringLiteral("ID_PRACOVNIKA"), AppCore->Worker);
        favourites.Execute();
        const int unit = Column(favourites, "ID_UTVARU");
        const int item = Column(favourites, "ID_POLOZKY_UTVARU");
        const int popis = Column(favourites, "POPIS");
        // The entry's data is a list of unit, item and description, in the order FavouriteChosen
        // reads it.
        while (favourites.Fetch())
            m_ui->cmbOblibene->addItem(favourites.Value(popis).AsString(),
                                       QVariantList{ToQt(favourites.Value(unit)),
                                                    ToQt(favourites.Value(item)),
                                                    favourites.Value(popis).AsString()});
    }
    m_ui->cmbUtvary->clear();
    m_ui->cmbUtvary->addItem(QString());
    for (const TUnitRow& unit : AppCore->Units())
        m_ui->cmbUtvary->addItem(QStringLiteral("%1 - %2").arg(unit.KOD, unit.NAZEV), unit.ID);
    m_itemsUnit = kis::Variant();
    m_open = true;
    m_modified = false;
    if (recSettings.EditMode == 0) {
        m_inserting = true;
        // With these three null, Save writes today's date and status 0; the id is drawn from the
        // generator because m_inserting is set.
        m_id = kis::Variant::Null();
        m_date = kis::Variant::Null();
        m_status = kis::Variant::Null();
        m_ui->edPopis->clear();
        ShowUnitAndItem(kis::Variant::Null(), kis::Variant::Null());
        m_ui->cmbOblibene->setCurrentIndex(0);
        UpdateActions();
        return;
    }
    m_inserting = false;
    kis::fb::Statement row(AppCore->Database(), *m_traMain,
                           QStringLiteral("SELECT * FROM P_VPR_STOPKY_R(:AID, NULL, :AID_PRACOVNIKA)"));
    row.SetParam(QStringLiteral("AID"), recSettings.ID);
    row.SetParam(QStringLiteral("AID_PRACOVNIKA"), AppCore->Worker);
    row.Execute();
    // The row may have been deleted in the meantime; exec catches this exception and shows it.
    if (!row.Fetch())
        throw EacException(QStringLiteral("Činnost již neexistuje."));
    m_id = row.Value(Column(row, "ID"));
    m_date = row.Value(Column(row, "DATUM_CINNOSTI"));
    m_status = row.Value(Column(row, "STATUS"));
    m_ui->edPopis->setText(row.Value(Column(row, "POPIS")).AsString());
    ShowUnitAndItem(row.Value(Column(row, "ID_UTVARU")), row.Value(Column(row, "ID_POLOZKY_UTVARU")));
    // A favourite is a template to copy from and not part of the record, so an existing record
    // also opens with none chosen.
    m_ui->cmbOblibene->setCurrentIndex(0);
    UpdateActions();
}

void TVprEditStopky::FillItems(const kis::Variant& unit)
{
    // The previous value is restored at the end instead of false, so that a call from within Load
    // does not end the silence early.
    const bool loading = std::exchange(m_loading, true);
    m_ui->cmbPolozky->clear();
    m_ui->cmbPolozky->addItem(QString());
    if (!unit.IsNull())
        for (const TUnitRow& item : AppCore->UnitItems())
            if (item.ID_GLO_UTVARY == unit.AsInt())
                m_ui->cmbPolozky->addItem(QStringLiteral("%1 - %2").arg(item.KOD, item.NAZEV), item.ID);
    // Remembered so that UnitChosen rebuilds the list only when the unit has really changed.
    m_itemsUnit = unit;
    m_loading = loading;
}

void TVprEditStopky::ShowUnitAndItem(const kis::Variant& unit, const kis::Variant& item)
{
    const bool loading = std::exchange(m_loading, true);
    // The members take the values as given, even if the combos have no entry for them.
    m_unit = unit;
    m_item = item;
    SelectValue(m_ui->cmbUtvary, unit);
    // The item list has to be rebuilt for the unit before the item can be selected in it.
    FillItems(unit);
    SelectValue(m_ui->cmbPolozky, item);
    m_loading = loading;
}

void TVprEditStopky::UnitChosen()
{
    if (!m_open || m_loading)
        return;
    // Suppose unit 5 with its item 12 is changed to unit 7: the list is refilled, 12 is not found
    // in it, m_item becomes null and the blank entry is shown.
    m_unit = ComboValue(m_ui->cmbUtvary);
    // The list is refilled when just one of the two units is null or when their numbers differ.
    // The numbers are compared only if neither is null.
    if (m_itemsUnit.IsNull() != m_unit.IsNull() ||
        (!m_unit.IsNull() && m_unit.AsInt() != m_itemsUnit.AsInt()))
        FillItems(m_unit);
    // An item the new unit does not own is cleared.
    if (m_ui->cmbPolozky->findData(ToQt(m_item)) <= 0)
        m_item = kis::Variant::Null();
    SelectValue(m_ui->cmbPolozky, m_item);
    SetModified();
}

void TVprEditStopky::FavouriteChosen(int index)
{
    // The blank entry yields an empty list and is ignored.
    const QVariantList favourite = m_ui->cmbOblibene->itemData(index).toList();
    if (favourite.size() != 3)
        return;
    ShowUnitAndItem(FromQt(favourite[0]), FromQt(favourite[1]));
    const bool loading = std::exchange(m_loading, true);
    m_ui->edPopis->setText(favourite[2].toString());
    m_loading = loading;
    // The fields were filled without marking a change, so it is recorded here once for the whole
    // favourite.
    SetModified();
}

void TVprEditStopky::SetModified()
{
    m_modified = true;
    UpdateActions();
}

void TVprEditStopky::UpdateActions()
{
    const bool editable = m_open && recSettings.EditMode != 2;
    // A new record can be started only when nothing is pending, so it discards no input. An insert
    // can be saved even before a change; the check for an empty description is left to Save.
    actNewRecord->setEnabled(editable && !m_inserting && !m_modified);
    actSaveRecord->setEnabled(editable && (m_modified || m_inserting));
}

void TVprEditStopky::NewRecord()
{
    // The same condition has to hold when this is called directly and not through the action.
    if (!actNewRecord->isEnabled())
        return;
    m_inserting = true;
    m_modified = false;
    m_id = kis::Variant::Null();
    m_date = kis::Variant::Null();
    m_status = kis::Variant::Null();
    // Keeps the handlers from marking the emptied record as modified.
    m_loading = true;
    m_ui->edPopis->clear();
    ShowUnitAndItem(kis::Variant::Null(), kis::Variant::Null());
    m_ui->cmbOblibene->setCurrentIndex(0);
    m_loading = false;
    UpdateActions();
    (recSettings.EditMode == 1 ? static_cast<QWidget*>(m_ui->edPopis) : m_ui->cmbOblibene)->setFocus();
}

bool TVprEditStopky::Save()
{
    // Having nothing to write counts as success.
    if (!m_open || recSettings.EditMode == 2 || !(m_inserting || m_modified))
        return true;
    if (m_ui->edPopis->text().trimmed().isEmpty()) {
        acMessageDlg(QStringLiteral("Není vyplněno pole Popis!"), mtWarning, {mbOK}, 0);
        m_ui->edPopis->setFocus();
        return false;
    }
    if (!AppCore->CheckTransaction(m_traMain.get()))
        return false;
    try {
        // A successful save commits and so ends the transaction; the next save in the same dialog
        // needs a new one.
        if (!m_traMain->InTransaction())
            m_traMain->StartTransaction();
        // m_id takes the new number only after the commit. If the insert fails, the record remains
        // a new one and the next attempt draws another number.
        kis::Variant id = m_id;
        if (m_inserting) {
            kis::fb::Statement next(
                AppCore->Database(), *m_traMain,
                QStringLiteral("EXECUTE PROCEDURE P_SYS$GENERATOR_NEXT(:AGENERATOR_NAME)"));
            next.SetParam(QStringLiteral("AGENERATOR_NAME"), QStringLiteral("G_VPR_STOPKY"));
            next.Execute();
            id = kis::Variant(next.Value(0).AsInt());
        }
        // The activity's own procedures write it: they check the worker and the unit rights.
        kis::fb::Statement write(
            AppCore->Database(), *m_traMain,
            QStringLiteral(
                "EXECUTE PROCEDURE %1(:AID, :ADATUM_CINNOSTI, :AID_UTVARU, :AID_POLOZKY_UTVARU, :APOPIS, "
                ":AID_PRACOVNIKA, :ASTATUS)")
                .arg(m_inserting ? QStringLiteral("P_VPR_STOPKY_I") : QStringLiteral("P_VPR_STOPKY_U")));
        write.SetParam(QStringLiteral("AID"), id);
        write.SetParam(QStringLiteral("ADATUM_CINNOSTI"),
                       m_date.IsNull() ? kis::Variant(QDate::currentDate()) : m_date);
        // A unit or item the unit levels hide stays as the row or the favourite holds it.
        write.SetParam(QStringLiteral("AID_UTVARU"), m_unit);
        write.SetParam(QStringLiteral("AID_POLOZKY_UTVARU"), m_item);
        // Written as typed; trimming serves only the check for an empty description.
        write.SetParam(QStringLiteral("APOPIS"), m_ui->edPopis->text());
        write.SetParam(QStringLiteral("AID_PRACOVNIKA"), AppCore->Worker);
        write.SetParam(QStringLiteral("ASTATUS"), m_status.IsNull() ? kis::Variant(0) : m_status);
        write.Execute();
        m_traMain->Commit();
        // The state changes only once the commit has succeeded. After a failure the flags still
        // stand, so the user can correct the input and save again.
        m_id = id;
        m_inserting = false;
        m_modified = false;
        UpdateActions();
        return true;
    } catch (const std::exception& error) {
        if (m_traMain->InTransaction())
            m_traMain->Rollback();
        AppCore->ShowError(error, AppCore->GetMessage(QStringLiteral("messages.errors.cannot_post_record")));
        return false;
    }
}

void TVprEditStopky::done(int result)
{
    // Answering yes and failing to save keeps the dialog open; answering no drops the changes. A
    // new record in which nothing was changed closes without a question.
    if (m_open && actSaveRecord->isEnabled() && m_modified) {
        if (acMessageDlg(AppCore->GetMessage(QStringLiteral("messages.confirmations.post_record")),
                         mtConfirmation, {mbYes, mbNo}, 0) == mrYes &&
            !Save())
            return;
    }
    // From here until the next Load, UnitChosen and Save do nothing.
    m_open = false;
    m_modified = false;
    m_inserting = false;
    // Load starts a transaction that only Save commits, so it is still open when the dialog closes
    // without saving.
    if (m_traMain->InTransaction()) {
        try {
            m_traMain->Rollback();
        } catch (const std::exception&) {
            // Nothing of the editor's is left unsaved in it.
        }
    }
    WritePosition();
    QDialog::done(result);
}

void TVprEditStopky::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    activateWindow();
    // When only viewing, the input controls are disabled, so the dialog itself takes the focus.
    // Editing starts in the description and a new record in the favourites.
    if (recSettings.EditMode == 2)
        setFocus();
    else
        (recSettings.EditMode == 1 ? static_cast<QWidget*>(m_ui->edPopis) : m_ui->cmbOblibene)->setFocus();
}

void TVprEditStopky::keyPressEvent(QKeyEvent* event)
{
    // Enter moves on to the next control, unless a combo's list is open.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
        (event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier)) == 0) {
        // Returning here keeps Enter from QDialog, which would press a default button. The
        // keypad's Enter counts as well, since the keypad modifier is not among those tested; with
        // Shift, Ctrl or Alt the key is passed on.
        focusNextChild();
        return;
    }
    QDialog::keyPressEvent(event);
}

void TVprEditStopky::ReadPosition()
{
    const std::unique_ptr<QSettings> stored = TAppCore::UserSettings();
    // Tested before beginGroup, because childGroups lists the groups below the current one.
    // Without a stored position the dialog stays where it is placed by default.
    if (!stored->childGroups().contains(PositionKey))
        return;
    stored->beginGroup(PositionKey);
    // A missing coordinate keeps its current value.
    move(stored->value(QStringLiteral("Left"), x()).toInt(),
         stored->value(QStringLiteral("Top"), y()).toInt());
    stored->endGroup();
}

void TVprEditStopky::WritePosition() const
{
    const std::unique_ptr<QSettings> stored = TAppCore::UserSettings();
    stored->beginGroup(PositionKey);
    stored->setValue(QStringLiteral("Top"), y());
    stored->setValue(QStringLiteral("Left"), x());
    stored->endGroup();
}
