// The list window's record actions: new, open, edit, moving in the list, the pick list, and the keys
// of the selected records.
#include "rps_GridForm.h"
#include "rps_GridFormSupport.h"

#include "repository/controls/rps_ImageList.h"
#include "repository/controls/rps_Properties.h"
#include "repository/forms/rps_ClassCreator.h"

#include "appframe/centre/ac_AppCentre.h"
#include "appframe/db/ac_DBComponents.h"
#include "appframe/db/ac_DBUtils.h"
#include "appframe/ui/ac_ModalResult.h"
#include "appframe/ui/ac_WaitCursor.h"

#include "data/DataSet.h"
#include "ui/Grid.h"
#include "ui/GridView.h"

#include <QAction>
#include <QItemSelectionModel>
#include <QScopeGuard>

#include <algorithm>
#include <set>

// Creates the list window's record actions, decides when they are enabled, opens record editors
// and returns picked values to a caller. NewGridAction makes each QAction, CreateRecordActions
// connects the triggers to methods such as EditRecord, and the On...Update rules feed
// UpdateRecordActions. Opening an editor follows one order: name the class at the ClassCreator,
// fill its parameters, create the window. m_opening and m_editing keep OpenRecord and EditRecord
// from being re-entered, and the enabling rules read them too. The actions must exist before
// UpdateActions runs, because it uses their pointers directly.
QAction* NewGridAction(QWidget* form, const char* name, const QString& caption, const QString& hint,
                       const QString& category, int image, const QKeySequence& shortcut, bool checkable)
{
    auto* action = new QAction(caption, form);
    action->setObjectName(QLatin1String(name));
    // Without a hint the caption serves as the tooltip, less its mnemonic mark: "&Smazat" becomes
    // "Smazat". The copy is needed because remove() changes the string it is called on.
    action->setToolTip(hint.isEmpty() ? QString(caption).remove(u'&') : hint);
    action->setProperty("category", category);
    // A negative image number leaves the property unset, so the action carries no image index.
    if (image >= 0)
        action->setProperty("imageIndex", image);
    action->setShortcut(shortcut);
    // The shortcut works only while the focus is in the form or one of its children, so two open
    // lists can use the same keys. Qt ties this context to the widgets the action was added to,
    // hence addAction below.
    action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    action->setCheckable(checkable);
    AssignActionImage(action);
    form->addAction(action);
    return action;
}

