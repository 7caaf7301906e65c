/*
 * Shows persons in a register grid, narrows them by form parameters and moves them to and from
 * vCard files. The constructor sets up the columns, the grid properties and the two exchange
 * actions, which the menu and toolbar overrides then place. The filter parameters are read after
 * the user interface is built and handed to the stored procedure by FilterDataset. Import and
 * export each run behind a progress window that can stop them, and they show errors instead of
 * passing them on. The import stores everybody or nobody, while the export keeps the files it has
 * already written.
 */
#include "glo_grid_CustomOsoby.h"

#include "glo_u_registerlist.h"

#include "globalni/glo_u_exchangeprogress.h"
#include "globalni/glo_u_phonenumber.h"
#include "globalni/glo_u_vcardexchange.h"

#include "repository/controls/rps_Properties.h"
#include "repository/forms/rps_BarManager.h"
#include "repository/lists/rps_GridFormSupport.h"
#include "repository/lists/rps_RowPictures.h"

#include "appframe/centre/ac_AppCentre.h"
#include "appframe/db/ac_DBComponents.h"
#include "appframe/db/ac_ErrorDisplay.h"
#include "appframe/runtime/ac_VarList.h"
#include "appframe/ui/ac_Dialogs.h"
#include "appframe/ui/ac_ModalResult.h"
#include "appframe/ui/ac_WaitCursor.h"

#include "appframe/db/ac_SelectProc.h"
#include "data/DataSet.h"
#include "data/Params.h"
#include "fb/Transaction.h"

#include "ui/Grid.h"

#include <QAction>
#include <QFileDialog>
#include <QFileInfo>

namespace {

const QString FunctionsCategory = QStringLiteral("Funkce");

kis::ui::GridColumn Column(const QString& field, const QString& caption, int width, bool visible = true)
{
    kis::ui::GridColumn column(field, caption, width);
    column.Visible = visible;
    return column;
}

kis::ui::GridColumn CheckColumn(const QString& field, const QString& caption)
{
    kis::ui::GridColumn column(field, caption, 70);
    column.CheckBox = true;
    return column;
}

// The form parameter as a number; -1 when it is missing, a value that does not convert is reported.
int FilterParameter(const TVarList& parameters, const QString& name, QObject* sender)
{
    if (!parameters.Exists(name))
        return -1;
    bool number = false;
    const int value = parameters.GetValue(name).AsString().toInt(&number);
    // A negative number is returned unchanged; FilterDataset takes values below 0 as no
    // restriction.
    if (number)
        return value;
    // The error is shown and not thrown, so a value such as "abc" leaves the list open and
    // unrestricted by this parameter.
    if (AppCentre)
        AppCentre->AppException(
            sender, EacException(QStringLiteral("Parametr \"%1\" nemá číselnou hodnotu.").arg(name)));
    return -1;
}

} // namespace

