/*
 * Runs the import of calls from an operator's statement or from a PBX, between the import windows
 * and the import classes. Both entry functions check the user's right, build the import object,
 * have a file chosen where one is needed, and import under a progress display fed by the object's
 * callbacks. They return a report for TelShowImportInformation; an empty one means there is
 * nothing to show, because the user cancelled or has already been told why. Exceptions end in
 * ShowImportError and do not reach the caller.
 */
#include "tel_u_importhovoru.h"

#include "tel_u_actsforothers.h"

#include "telefony/import/tel_u_importerrors.h"
#include "telefony/import/tel_u_pbximport.h"
#include "telefony/import/tel_u_statementimport.h"

#include "repository/forms/rps_ClassCreator.h"
#include "repository/forms/rps_Form.h"

#include "appframe/centre/ac_AppCentre.h"
#include "appframe/db/ac_DBComponents.h"
#include "appframe/db/ac_DBUtils.h"
#include "appframe/runtime/ac_Exception.h"
#include "appframe/ui/ac_Dialogs.h"
#include "appframe/ui/ac_ModalResult.h"
#include "appframe/ui/ac_ProgressManager.h"
#include "appframe/ui/ac_WaitCursor.h"

#include "fb/Attachment.h"

#include <QCoreApplication>
#include <QFileDialog>
#include <QPointer>

namespace {

const QString LineBreak = QStringLiteral("\n\r");

// Where the import reads its calls from, as the progress window names the reading.
enum class TTelImportSource
{
    File,
    Database
};

// The import's entries in the progress window: the root, the reading of the file or the PBX's
// database, the saving.
class TTelImportProgress
{
public:
    // Without a progress manager all the actions stay null, and Saving and the destructor then
    // pass over them. The owner is kept by reference for its message texts and must outlive this
    // object.
    TTelImportProgress(const TrpsForm& owner, const QString& caption, TTelImportSource source)
        : m_owner(owner), m_manager(AppCentre ? AppCentre->ProgressManager() : nullptr)
    {
        if (!m_manager)
            return;
        m_root = m_manager->AddAction(nullptr);
        m_root->SetCaption(caption);
        m_root->SetProgressName(caption);
        m_root->SetProgressMode(TacProgressMode());
        const bool database = source == TTelImportSource::Database;
        m_loading = Add(database ? QStringLiteral("messages.captions.progress_name_loading_db")
                                 : QStringLiteral("messages.captions.progress_name_loading_file"),
                        database ? QStringLiteral("messages.captions.progress_text_loading_from_db")
                                 : QStringLiteral("messages.captions.progress_text_loading_file"),
                        pmText);
        m_root->Show();
        // Lets the progress window paint before the import keeps the main thread busy.
        QCoreApplication::processEvents();
    }

    // The steps end completed and leave the progress window, which then frees the main window.
    ~TTelImportProgress()
    {
        // The actions are held by QPointer, so one that was deleted in the meantime is skipped.
        // The two steps are completed before their root, and the root is then removed from its
        // manager.
        if (m_loading)
            m_loading->SetCompleted(true);
        if (m_saving)
            m_saving->SetCompleted(true);
        if (m_root) {
            m_root->SetCompleted(true);
            m_root->Manager()->RemoveAction(m_root);
        }
    }

    // The file is read and the calls go to the database.
    void Saving(int position, int count)
    {
        // The first call ends the reading step and opens the saving step; later calls find
        // m_saving set and only move it on.
        if (m_loading && !m_saving) {
            m_loading->SetProgressText(
                Text(QStringLiteral("messages.captions.progress_text_loading_file_done")));
            m_loading->SetCompleted(true);
            m_saving = Add(QStringLiteral("messages.captions.progress_name_save_db"),
                           QStringLiteral("messages.captions.progress_text_save_db"), pmText);
        }
        if (m_saving) {
            m_saving->SetPosition(position);
            m_saving->SetProgressText(Text(QStringLiteral("messages.captions.progress_text_save_db")) +
                                      QString::number(count));
        }
        // Runs waiting events so that the window repaints during a long save. Other queued events
        // are handled here too, in the middle of the import.
        QCoreApplication::processEvents();
    }

private:
    QString Text(const QString& key) const { return m_owner.GetMessage(key); }