void TrpsGridForm::CreateRecordActions()
{
    const QString editing = csCategoryEditing;
    actNewRecord = NewGridAction(this, "actNewRecord", QStringLiteral("&Nový..."),
                                 QStringLiteral("Nový záznam"), editing, 1, QKeySequence(Qt::Key_Insert));
    actOpenRecord =
        NewGridAction(this, "actOpenRecord", QStringLiteral("&Otevřít..."), QStringLiteral("Otevřít záznam"),
                      editing, 2, QKeySequence(Qt::CTRL | Qt::Key_O));
    // Return belongs to this action while it is enabled; UpdateRecordActions lends the key to
    // actOpenRecord when it is not.
    actEditRecord =
        NewGridAction(this, "actEditRecord", QStringLiteral("&Upravit..."), QStringLiteral("Upravit záznam"),
                      editing, 76, QKeySequence(Qt::Key_Return));
    actDeleteRecord =
        NewGridAction(this, "actDeleteRecord", QStringLiteral("&Smazat"), QStringLiteral("Smazat záznam"),
                      editing, 3, QKeySequence(Qt::CTRL | Qt::Key_Delete));
    actRefresh =
        NewGridAction(this, "actRefresh", QStringLiteral("Obnovit data"), QStringLiteral("Obnovit data"),
                      editing, 4, QKeySequence(Qt::CTRL | Qt::Key_R));
    actFirstRecord =
        NewGridAction(this, "actFirstRecord", QStringLiteral("&První záznam"), QStringLiteral("První záznam"),
                      editing, 14, QKeySequence(Qt::CTRL | Qt::Key_Home));
    actPreviousRecord =
        NewGridAction(this, "actPreviousRecord", QStringLiteral("&Předchozí záznam"),
                      QStringLiteral("Předchozí záznam"), editing, 15, QKeySequence(Qt::ALT | Qt::Key_Left));
    actNextRecord =
        NewGridAction(this, "actNextRecord", QStringLiteral("&Další záznam"), QStringLiteral("Další záznam"),
                      editing, 16, QKeySequence(Qt::ALT | Qt::Key_Right));
    actLastRecord =
        NewGridAction(this, "actLastRecord", QStringLiteral("&Poslední záznam"),
                      QStringLiteral("Poslední záznam"), editing, 17, QKeySequence(Qt::CTRL | Qt::Key_End));
    actSelectValues =
        NewGridAction(this, "actSelectValues", QStringLiteral("&Vyber"), QStringLiteral("Vyber hodnoty"),
                      csCategoryGrid, 24, QKeySequence(Qt::CTRL | Qt::Key_Return));
    // The lambdas drop the checked argument of triggered and call virtual methods, so a derived
    // window's override of NewRecord or RefreshData runs without connecting again.
    connect(actNewRecord, &QAction::triggered, this, [this] { NewRecord(); });
    connect(actOpenRecord, &QAction::triggered, this, [this] { OpenRecord(); });
    connect(actEditRecord, &QAction::triggered, this, [this] { EditRecord(); });
    connect(actDeleteRecord, &QAction::triggered, this, [this] { DeleteRecord(); });
    connect(actRefresh, &QAction::triggered, this, [this] { RefreshData(); });
    // The step codes of StepRecord: -2 is the first row, -1 the previous, 1 the next and 2 the
    // last.
    connect(actFirstRecord, &QAction::triggered, this, [this] { StepRecord(-2); });
    connect(actPreviousRecord, &QAction::triggered, this, [this] { StepRecord(-1); });
    connect(actNextRecord, &QAction::triggered, this, [this] { StepRecord(1); });
    connect(actLastRecord, &QAction::triggered, this, [this] { StepRecord(2); });
    connect(actSelectValues, &QAction::triggered, this, [this] { SelectValues(); });
}

// ---- enabling ----

bool TrpsGridForm::OnNewRecordUpdate()
{
    // A new record does not hang on the focused row: the keys may be on the window's bars too (its
    // book, its buttons), on their way to "Nový…".
    return (GetWorkWithGrid() || KeysInBars()) && DataOpen() && m_canCallEditForm && !m_browseMode &&
           (!m_gridProperties->AllowPeriods() || m_periodID >= 0) && RightOpen() && RightEdit();
}

// Needs neither the edit right nor a window out of browse mode, since the record opens for
// reading. It is refused while another open or edit call is still running.
bool TrpsGridForm::OnOpenRecordUpdate()
{
    return !m_opening && !m_editing && GetWorkWithGrid() && DataOpen() && m_grid->RecordCount() > 0 &&
           m_canCallEditForm && RightOpen();
}

// Asks for an editor class instead of m_canCallEditForm, and does not test m_browseMode:
// EditRecord handles that mode by opening the editor for browsing.
bool TrpsGridForm::OnEditRecordUpdate()
{
    return !m_editing && GetWorkWithGrid() && DataOpen() && m_grid->RecordCount() > 0 &&
           !GetEditClassName().isEmpty() && RightOpen() && RightEdit();
}

// Deleting hangs on a declared DeleteProcedure and its own right, not on the edit right or an
// editor class.
bool TrpsGridForm::OnDeleteRecordUpdate()
{
    return GetWorkWithGrid() && DataOpen() && m_grid->RecordCount() > 0 &&
           !m_gridProperties->DeleteProcedure.isEmpty() && !m_browseMode && RightDelete();
}

// The base takes the value first, because the rules evaluated by UpdateRecordActions ask
// RightEdit().
void TrpsGridForm::SetRightEdit(bool value)
{
    TrpsMenuForm::SetRightEdit(value);
    UpdateRecordActions();
}