TGloGridCustomOsoby::TGloGridCustomOsoby(QObject* owner, const TVarList* parameters,
                                         const TVarList* internalParameters)
    : TGloRegisterGridForm(owner, parameters, internalParameters, QStringLiteral("AID_OSOBY"), "actNeAktivni",
                           true)
{
    SetHelpContext(8490);
    // The telephony module's own contacts do not keep the inactive filter.
    SetRemembersInactive(false);
    setWindowTitle(QStringLiteral(" Osoby"));
    resize(900, 520);
    spSeznam()->SetStoredProcName(QStringLiteral("P_GLO_OSOBY_READ"));
    // The photo column has a query of its own that calls P_GLO_OSOBY_READ with five positional
    // arguments, so a change to the procedure's parameters must be made there too.
    Grid()->SetColumns({
        Column(QStringLiteral("PRIJMENI"), QStringLiteral("Příjmení"), 120),
        Column(QStringLiteral("JMENO"), QStringLiteral("Jméno"), 100),
        Column(QStringLiteral("DRUHE_JMENO"), QStringLiteral("Druhé jméno"), 90),
        Column(QStringLiteral("TITUL_STR"), QStringLiteral("Titul"), 60),
        Column(QStringLiteral("TITUL_ZA_STR"), QStringLiteral("Titul za"), 60),
        Column(QStringLiteral("E_MAIL1"), QStringLiteral("E-mail 1"), 150),
        Column(QStringLiteral("NAROZENINY"), QStringLiteral("Narozeniny"), 80),
        Column(QStringLiteral("ODDELENI"), QStringLiteral("Oddělení"), 90),
        Column(QStringLiteral("PROFESE"), QStringLiteral("Profese"), 90),
        Column(QStringLiteral("POZNAMKA"), QStringLiteral("Poznámka"), 150),
        CheckColumn(QStringLiteral("AKTIVNI"), QStringLiteral("Aktivní")),
        CheckColumn(QStringLiteral("SCHVALENO"), QStringLiteral("Schváleno")),
        CheckColumn(QStringLiteral("KMENOVY"), QStringLiteral("Zaměstnanec")),
        Column(QStringLiteral("AKTUALNI_TELEFONY"), QStringLiteral("Aktualně přiřazená čísla"), 160),
        Column(QStringLiteral("FUNKCE"), QStringLiteral("Funkce"), 90, false),
        Column(QStringLiteral("PREZDIVKA"), QStringLiteral("Přezdívka"), 90, false),
        Column(QStringLiteral("E_MAIL2"), QStringLiteral("E-mail 2"), 150, false),
        Column(QStringLiteral("E_MAIL3"), QStringLiteral("E-mail 3"), 150, false),
        Column(QStringLiteral("WEB"), QStringLiteral("Web"), 150, false),
        Column(QStringLiteral("ICQ"), QStringLiteral("Komunikační služba"), 120, false),
        rpsPictureColumn(*this, QStringLiteral("FOTO"), QStringLiteral("Foto"), 80,
                         QStringLiteral("SELECT FOTO FROM P_GLO_OSOBY_READ(:ID, NULL, NULL, NULL, NULL)")),
        Column(QStringLiteral("JMENO_PARTNERA"), QStringLiteral("Jméno partnera"), 120, false),
        Column(QStringLiteral("JMENO_MANAZERA"), QStringLiteral("Jméno manažera"), 120, false),
        Column(QStringLiteral("JMENO_ASISTENTA"), QStringLiteral("Jméno asistenta"), 120, false),
        Column(QStringLiteral("JMENINY"), QStringLiteral("Jmeniny"), 80, false),
        Column(QStringLiteral("VYROCI"), QStringLiteral("Výročí"), 80, false),
        Column(QStringLiteral("KANCELAR"), QStringLiteral("Kancelář"), 90, false),
        Column(QStringLiteral("PLNE_JMENO"), QStringLiteral("Plné jméno"), 180, false),
    });
    TrpsGridProperties& properties = *GridProperties();
    properties.TableName = QStringLiteral("GLO_OSOBY");
    properties.KeyParamName = QStringLiteral("AID");
    properties.DeleteProcedure = QStringLiteral("P_GLO_OSOBY_DELETE");
    properties.AllowFunction = true;
    properties.AllowRecordInfo = true;
    properties.GridColumnAutoWidth = false;
    properties.Sorting().Add().FieldName = QStringLiteral("PRIJMENI");
    properties.OnDataSetDeleteError = [this](const std::exception& error, bool& handled) {
        GridPropertiesDataSetDeleteError(error, handled);
    };

    // Both actions have to exist before BuildMenu and BuildToolbars run, since those only place
    // them.
    m_actImport = NewGridAction(this, "actImportKontaktnichOsob", QStringLiteral("Import kontaktních osob"),
                                {}, FunctionsCategory);
    m_actExport = NewGridAction(this, "actExportKontaktnichOsob", QStringLiteral("Export kontaktních osob"),
                                {}, FunctionsCategory);
    connect(m_actImport, &QAction::triggered, this, &TGloGridCustomOsoby::ImportExecute);
    connect(m_actExport, &QAction::triggered, this, &TGloGridCustomOsoby::ExportExecute);
}

