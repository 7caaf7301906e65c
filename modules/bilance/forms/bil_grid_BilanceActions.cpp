// The balance window's actions beyond its data: opening the records behind a row in their
// agendas' windows, and the saved filters.
#include "bil_grid_Bilance.h"

#include "bil_u_filterpanel.h"

#include "repository/forms/rps_ClassCreator.h"

#include "appframe/db/ac_Query.h"
#include "appframe/models/ac_UserSettings.h"
#include "appframe/runtime/ac_Utils.h"
#include "appframe/ui/ac_Dialogs.h"
#include "appframe/ui/ac_WaitCursor.h"

#include "data/Field.h"
#include "fb/Statement.h"

#include "ui/Values.h"

#include <QComboBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QSet>

// ---- opening the records behind a row ----

bool TBilGridBilance::CanOpen(const QString TBilOptionsItem::*className) const
{
    // The member pointer picks which window class is asked about, so one test serves the agenda's
    // different windows. CurrentIDAgendy gives -1 on a closed or empty query, and with no options
    // found for the agenda the answer is false.
    const TBilOptionsItem* options = OptionsItemByIDAgendy(CurrentIDAgendy());
    return options && !(options->*className).isEmpty();
}

// Callers must go through here for each window they open: the window's own parameters are assigned
// first, and only afterwards may a caller put its extra internal values, which an assignment made
// later could overwrite. The creator is still owned by ClassCreator(), so the returned pointer
// must not be deleted.
TrpsClassCreator* TBilGridBilance::PrepareCreator(const QString& className)
{
    TrpsClassCreator& creator = ClassCreator();
    if (!creator.SetClassName(className, false))
        return nullptr;
    creator.Parameters().Assign(&Parameters());
    creator.InternalParameters().Assign(&InternalParameters());
    creator.SetCallForm(this);
    return &creator;
}

// A class that PrepareCreator cannot set opens nothing and raises no message here.
void TBilGridBilance::CreateWindow(const QString& className, const QString& editedRecords)
{
    if (TrpsClassCreator* creator = PrepareCreator(className)) {
        creator->InternalParameters().PutValue(QLatin1String(csEditedRecords), editedRecords);
        creator->CreateClass();
    }
}

// Works in two steps on the balance query's own database and transaction: the agenda's procedure
// is looked up in the catalogue, then run with the row's reference. It returns pairs of window
// class and record ID, and one editing window is created per complete pair.
void TBilGridBilance::OpenEditData()
{
    const TacHourGlassCursor cursor;
    const TBilOptionsItem* options = OptionsItemByIDAgendy(CurrentIDAgendy());
    const int reference = CurrentIDReference();
    // CurrentIDReference gives -1 when there is no usable row, so the test for zero or less covers
    // that as well as a row without a reference.
    if (!options || options->EditProcedureName.isEmpty() || reference <= 0)
        return;
    try {
        // The agenda names its editors; the name is checked to be a procedure before it is used.
        TacQuery editors;
        editors.SetDatabase(Query()->Database());
        editors.SetTransaction(Query()->Transaction());
        // A procedure name cannot be bound as a parameter of the later SELECT, so it has to come
        // from the catalogue. TRIM drops the blanks that pad system names in Firebird, which would
        // otherwise end up inside the quoted identifier.
        editors.SetSQL(QStringLiteral("SELECT TRIM(RDB$PROCEDURE_NAME) AS NAME FROM RDB$PROCEDURES "
                                      "WHERE RDB$PROCEDURE_NAME = :NAME"));
        // Firebird stores unquoted names in upper case and compares them exactly, so the option's
        // name is raised before the lookup.
        editors.ParamByName(QStringLiteral("NAME")).SetValue(options->EditProcedureName.toUpper());
        editors.Open();
        if (editors.Eof())
            return;
        const QString procedure = editors.FieldByName(QStringLiteral("NAME")).AsString();
        editors.Close();
        // The quoted name is the one read back from the catalogue, not the text of the options;
        // only the reference travels as a parameter.
        editors.SetSQL(
            QStringLiteral("SELECT A_FORM_CLASS_NAME, AID FROM \"%1\"(:AID_REFERENCE)").arg(procedure));
        editors.ParamByName(QStringLiteral("AID_REFERENCE")).SetValue(reference);
        editors.Open();
        // The pairs are copied out and the query is closed before the first window is created, so
        // no cursor of this method stays open while the windows start up.
        std::vector<std::pair<QString, QString>> windows;
        for (editors.First(); !editors.Eof(); editors.Next())
            windows.emplace_back(editors.FieldByName(QStringLiteral("A_FORM_CLASS_NAME")).AsString(),
                                 editors.FieldByName(QStringLiteral("AID")).AsString());
        editors.Close();
        for (const auto& [className, id] : windows) {
            if (className.isEmpty() || id.isEmpty())
                continue;
            // Prepared anew for each pair, so the values put for one window are set again for the
            // next. A class that is not offered is passed over and the remaining pairs still open.
            TrpsClassCreator* creator = PrepareCreator(className);
            if (!creator)
                continue;
            TVarList& internal = creator->InternalParameters();
            internal.PutValue(QLatin1String(csCallClassName), QStringLiteral("TBilGridBilance"));
            internal.PutValue(QLatin1String(csEditMode), 1);
            internal.PutValue(QLatin1String(csEditedRecords), id);
            internal.PutValue(QLatin1String(csBookID), -1);
            creator->CreateClass();
        }
    } catch (const std::exception& error) {
        // The try also spans the creation of the windows: an exception from one of them ends the
        // loop, and the pairs after it are not opened.
        acExceptionDlg(&error, QStringLiteral("Nepodařilo se načíst seznam agend!"), this, false, false);
    }
}