void TrpsGridForm::UpdateRecordActions()
{
    // Once destruction has begun, a late timer tick or focus change must not reach the actions or
    // the grid.
    if (m_destroying)
        return;
    actNewRecord->setEnabled(OnNewRecordUpdate());
    actOpenRecord->setEnabled(OnOpenRecordUpdate());
    actEditRecord->setEnabled(OnEditRecordUpdate());
    actDeleteRecord->setEnabled(OnDeleteRecordUpdate());
    // Enter edits the focused record, or opens it read-only where it cannot be edited: without the
    // write right, or on a row the window keeps from editing (a unit of the system).
    QList<QKeySequence> shortcuts{QKeySequence(Qt::CTRL | Qt::Key_O)};
    // Return is added only while actEditRecord is disabled. Two enabled actions with the same key
    // in the same context would be ambiguous to Qt, and neither would be triggered.
    if (!actEditRecord->isEnabled())
        shortcuts << QKeySequence(Qt::Key_Return);
    if (actOpenRecord->shortcuts() != shortcuts)
        actOpenRecord->setShortcuts(shortcuts);
}

void TrpsGridForm::UpdateActions()
{
    if (m_destroying)
        return;
    UpdateRecordActions();
    actRefresh->setEnabled(GetWorkWithGrid() && DataOpen());
    const QAbstractItemModel* rows = GridTV()->model();
    // This is the row in the view's model, as sorted and shown, not the data set's row. It is -1
    // without a current row; then all four moves are enabled as long as there are rows.
    const int current = GridTV()->currentIndex().row();
    const int count = rows ? rows->rowCount() : 0;
    actFirstRecord->setEnabled(count > 0 && current != 0);
    actPreviousRecord->setEnabled(count > 0 && current != 0);
    // With 5 rows the last index is 4, so at row 4 the next and last moves are off while the first
    // and previous stay on.
    actNextRecord->setEnabled(count > 0 && current != count - 1);
    actLastRecord->setEnabled(count > 0 && current != count - 1);
    actSelectValues->setEnabled(m_gridMode == gmList && DataOpen());
    actSelectValues->setVisible(m_gridMode == gmList);
    UpdateStateActions();
    UpdateViewActions();
}

// Moves through the rows in the order the view shows them; an empty list or a missing model leaves
// everything as it was.
void TrpsGridForm::StepRecord(int step)
{
    QAbstractItemModel* rows = GridTV()->model();
    if (!rows || rows->rowCount() == 0)
        return;
    const int current = GridTV()->currentIndex().row();
    int target = 0;
    switch (step) {
    case -2:
        target = 0;
        break;
    case 2:
        target = rows->rowCount() - 1;
        break;
    default:
        // Clamping stops a single step at the ends: from row 0, step -1 stays at 0. Without a
        // current row (-1), either single step lands on row 0. The early return above guarantees
        // that the upper bound is not below zero.
        target = std::clamp(current + step, 0, rows->rowCount() - 1);
    }
    // The row reached is the one marked, whatever keys are held while the action runs.
    GridTV()->selectionModel()->setCurrentIndex(rows->index(target, 0), QItemSelectionModel::ClearAndSelect |
                                                                            QItemSelectionModel::Rows);
}

// ---- editors ----

void TrpsGridForm::EditorParameters(TVarList& internal, TEditMode mode)
{
    internal.PutValue(QLatin1String(csEditMode), static_cast<int>(mode));
    // metaObject() is virtual, so the editor gets the class name of the actual module window, not
    // of this base.
    internal.PutValue(QLatin1String(csCallClassName), QString::fromLatin1(metaObject()->className()));
    if (m_gridProperties->AllowPeriods())
        internal.PutValue(QLatin1String(csPeriodID), m_periodID);
}

// Tells the editor which records to work on, in one of two shapes: a single ID for fewer than two
// selected rows, or an array of key texts for more. With records 7 and 9 selected the array is
// "7", "9".
void TrpsGridForm::SetEditedRecords(TVarList& internal)
{
    if (m_grid->SelectedCount() < 2) {
        const kis::data::DataSet* dataSet = GetCurrentDataSet();
        // A data set without an "ID" field passes no record at all, so the parameter is then
        // absent rather than -1.
        if (dataSet && dataSet->FindField(QStringLiteral("ID")))
            internal.PutValue(QLatin1String(csEditedRecords), GetCurrentRecordID());
        return;
    }
    QStringList keys;
    FillSelectedRecords(keys);
    std::vector<kis::Variant> texts;
    for (const QString& key : keys)
        texts.emplace_back(key);
    internal.PutValue(QLatin1String(csEditedRecords), kis::Variant(std::move(texts)));
}