TGloGridCustomOsoby::~TGloGridCustomOsoby() = default;

QAction* TGloGridCustomOsoby::actNeAktivni() const
{
    return Register().actNeAktivni();
}

QAction* TGloGridCustomOsoby::actSchvalit() const
{
    return Register().actSchvalit();
}

QAction* TGloGridCustomOsoby::actZrusitSchvaleni() const
{
    return Register().actZrusitSchvaleni();
}

void TGloGridCustomOsoby::AfterBuildUserInterface()
{
    TGloRegisterGridForm::AfterBuildUserInterface();
    // Until these two lines have run both filters are -1, which means not restricted.
    m_workerFilter = FilterParameter(Parameters(), QStringLiteral("APRACOVNIK"), this);
    m_employeeFilter = FilterParameter(Parameters(), QStringLiteral("AKMENOVY"), this);
}

void TGloGridCustomOsoby::BuildMenu()
{
    TGloRegisterGridForm::BuildMenu();
    QMenu* popup = BarManager() ? BarManager()->FindSubItem(QStringLiteral("siPopupFunctions")) : nullptr;
    CreateMenuItem(m_actImport, QStringLiteral("siFunkce"), -1, true);
    CreateMenuItem(m_actExport, QStringLiteral("siFunkce"), -1, false);
    // Without the functions popup the actions are still in the main menu; only the links to them
    // are left out.
    if (popup) {
        LinkPopupMenuItem(m_actImport, popup, -1, true);
        LinkPopupMenuItem(m_actExport, popup, -1, false);
    }
}

void TGloGridCustomOsoby::BuildToolbars()
{
    TGloRegisterGridForm::BuildToolbars();
    // The caption is a menu text, where "&" marks the shortcut letter; the toolbar is looked up by
    // the plain text.
    const QString bar = GetCaption(QStringLiteral("functions")).remove(u'&');
    CreateToolBarButton(m_actImport, bar, -1, true);
    CreateToolBarButton(m_actExport, bar, -1, false);
}

void TGloGridCustomOsoby::FilterDataset()
{
    TGloRegisterGridForm::FilterDataset();
    // The parameters below belong to the list's own procedure, so another current data set is left
    // alone.
    if (GetCurrentDataSet() != spSeznam())
        return;
    // Not given (-1): not restricted.
    const std::pair<const char*, int> filters[] = {
        {"AVLASTNI", -1}, {"APRACOVNIK", m_workerFilter}, {"AKMENOVY", m_employeeFilter}};
    // Zero is a real value and is sent as 0; only a negative one becomes null. With AKMENOVY given
    // as 0 and APRACOVNIK missing, the procedure gets 0 and null. AVLASTNI is fixed at -1 and so
    // is set to null here.
    for (const auto& [name, value] : filters) {
        // The try stands inside the loop, so a parameter that fails is shown and the remaining
        // ones are still set.
        try {
            if (kis::data::Param* param = FindCurrentDatasetParam(QLatin1String(name)))
                param->SetValue(value >= 0 ? kis::Variant(value) : kis::Variant::Null());
        } catch (const std::exception& error) {
            acShowDatabaseException(error, QString(), this);
        }
    }
}

void TGloGridCustomOsoby::GridPropertiesDataSetDeleteError(const std::exception& error, bool& handled)
{
    // The violated foreign key is recognised by its name in the error text, in whatever case the
    // server writes it. For other errors "handled" keeps the value it came with, which leaves them
    // to the caller.
    if (!QString::fromUtf8(error.what())
             .contains(QLatin1String("SYS$REFERENCES_FK_ID_OSOBY"), Qt::CaseInsensitive))
        return;
    // A person other records still name: said plainly, with the person the list shows.
    acErrorMessage(DeleteRefusal() + u'\n' +
                   GetMessage(QStringLiteral("messages.errors.sys_references_fk_id_osoby")));
    handled = true;
}