    // Adds a step under the root. It needs m_manager, which the constructor and Saving make sure
    // of: m_loading is set only when there is a manager.
    QPointer<TacProgressAction> Add(const QString& nameKey, const QString& textKey, TacProgressMode mode)
    {
        TacProgressAction* action = m_manager->AddAction(m_root);
        action->SetProgressName(Text(nameKey));
        action->SetCaption(Text(nameKey));
        action->SetProgressText(Text(textKey));
        action->SetProgressMode(mode);
        action->Show();
        return action;
    }

    const TrpsForm& m_owner;
    TacProgressManager* m_manager;
    QPointer<TacProgressAction> m_root;
    QPointer<TacProgressAction> m_loading;
    QPointer<TacProgressAction> m_saving;
};

// Throws instead of returning nothing, so the imports can take a reference. Both callers are
// inside their try block, and the user gets the message through ShowImportError.
kis::fb::Attachment& CompanyDatabase()
{
    TacDatabase* base = AppCentre ? AppCentre->BaseDatabase() : nullptr;
    if (!base || !base->Connected())
        throw EacException(QStringLiteral("Databáze firmy není připojena."));
    return *base;
}

// Only who acts for others in the telephony imports calls (their numbers decide whom the
// recalculation bills). Said once before anything is read: the database would turn away each call.
bool MayImport(const TrpsForm& owner, const QString& operation)
{
    if (TelActsForOthers(owner))
        return true;
    acMessageDlg(QStringLiteral("K této operaci nemáte oprávnění: %1.").arg(operation), mtWarning, {mbOK}, 0);
    return false;
}

// Builds the filter of the open-file dialog from the extension in the import's settings. "csv" and
// ".csv" both become "*.csv", "*.txt" stays, and an empty one becomes "*.*". A missing name is
// replaced by the pattern, and a second entry offers all files.
QString FileFilter(const TrpsForm& owner, const QString& name, const QString& extension)
{
    QString pattern = extension.trimmed();
    if (pattern.isEmpty())
        pattern = QStringLiteral("*.*");
    else if (!pattern.startsWith(u'*'))
        pattern = (pattern.startsWith(u'.') ? QStringLiteral("*") : QStringLiteral("*.")) + pattern;
    // The three texts go in with one arg call, so a "%2" inside a name is not taken for a
    // placeholder.
    return QStringLiteral("%1 (%2);;%3 (*)")
        .arg(name.isEmpty() ? pattern : name, pattern,
             owner.GetMessage(QStringLiteral("messages.modules.telefony.captions.open_file_all_files")));
}

// Every failure of an import as the user is told of it: the text of its kind, the reason below. An
// operator or PBX type without a usable call format is no fault of the program: the user is told
// what the administrator sets, with nothing to report; so is a file no format reads and tables
// another import holds.
void ShowImportError(TrpsForm& owner, const std::exception& error)
{
    // Brings whatever was thrown to one type, whose Failure picks the way of telling and whose
    // MessageKey picks the text.
    const telefony::ETelImportError import = telefony::ETelImportError::From(error);
    const QString text = owner.GetMessage(import.MessageKey());
    switch (import.Failure()) {
    case telefony::TTelImportFailure::ConfigMissing:
    case telefony::TTelImportFailure::ConfigInvalid:
        acMessageDlg(text + u'\n' + import.Message(), mtWarning, {mbOK}, 0);
        return;
    case telefony::TTelImportFailure::FileNotRead:
    case telefony::TTelImportFailure::LockConflict:
        acMessageDlg(text + u'\n' + import.Message(), mtError, {mbOK}, 0);
        return;
    case telefony::TTelImportFailure::Failed:
        break;
    }
    // HandleDatabaseError gets the underlying error first; when it reports the error as handled,
    // the general exception dialog is not shown as well.
    if (import.Failure() == telefony::TTelImportFailure::Failed && import.Cause() &&
        HandleDatabaseError(*import.Cause(), text))
        return;
    acExceptionDlg(&import, text, &owner, true, true);
}

// The calling number of a statement that gives none, from the number dialog; nullopt when cancelled.
std::optional<QString> AskNumber(TrpsForm& owner)
{
    TrpsClassCreator creator;
    if (!creator.SetClassName(QStringLiteral("TTelDlgZadaniTelefonnihoCisla"), true))
        return std::nullopt;
    // Owner, call form and class name have to be set before the dialog is created. The number
    // comes back in the creator's parameters, not in the modal result.
    creator.SetClassOwner(&owner);
    creator.SetCallForm(&owner);
    if (creator.CreateClassAndShowModal() != mrOk)
        return std::nullopt;
    const kis::Variant number = ParamValue(creator.Parameters(), QStringLiteral("CISLO"));
    // OK with an empty number counts as a cancel.
    if (number.IsEmptyOrNull() || number.AsString().isEmpty())
        return std::nullopt;
    return number.AsString();
}

} // namespace