void TrpsGridForm::NewRecord()
{
    const TacHourGlassCursor cursor;
    TrpsClassCreator& creator = ClassCreator();
    // Without a usable editor class nothing opens, and no parameters are filled in.
    if (!creator.SetClassName(GetEditClassName(), false))
        return;
    creator.SetCallForm(this);
    EditorParameters(creator.InternalParameters(), emNew);
    // The window's hook fills the ordinary parameters, apart from the internal ones set above, and
    // must run before the editor is created.
    if (m_gridProperties->OnGetInsertParameters)
        m_gridProperties->OnGetInsertParameters(creator.Parameters());
    creator.CreateClassAndShowModal();
}

// Opens the records read-only through CreateClass, not the modal call, and does not register this
// list as the calling form as NewRecord and EditRecord do.
void TrpsGridForm::OpenRecord()
{
    if (m_opening)
        return;
    m_opening = true;
    // The guard clears the flag on every way out, including the early return below and an
    // exception; a flag left set would keep opening disabled.
    const auto release = qScopeGuard([this] { m_opening = false; });
    const TacHourGlassCursor cursor;
    TrpsClassCreator& creator = ClassCreator();
    if (!creator.SetClassName(GetEditClassName(), false))
        return;
    EditorParameters(creator.InternalParameters(), emBrowse);
    SetEditedRecords(creator.InternalParameters());
    if (m_gridProperties->OnGetOpenParameters)
        m_gridProperties->OnGetOpenParameters(creator.Parameters());
    creator.CreateClass();
}

// Runs the editor modally. The right to open is required in any case; the edit right then decides
// between editing and read-only, except in browse mode, which goes on to the modal editor with
// emBrowse.
void TrpsGridForm::EditRecord()
{
    if (m_editing)
        return;
    // Without the write right a record opens read-only, whichever way the user asked.
    if (!RightOpen())
        return;
    if (!RightEdit() && !m_browseMode) {
        OpenRecord();
        return;
    }
    // Stays set for as long as the modal editor runs, so the periodic update keeps both Open and
    // Edit disabled meanwhile.
    m_editing = true;
    const auto release = qScopeGuard([this] { m_editing = false; });
    const TacHourGlassCursor cursor;
    TrpsClassCreator& creator = ClassCreator();
    if (!creator.SetClassName(GetEditClassName(), false))
        return;
    creator.SetCallForm(this);
    EditorParameters(creator.InternalParameters(), m_browseMode ? emBrowse : emOpen);
    SetEditedRecords(creator.InternalParameters());
    if (m_gridProperties->OnGetOpenParameters)
        m_gridProperties->OnGetOpenParameters(creator.Parameters());
    creator.CreateClassAndShowModal();
}

void TrpsGridForm::GridDoubleClick(int sourceRow)
{
    // A negative row means that no record was hit.
    if (sourceRow < 0 || !DataOpen())
        return;
    // In a pick list a double click chooses the record and never opens an editor.
    if (m_gridMode == gmList) {
        SelectValues();
        return;
    }
    // What the actions allow on the row the click focused: a row the window keeps from editing
    // opens read-only.
    UpdateRecordActions();
    if (actEditRecord->isEnabled())
        EditRecord();
    else if (actOpenRecord->isEnabled())
        OpenRecord();
}

// ---- selection ----

void TrpsGridForm::FillSelectedRecords(QStringList& list) const
{
    list.clear();
    // Keeps each key once while the list keeps the order of the selected rows: keys 5, 7, 5 give
    // "5", "7". Rows with an empty key are skipped.
    std::set<QString> seen;
    for (const int row : m_grid->SelectedSourceRows()) {
        const QString key = KeyText(KeyOfRow(row));
        if (key.isEmpty() || !seen.insert(key).second)
            continue;
        list << key;
    }
}