QString TGloGridCustomOsoby::FormatTelephoneNumber(const QString& number, const QString& pattern) const
{
    // The leading "::" picks the global function; without it the method would call itself without
    // end.
    return ::FormatTelephoneNumber(number, pattern);
}

int TGloGridCustomOsoby::ImportContacts(const QStringList& files)
{
    TacDatabase* database = Transaction() ? Transaction()->DefaultDatabase() : nullptr;
    // No files and no database give 0, the same result as a stopped import.
    if (files.isEmpty() || !database)
        return 0;
    const TacHourGlassCursor cursor;
    // metaObject() is virtual and gives the class of the actual object, so the base constructor's
    // class does not matter. The comparison is by exact name: a renamed list of the user's own
    // contacts has to be renamed here too.
    const bool own = metaObject()->className() == QByteArrayLiteral("TTelGridMojeOsoby");
    TGloExchangeProgress progress(
        m_actImport->iconText(),
        GetMessage(
            QStringLiteral("messages.modules.globalni.captions.progress_name_import_kontaktnich_osob")),
        GetMessage(
            QStringLiteral("messages.modules.globalni.captions.progress_text_import_kontaktnich_osob")),
        int(files.size()));
    // Three outcomes are kept apart: a number is the count of persons stored, an empty value means
    // the user stopped the import, and an exception means failure.
    std::optional<int> stored;
    try {
        stored =
            GloImportVCardFiles(*database, files, own, [&progress](int file) { return progress.Step(file); });
    } catch (const std::exception& error) {
        progress.Fail();
        // Without an application centre the error is not shown, and only the -1 tells the caller.
        if (AppCentre)
            AppCentre->AppException(this, error);
        return -1;
    }
    progress.Complete();
    if (!stored)
        return 0; // stopped by the user: nobody stored
    // Reached only when the import ran to its end; after a stop or a failure the list has nothing
    // new to show.
    RefreshData();
    return *stored;
}

void TGloGridCustomOsoby::ImportExecute()
{
    const QStringList files = QFileDialog::getOpenFileNames(
        this, m_actImport->iconText(), QString(),
        QStringLiteral("Vcard (*.vcf);;%1 (*)")
            .arg(GetMessage(QStringLiteral("messages.modules.telefony.captions.open_file_all_files"))));
    // A cancelled dialog returns an empty list. The result of the import needs no check here,
    // because ImportContacts shows its own errors.
    if (!files.isEmpty())
        ImportContacts(files);
}

bool TGloGridCustomOsoby::OverwriteExisting(const QString& file, bool& stop)
{
    // Each pass looks at the disk again. After Retry the user may have moved the old file away;
    // then the loop ends and the file is written without another question.
    while (QFileInfo::exists(file)) {
        // An earlier answer "to all" decides for the rest of the run and no question is shown.
        if (m_overwriteAll >= 0)
            return m_overwriteAll == 1;
        const int answer = acMessageDlg(
            GetMessage(QStringLiteral("messages.confirmations.file_exist_overwrite_existing")).arg(file),
            mtConfirmation, {mbYes, mbNo, mbAbort, mbRetry, mbNoToAll, mbYesToAll}, 0);
        switch (answer) {
        case mrYes:
            return true;
        // Abort skips this file and, through "stop", also the persons after it.
        case mrAbort:
            stop = true;
            return false;
        case mrRetry:
            // Continues the while loop, not the switch, and so repeats the check for the file.
            continue;
        case mrNoToAll:
            m_overwriteAll = 0;
            return false;
        case mrYesToAll:
            m_overwriteAll = 1;
            return true;
        // No, and any answer not listed above, skips just this file; the run goes on.
        default:
            return false;
        }
    }
    return true;
}