QString TelChooseFileByDialog(const QString& caption, const QString& filter)
{
    return QFileDialog::getOpenFileName(nullptr, caption, QString(), filter);
}

// Imports one statement file for the given operator. The caption serves both the file dialog and
// the progress window. Returns the report, or an empty text after a refusal, a cancel, an error or
// a statement that is already imported.
QString TelImportStatement(TrpsForm& owner, const TTelStatementToImport& statement, const QString& caption,
                           const TTelChooseFile& chooseFile)
{
    if (!MayImport(owner, QStringLiteral("import hovorů")))
        return {};
    try {
        // Created before the file is chosen because it supplies the type name and extension for
        // the filter. A failure here is therefore told before the user has picked anything.
        telefony::TTelStatementImport import(CompanyDatabase(), statement.OperatorId);
        const QString file =
            chooseFile(caption, FileFilter(owner, import.FileTypeName(), import.FileExtension()));
        if (file.isEmpty())
            return {};
        // The wait cursor and the progress start only after the choice, so the file dialog runs
        // without them. Both end before the catch block below is entered, so an error message no
        // longer has them around it.
        const TacHourGlassCursor cursor;
        TTelImportProgress progress(owner, caption, TTelImportSource::File);
        import.AskNumber = [&owner] { return AskNumber(owner);
    };
    import.OnCheckFailed = [&owner](const std::exception& error) {
        acExceptionDlg(
            &error,
            owner.GetMessage(QStringLiteral("messages.modules.telefony.errors.cannot_check_import_validity")),
            &owner, true, true);
};
import.OnSaveProgress = [&progress](int position, int count) { progress.Saving(position, count);
}
;
// The callbacks have to be set by now. They refer to the owner and the progress, which both live
// until this call has returned.
const telefony::TTelImportResult result =
    import.Import(file, {statement.Id, statement.Number, statement.Date, statement.Description});
switch (result.Status) {
case telefony::TTelImportStatus::Cancelled:
    return {};
case telefony::TTelImportStatus::AlreadyImported:
    acMessageDlg(owner.GetMessage(QStringLiteral("messages.modules.telefony.errors.import_already_exists")),
                 mtWarning, {mbOK}, 0);
    return {};
// Not an error: the warning text itself is returned as the report, so the caller shows it like any
// other result.
case telefony::TTelImportStatus::AlreadyStored:
    return owner.GetMessage(QStringLiteral("messages.modules.telefony.warnings.exists_notimported_calls")) +
           LineBreak;
default:
    // Brings the display to the final count, also when the last callback stopped short of it. 120
    // stored calls give position 119 and the count 120; none give 0 and 0, as qMax keeps the
    // position from becoming -1.
    progress.Saving(qMax(result.Stored - 1, 0), result.Stored);
    return result.Report();
}
}
catch (const std::exception& error)
{
    ShowImportError(owner, error);
    return {};
}
}