// The keys as one text: "5" and "7" give "5,7", and no keys give an empty string.
QString TrpsGridForm::GetSelectedRecords() const
{
    QStringList list;
    FillSelectedRecords(list);
    return list.join(u',');
}

// ---- pick list ----

void TrpsGridForm::PickListSearch()
{
    // Focuses the record the caller asked for. Both the field name and the value must be given and
    // the field must exist in the data set; otherwise the focus stays where it is.
    const TVariable* name = InternalParameters().FindVariable(QLatin1String(csSearchedFieldName));
    const TVariable* value = InternalParameters().FindVariable(QLatin1String(csSearchedFieldValue));
    kis::data::DataSet* dataSet = GetCurrentDataSet();
    if (!name || !value || name->Value().IsEmptyOrNull() || value->Value().IsEmptyOrNull() || !dataSet ||
        !dataSet->FindField(name->Value().AsString()))
        return;
    // The search is only a convenience for the user, so an exception from it does not stop the
    // window; the list just keeps its focus.
    try {
        if (dataSet->Locate(name->Value().AsString(), value->Value(),
                            kis::data::LocateOption::CaseInsensitive)) {
            m_searchedRowLocated = true;
            // RecNo counts from 1 and the grid's source rows from 0, so record 12 is row 11.
            m_grid->SetFocusedSourceRow(dataSet->RecNo() - 1);
        }
    } catch (const std::exception&) {
    }
}

// Answers the caller of a pick list: csReturnValues names the wanted fields, and each value is put
// into Parameters() under its field's name. A missing variable is reported and the window gets no
// result; an empty one still ends with mrOk, just without values.
void TrpsGridForm::SelectValues()
{
    const TVariable* returnValues = InternalParameters().FindVariable(QLatin1String(csReturnValues));
    if (!returnValues) {
        ExpectedParamNotExist(QLatin1String(csReturnValues));
        return;
    }
    const kis::Variant wanted = returnValues->Value();
    if (!wanted.IsEmptyOrNull()) {
        QStringList fields;
        // The caller may name several fields in an array or a single one as plain text; both
        // become a list of names.
        if (wanted.IsArray()) {
            for (const kis::Variant& field : wanted.AsArray())
                fields << field.AsString();
        } else {
            fields << wanted.AsString();
        }
        kis::data::DataSet* dataSet = GetCurrentDataSet();
        const bool open = dataSet && dataSet->Active();
        QStringList keys;
        if (m_multipleReturnValues)
            FillSelectedRecords(keys);
        for (const QString& name : fields) {
            const kis::data::Field* field = open ? dataSet->FindField(name) : nullptr;
            // A single pick takes the value from the focused row, whatever is selected. A closed
            // data set, an unknown field or no focused row gives Null, so the name is still
            // present for the caller.
            if (!m_multipleReturnValues) {
                const int row = FocusedRow();
                Parameters().PutValue(name, field && row >= 0 ? dataSet->ValueAt(row, field->FieldNo())
                                                              : kis::Variant::Null());
                continue;
            }
            // With nothing selected the caller gets a plain Null, not an empty array.
            if (!open || keys.isEmpty()) {
                Parameters().PutValue(name, kis::Variant::Null());
                continue;
            }
            std::vector<kis::Variant> values;
            const kis::data::Field* id = dataSet->FindField(QStringLiteral("ID"));
            // Adds one entry per key, Null where no row or field is found, so the arrays of
            // different fields line up: for keys "5" and "7", entry 1 of every array belongs to
            // record 7.
            for (const QString& key : keys) {
                kis::Variant value = kis::Variant::Null();
                if (id && field) {
                    for (int row = 0; row < dataSet->RecordCount(); ++row) {
                        // Keys are texts, so the ID is compared as text too; the first matching
                        // row ends the search.
                        if (dataSet->ValueAt(row, id->FieldNo())
                                .AsString()
                                .compare(key, Qt::CaseInsensitive) == 0) {
                            value = dataSet->ValueAt(row, field->FieldNo());
                            break;
                        }
                    }
                }
                values.push_back(value);
            }
            Parameters().PutValue(name, kis::Variant(std::move(values)));
        }
    }
    // Set last, so that the values are complete when the window reports its result.
    SetModalResult(mrOk);
}