int TGloGridCustomOsoby::ExportContacts(const QString& folder)
{
    QStringList keys;
    FillSelectedRecords(keys);
    kis::data::DataSet* dataSet = GetCurrentDataSet();
    TacDatabase* database = Transaction() ? Transaction()->DefaultDatabase() : nullptr;
    if (keys.isEmpty() || !dataSet || !database)
        return 0;
    const TacHourGlassCursor cursor;
    // The answer "to all" holds for one run only. Without this reset, a "No to all" from the
    // previous export would silently skip existing files in this one.
    m_overwriteAll = -1;
    TGloVCardFileNames names(folder);
    int written = 0;
    TGloExchangeProgress progress(
        m_actExport->iconText(),
        GetMessage(
            QStringLiteral("messages.modules.globalni.captions.progress_name_export_kontaktnich_osob")),
        GetMessage(
            QStringLiteral("messages.modules.globalni.captions.progress_text_export_kontaktnich_osob")),
        int(keys.size()));
    int row = 0;
    // The cards are read in one read-only transaction. With rec_version, a row that somebody is
    // just changing is read in its last committed version, and nowait keeps the export from
    // waiting for locks.
    kis::fb::Transaction transaction(*database, {QStringLiteral("read"), QStringLiteral("read_committed"),
                                                 QStringLiteral("rec_version"), QStringLiteral("nowait")});
    try {
        transaction.Start();
        bool stop = false;
        for (const QString& key : std::as_const(keys)) {
            if (stop)
                break;
            bool number = false;
            const int id = key.toInt(&number);
            // A key that is no number or is negative, such as "-3", names no person to export. It
            // still counts as a step of the progress, so the window moves on and can be stopped
            // here as well.
            if (!number || id < 0) {
                stop = !progress.Step(++row);
                continue;
            }
            // The card's texts are taken from the current row of the list, so the list must first
            // stand on this person. One that cannot be found there gets no file.
            if (!LocateRecord(kis::Variant(id)))
                continue;
            // A column the data set does not have gives an empty text instead of an error.
            // ID_SUBJEKTU below is read with FieldByName, since the card cannot do without it.
            const auto field = [dataSet](const QString& column) {
                const kis::data::Field* found = dataSet->FindField(column);
                return found ? found->AsString() : QString();
            };
            const kis::vcard::Card card = GloReadPersonCard(
                *database, transaction, dataSet->FieldByName(QStringLiteral("ID_SUBJEKTU")).Value(),
                kis::Variant(id), field);
            const QString file = names.Next(field(QStringLiteral("PLNE_JMENO")));
            if (OverwriteExisting(file, stop)) {
                // This inner try limits a failed write to one person: the error is shown, the file
                // is not counted and the run continues. Errors in reading reach the outer catch
                // and end the run.
                try {
                    GloWriteVCardFile(file, GloPersonCardText(card));
                    ++written;
                } catch (const std::exception& error) {
                    if (AppCentre)
                        AppCentre->AppException(this, error);
                }
            }
            // A stop asked for ends the run after this file; the files written stay.
            if (!progress.Step(++row))
                stop = true;
        }
        // Also reached after a stop. Nothing was changed in the database, so the commit merely
        // ends the reading.
        transaction.Commit();
        progress.Complete();
    } catch (const std::exception& error) {
        // Start itself may have thrown, in which case there is no transaction to roll back.
        if (transaction.IsActive())
            transaction.Rollback();
        progress.Fail();
        if (AppCentre)
            AppCentre->AppException(this, error);
    }
    // After a failure this is still the number of files written before it, not -1 as with the
    // import. With 5 persons and a reading error at the fourth, it is at most 3.
    return written;
}

void TGloGridCustomOsoby::ExportExecute()
{
    QStringList keys;
    FillSelectedRecords(keys);
    // Checked before the dialog, so that the user is not asked for a folder when no person is
    // selected.
    if (keys.isEmpty())
        return;
    const QString folder = QFileDialog::getExistingDirectory(this, m_actExport->iconText());
    if (!folder.isEmpty())
        ExportContacts(folder);
}