// Returns the record IDs as comma-separated text, such as "12,15", or an empty string when the row
// has no positive reference or its agenda has no options. The flag matters only for rows of
// several records: true gives the IDs of the balance table itself, false those of the agenda's
// source records.
QString TBilGridBilance::RowRecordIDs(bool forModuleBalance)
{
    const int reference = CurrentIDReference();
    const TBilOptionsItem* options = OptionsItemByIDAgendy(CurrentIDAgendy());
    if (reference <= 0 || !options)
        return {};
    TacQuery ids;
    ids.SetDatabase(Query()->Database());
    ids.SetTransaction(Query()->Transaction());
    if (!IsMultiRecordRow()) {
        // A row of one record needs no table name from the options: the database procedure turns
        // the reference straight into the record's ID, and an empty or null result becomes an
        // empty string.
        kis::fb::Statement record(
            *Query()->Database(), *Query()->Transaction(),
            QStringLiteral("EXECUTE PROCEDURE P_SYS$REFERENCES_GET_ID_TABNAME(:AID_REFERENCE)"));
        record.SetParam(QStringLiteral("AID_REFERENCE"), reference);
        record.Execute();
        const kis::Variant id = record.Value(QStringLiteral("ID_RECORD"));
        return id.IsEmptyOrNull() ? QString() : id.AsString();
    }
    // A row of several records: the agenda's balance table names them; the table names come from
    // the options and are checked against the catalogue before they enter a statement.
    try {
        // Returns the name as the catalogue holds it, or an empty string when there is no such
        // relation. The text is put into quoted SQL below, where a parameter cannot stand.
        const auto checkedTable = [&](const QString& table) {
            TacQuery catalogue;
            catalogue.SetDatabase(Query()->Database());
            catalogue.SetTransaction(Query()->Transaction());
            catalogue.SetSQL(QStringLiteral("SELECT TRIM(RDB$RELATION_NAME) AS NAME FROM RDB$RELATIONS "
                                            "WHERE RDB$RELATION_NAME = :NAME"));
            catalogue.ParamByName(QStringLiteral("NAME")).SetValue(table.toUpper());
            catalogue.Open();
            return catalogue.Eof() ? QString() : catalogue.FieldByName(QStringLiteral("NAME")).AsString();
        };
        const QString balanceTable = checkedTable(options->BilTableName);
        if (balanceTable.isEmpty())
            return {};
        QStringList result;
        // Both columns are read by the same statement. ID is already the final answer for the
        // module's balance, while ID_REFERENCE_PRIM is only a reference that the loop further down
        // translates into a record ID.
        const QString column = forModuleBalance ? QStringLiteral("ID") : QStringLiteral("ID_REFERENCE_PRIM");
        ids.SetSQL(QStringLiteral("SELECT %1 AS V FROM \"%2\" WHERE ID_REFERENCE_BIL = :R")
                       .arg(column, balanceTable));
        ids.ParamByName(QStringLiteral("R")).SetValue(reference);
        ids.Open();
        for (ids.First(); !ids.Eof(); ids.Next())
            result << ids.FieldByName(QStringLiteral("V")).AsString();
        ids.Close();
        if (forModuleBalance)
            return result.join(u',');
        const QString table = checkedTable(options->TableName);
        QStringList records;
        for (const QString& primary : result) {
            // One lookup per reference, taking the first match; a reference without a record is
            // left out. If the balance table gives references 501 and 502 and only 501 has a
            // record, with ID 7, the result is "7".
            ids.SetSQL(QStringLiteral("SELECT ID FROM \"%1\" WHERE ID_REFERENCE = :R").arg(table));
            ids.ParamByName(QStringLiteral("R")).SetValue(primary.toInt());
            ids.Open();
            if (!ids.Eof())
                records << ids.FieldByName(QStringLiteral("ID")).AsString();
            ids.Close();
        }
        return records.join(u',');
    } catch (const std::exception& error) {
        acExceptionDlg(&error, QStringLiteral("Nepodařilo se zjistit odkaz na příslušná data!"), this, false,
                       false);
        return {};
    }
}