// Differs from the statement import in its source: with fromDatabase no file is chosen and
// chooseFile is not called. Returns the report, or an empty text after a refusal, a cancel, an
// error or when there is nothing to read from.
QString TelImportPbx(TrpsForm& owner, int pbxId, bool fromDatabase, const QString& caption,
                     const TTelChooseFile& chooseFile)
{
    if (!MayImport(owner, QStringLiteral("import hovorů z ústředny")))
        return {};
    try {
        // Serves both sources; its file type name and extension are used only when a file is to be
        // chosen.
        telefony::TTelPbxImport import(CompanyDatabase(), pbxId);
        QString file;
        if (!fromDatabase) {
            file = chooseFile(caption, FileFilter(owner, import.FileTypeName(), import.FileExtension()));
            if (file.isEmpty())
                return {};
        }
        const TacHourGlassCursor cursor;
        TTelImportProgress progress(owner, caption,
                                    fromDatabase ? TTelImportSource::Database : TTelImportSource::File);
        import.OnSaveProgress = [&progress](int position, int count) { progress.Saving(position, count);
    };
    const telefony::TTelImportResult result =
        fromDatabase ? import.ImportDatabase() : import.ImportFile(file);
    // This outcome comes back as a status, not as an exception. It is wrapped in a ConfigInvalid
    // error so that the user gets the same kind of warning as for other faulty settings, here
    // naming the PBX type and what the administrator has to fill in.
    if (result.Status == telefony::TTelImportStatus::NothingToRead) {
        ShowImportError(
            owner,
            telefony::ETelImportError(
                telefony::TTelImportFailure::ConfigInvalid,
                QStringLiteral(
                    "Popis formátu hovorů typu ústředny „%1“ nemá připojení k databázi ústředny "
                    "(parser/options/connections) nebo dotaz na její hovory (parser/options/"
                    "dataSources). Správce je doplní ve sloupci NASTAVENI v tabulce TEL_TYPY_USTREDEN.")
                    .arg(import.Pbx().TypeName)));
        return {};
    }
    progress.Saving(qMax(result.Stored - 1, 0), result.Stored);
    return result.Report(
        owner.GetMessage(QStringLiteral("messages.modules.telefony.warnings.exists_notimported_calls")) +
        LineBreak);
}
catch (const std::exception& error)
{
    ShowImportError(owner, error);
    return {};
}
}

// Takes what the two import functions return, so a caller can pass the result on without testing
// it: an empty report opens no window.
void TelShowImportInformation(TrpsForm& owner, const QString& report)
{
    if (report.isEmpty())
        return;
    try {
        TrpsClassCreator creator;
        if (!creator.SetClassName(QStringLiteral("TTelInformaceImportuHovoru"), true))
            return;
        // Owned by the application centre where there is one, so the report window does not depend
        // on the import window staying open.
        creator.SetClassOwner(AppCentre ? static_cast<QObject*>(AppCentre) : &owner);
        // Set before CreateClass, so that the form can find its text while it is being created.
        creator.Parameters().PutValue(QStringLiteral("INFO_TEXT"), report);
        // A form that asked to be closed during its creation is not shown, and neither is an
        // object that is no TrpsForm.
        if (auto* form = qobject_cast<TrpsForm*>(creator.CreateClass()); form && !form->CloseForm())
            form->ShowForm();
    } catch (const std::exception& error) {
        acExceptionDlg(&error, QString(), &owner, true, true);
    }
}