// The view window lists source records, hence false: references from the balance table are
// translated into the agenda table's IDs.
void TBilGridBilance::OpenViewData()
{
    const TacHourGlassCursor cursor;
    if (const TBilOptionsItem* options = OptionsItemByIDAgendy(CurrentIDAgendy());
        options && !options->ViewFormClass.isEmpty())
        CreateWindow(options->ViewFormClass, RowRecordIDs(false));
}

// The module's balance window works with the balance table's own rows, hence true: their IDs are
// passed on untranslated.
void TBilGridBilance::OpenBilModuleData()
{
    const TacHourGlassCursor cursor;
    if (const TBilOptionsItem* options = OptionsItemByIDAgendy(CurrentIDAgendy());
        options && !options->BilModulFormClass.isEmpty())
        CreateWindow(options->BilModulFormClass, RowRecordIDs(true));
}

// ---- saved filters ----

void TBilGridBilance::SetFilterName(const QString& name)
{
    // A name that has a saved section loads it into the panel, and a name without one leaves the
    // filters as they are. An empty name means no saved filter, so the filters are switched off,
    // but only when some are selected.
    m_filterName = name;
    if (!name.isEmpty())
        LoadFilter(name);
    else if (m_filterPanel->FiltersItemsSelectedCount() > 0)
        m_filterPanel->SetAllEnabled(false);
    UpdateStatus();
    UpdateActions();
}

void TBilGridBilance::LoadFilter(const QString& name)
{
    if (m_savedFilters.HasSection(name))
        SetFilter(m_savedFilters.SectionText(name));
}

// Only the enabled items are written under the name, including those whose value is empty. All the
// saved filters then go into the user settings as a single text blob; without active settings the
// change lives only in memory.
void TBilGridBilance::SaveFilter(const QString& name)
{
    const TacHourGlassCursor cursor;
    for (int type = 0; type < ciFiltreTypesCount; ++type)
        if (m_filterPanel->ItemEnabled(TFiltreType(type)))
            m_savedFilters.WriteValue(name, FilterItemName(TFiltreType(type)),
                                      m_filterPanel->FilterValues(TFiltreType(type)));
    if (TacUserSettings* settings = UserSettings(); settings && settings->Active()) {
        settings->WriteBlobValue(QStringLiteral("SavedFilters"), m_savedFilters.Text().toUtf8());
        settings->Save();
    }
}

void TBilGridBilance::ReloadFilters()
{
    // The text must be read before the list is cleared, since it is used to find the same filter
    // again in the refilled list.
    const QString current = m_filterCombo->currentText();
    // Clearing and refilling would otherwise emit index changes, as if the user had chosen another
    // filter. The block lasts to the end of the method, so restoring the selection is silent too.
    const QSignalBlocker blocker(m_filterCombo);
    QStringList names = m_savedFilters.Sections();
    kis::ui::SortCzech(names);
    m_filterCombo->clear();
    // The blank first item stands for working without a saved filter.
    m_filterCombo->addItem(QString());
    m_filterCombo->addItems(names);
    // When the filter is no longer in the list, findText gives -1 and the combo is left with
    // nothing selected.
    m_filterCombo->setCurrentIndex(m_filterCombo->findText(current));
}

void TBilGridBilance::NewFilter()
{
    QString name;
    // The loop ends only by cancelling, which saves nothing, or by a usable name. A blank name
    // asks again, and so does refusing to overwrite an existing filter, which gives the user a
    // chance to change the name.
    for (;;) {
        if (!acInputQuery(QStringLiteral("Název filtru"), QStringLiteral("Vyberte název pro uložený filtr:"),
                          name))
            return;
        if (name.trimmed().isEmpty())
            continue;
        if (!m_savedFilters.HasSection(name) ||
            acMessageDlg(QStringLiteral("Chcete uložit aktuální nastavení do filtru \"%1\"?").arg(name),
                         mtConfirmation, TMsgDlgButtons() << mbYes << mbNo, 0) == mrYes)
            break;
    }
    // The section has to exist before the combo is refilled, because the list is built from the
    // sections and the new name is then searched for in it.
    SaveFilter(name);
    ReloadFilters();
    // Choosing the new filter by program makes it the current one, as the user's choice would.
    m_filterCombo->setCurrentIndex(m_filterCombo->findText(name));
    // Assigned directly, because SetFilterName would load the section just saved back into the
    // panel.
    m_filterName = name;
    UpdateStatus();
    UpdateActions();
}

void TBilGridBilance::SaveCurrentFilter()
{
    // Overwrites only a filter that already has a section, and only after a Yes; a name without a
    // section is the business of NewFilter.
    if (m_savedFilters.HasSection(m_filterName) &&
        acMessageDlg(QStringLiteral("Chcete uložit aktuální nastavení do filtru \"%1\"?").arg(m_filterName),
                     mtConfirmation, TMsgDlgButtons() << mbYes << mbNo, 0) == mrYes)
        SaveFilter(m_filterName);
}

void TBilGridBilance::DeleteFilter()
{
    if (m_savedFilters.HasSection(m_filterName) &&
        acMessageDlg(QStringLiteral("Opravu chcete smazat filtr \"%1\" ?").arg(m_filterName), mtConfirmation,
                     TMsgDlgButtons() << mbYes << mbNo, 0) == mrYes)
        m_savedFilters.EraseSection(m_filterName);
    ReloadFilters();
}

void TBilGridBilance::SaveFilterToFile(const QString& path)
{
    // Unlike SaveFilter, the export also leaves out enabled items without a value. The keys follow
    // the order of the filter types.
    TBilSavedFilters::Keys keys;
    for (int type = 0; type < ciFiltreTypesCount; ++type)
        if (const QString values = m_filterPanel->FilterValues(TFiltreType(type));
            m_filterPanel->ItemEnabled(TFiltreType(type)) && !values.isEmpty())
            keys.emplace_back(FilterItemName(TFiltreType(type)), values);
    // The writer returns a text only on failure, and that text is shown as it is; no value means
    // the file was written.
    if (const std::optional<QString> failure = WriteFilterFile(path, keys))
        acExceptionDlg(nullptr, *failure, this, false, false);
}

void TBilGridBilance::LoadFilterFromFile(const QString& path)
{
    // Reading and complaining are independent: a file can be read with some of its values refused,
    // and then its filter is set first and the warning follows.
    const TBilFilterFile file = ReadFilterFile(path);
    if (file.Read)
        SetFilter(file.Filter);
    // A refused file or value is the user's to mend, no fault of the program.
    if (!file.ErrorText.isEmpty())
        acWarningMessage(file.ErrorText);
}

// The path goes both ways: on entry it suggests the folder and the file name, and on return it
// holds the chosen file. It changes only when the dialog is accepted, so a caller must use it only
// after true.
bool TBilGridBilance::PromptFilterFile(QString& path, bool save, const QString& titleKey) const
{
    // A bare file name, as ExportFilter passes, resolves against the working directory, which then
    // becomes the starting folder.
    QFileDialog dialog(nullptr, AddSpaceToStart(GetMessage(titleKey)), QFileInfo(path).absolutePath(),
                       GetMessage(QStringLiteral("messages.filters.flt")));
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    // Added to a name typed without an extension, so "leden" becomes "leden.flt".
    dialog.setDefaultSuffix(QStringLiteral("flt"));
    if (!path.isEmpty())
        dialog.selectFile(path);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return false;
    path = dialog.selectedFiles().constFirst();
    return true;
}

void TBilGridBilance::ExportFilter()
{
    // The suggested name is the current filter's, or else the window's title; trimming takes off
    // the title's leading space, so " Bilance" gives "Bilance.flt".
    QString path = (m_filterName.isEmpty() ? windowTitle().trimmed() : m_filterName) + QStringLiteral(".flt");
    if (PromptFilterFile(path, true, QStringLiteral("messages.modules.bilance.captions.save_filter")))
        SaveFilterToFile(path);
}

void TBilGridBilance::ImportFilter()
{
    // Left empty so that the dialog opens without a file selected in advance.
    QString path;
    if (PromptFilterFile(path, false, QStringLiteral("messages.modules.bilance.captions.load_filter")))
        LoadFilterFromFile(path);
}
