/*
 * Guides the user through setting up a company and its database, in one of three modes: after
 * installation, adding a company or adding a database to an existing company. The mode is read
 * before initialisation and decides the texts, the pages and the locked fields; defaults are
 * filled in afterwards. Each page is checked in NextPageQuery before the wizard moves on.
 * FinishWizard then finds or creates the company, builds the database, writes the company
 * information through the settings transaction and, unless demo data was chosen, adds the period
 * and books over a separate connection.
 */
#include "adm_dlg_ConfigurationWizard.h"

#include "ui_adm_dlg_ConfigurationWizard.h"

#include "administrace/adm_u_classes.h"

#include "repository/forms/rps_ClassCreator.h"
#include "repository/forms/rps_SettingsStore.h"
#include "repository/lists/rps_ObjectReference.h"

#include "appframe/centre/ac_AppCentre.h"
#include "appframe/centre/ac_CentreLink.h"
#include "appframe/db/ac_DBComponents.h"
#include "appframe/db/ac_ModelProc.h"
#include "appframe/models/ac_Books.h"
#include "appframe/models/ac_Companies.h"
#include "appframe/models/ac_CompanyInfos.h"
#include "appframe/models/ac_Periods.h"
#include "appframe/runtime/ac_Logger.h"
#include "appframe/ui/ac_Dialogs.h"
#include "appframe/ui/ac_ModalResult.h"
#include "appframe/ui/ac_ProgressManager.h"
#include "appframe/ui/ac_WaitCursor.h"

#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QImage>
#include <QMouseEvent>
#include <QScopeGuard>

#include <exception>
#include <set>

namespace {

// The company information the wizard writes is valid since then.
const QDate InfoValidFrom(1990, 1, 1);
const QString LogoName = QStringLiteral("LOGO_1");

struct ModeTexts
{
    // The texts are UTF-8 and must be read with QString::fromUtf8 to keep their accents.
    const char* Caption;
    const char* FinishText;
};

// The wizard's mode is used directly as the index, so the entries must keep the order of the
// TAdmWizardMode values, and a new mode needs an entry here.
const ModeTexts Modes[] = {
    {"Průvodce nastavením po instalaci",
     "Ukládání konfigurace může trvat několik minut. Aplikace bude následně restartována."},
    {"Průvodce přidáním společnosti", "Ukládání konfigurace může trvat několik minut"},
    {"Průvodce přidáním databáze", "Ukládání konfigurace může trvat několik minut"},
};

// The key is given without its prefix: "CWBaseCreateError" looks up "errors.CWBaseCreateError".
QString Error(const char* key)
{
    return AdmMessage(QStringLiteral("errors.") + QLatin1String(key));
}

QString CentreText(const char* key)
{
    return CentreMessage(QLatin1String(key));
}

} // namespace

// Opens its own connection to the new database and writes the period and all books in one
// transaction, committed at the end. Failures leave as exceptions, so the caller must be ready for
// them.
void AdmWritePeriodAndBooks(const QString& connection, const QString& user, const QString& password,
                            const QString& periodName, QDate from, QDate to,
                            const std::vector<TAdmWizardBook>& books)
{
    TacDatabase database;
    database.setObjectName(QStringLiteral("dbNewDatabase"));
    database.SetDatabaseName(connection);
    database.SetParams({QStringLiteral("USER_NAME=") + user, QStringLiteral("PASSWORD=") + password,
                        QStringLiteral("LC_CTYPE=WIN1250"), QStringLiteral("SQL_ROLE_NAME=USERS")});
    database.Open();
    TacTransaction transaction;
    // With nowait, a lock held by another transaction fails at once instead of blocking the
    // wizard.
    transaction.SetParams({QStringLiteral("nowait"), QStringLiteral("read_committed")});
    transaction.SetDefaultDatabase(&database);
    {
        TacPeriods periods;
        periods.SetTransaction(&transaction);
        // The period comes first, because the book list below works with this same periods object.
        // A negative result means it wasn't added, and the exception stops the run before any book
        // is written.
        if (periods.AddPeriod(from, to, periodName) < 0)
            throw EacException(QStringLiteral("Období \"%1\" se nepodařilo založit.").arg(periodName));
        TacBooks bookList;
        bookList.SetTransaction(&transaction);
        bookList.SetPeriods(&periods);
        bookList.SetActive(true);
        for (const TAdmWizardBook& book : books) {
            // A book whose table name matches no type, or whose code is empty, is skipped without
            // a message; the others are still added.
            const int type = bookList.BookTypeByTableName(book.TableName);
            if (type >= 0 && !book.Code.isEmpty())
                bookList.AddBook(type, book.Code, book.Description);
        }
        // The list is deactivated and the block ends here, so the books and periods objects are
        // gone before the transaction they use is committed and the database closed.
        bookList.SetActive(false);
    }
    if (transaction.InTransaction())
        transaction.Commit();
    database.Close();
}

TAdmDlgConfigurationWizard::TAdmDlgConfigurationWizard(QObject* owner, const TVarList* parameters,
                                                       const TVarList* internalParameters)
    : TrpsWizardForm(owner, parameters, internalParameters),
      m_ui(std::make_unique<Ui::TAdmDlgConfigurationWizard>()), m_traSettings(new TacTransaction(this))
{
    // The pages are built in a hidden, temporary tab widget and then handed over by AdoptPages.
    // The widget may be deleted only after that, since a tab widget destroys the pages it still
    // holds.
    auto* pages = new QTabWidget(this);
    pages->hide();
    m_ui->setupUi(pages);
    AdoptPages(pages);
    delete pages;
    setObjectName(QStringLiteral("TAdmDlgConfigurationWizard"));
    resize(600, 540);
    m_traSettings->setObjectName(QStringLiteral("traSettings"));
    m_traSettings->SetParams({QStringLiteral("read"), QStringLiteral("write"), QStringLiteral("nowait"),
                              QStringLiteral("read_committed"), QStringLiteral("rec_version")});

    m_ui->edCompanyPostCode->SetMask(TAdmMaskedEdit::PostCodeMask());
    m_ui->edCompanyICO->SetMask(TAdmMaskedEdit::ICOMask());
    m_ui->edCompanyDIC->SetMask(TAdmMaskedEdit::DICMask());
    AdmTakeDatabaseNamesOnly(m_ui->edDatabaseName);
    connect(m_ui->edCompanyICO, &TAdmMaskedEdit::ValidationFailed, this,
            [] { acWarningMessage(Error("InfoICValidateError")); });
    connect(m_ui->edCompanyDIC, &TAdmMaskedEdit::ValidationFailed, this,
            [] { acWarningMessage(Error("InfoDICValidateError")); });

    auto* loadLogo = new QAction(QStringLiteral("Načíst logo ze souboru..."), this);
    loadLogo->setObjectName(QStringLiteral("actLoadCompanyLogo"));
    auto* saveLogo = new QAction(QStringLiteral("Uložit logo do souboru..."), this);
    saveLogo->setObjectName(QStringLiteral("actSaveCompanyLogo"));
    saveLogo->setEnabled(false);
    connect(loadLogo, &QAction::triggered, this, &TAdmDlgConfigurationWizard::LoadLogo);
    connect(saveLogo, &QAction::triggered, this, &TAdmDlgConfigurationWizard::SaveLogo);
    connect(m_ui->btnLoadCompanyLogo, &QPushButton::clicked, loadLogo, &QAction::trigger);
    connect(m_ui->btnSaveCompanyLogo, &QPushButton::clicked, saveLogo, &QAction::trigger);
    m_ui->btnSaveCompanyLogo->setEnabled(false);
    // The button isn't bound to the action's state, so both are switched together: saving is
    // possible only while there is a picture.
    connect(m_ui->imCompanyLogo, &kis::ui::DbImage::PictureChanged, this,
            [this, saveLogo](const QByteArray& data) {
                saveLogo->setEnabled(!data.isEmpty());
                m_ui->btnSaveCompanyLogo->setEnabled(!data.isEmpty());
            });
    m_ui->imCompanyLogo->setScaledContents(false);
    // The double-click that loads a logo reaches eventFilter only through this registration.
    m_ui->imCompanyLogo->installEventFilter(this);

    auto* addBook = new QAction(QStringLiteral("&Přidat knihu"), this);
    addBook->setObjectName(QStringLiteral("actAddBook"));
    auto* deleteBook = new QAction(QStringLiteral("&Smazat knihu"), this);
    deleteBook->setObjectName(QStringLiteral("actDeleteBook"));
    connect(addBook, &QAction::triggered, m_ui->tvBooks, &TAdmWizardBooks::AddBook);
    connect(deleteBook, &QAction::triggered, m_ui->tvBooks, &TAdmWizardBooks::DeleteFocusedBook);
    connect(m_ui->btnAddBook, &QPushButton::clicked, addBook, &QAction::trigger);
    connect(m_ui->btnDeleteBook, &QPushButton::clicked, deleteBook, &QAction::trigger);

    for (QWidget* required :
         std::initializer_list<QWidget*>{m_ui->edCompanyShortName, m_ui->edCompanyName, m_ui->edDatabaseName,
                                         m_ui->edPeriodName, m_ui->dePeriodFrom, m_ui->dePeriodTo})
        AdmMarkRequired(required);

    // Examples of what belongs in the fields, not values: a wizard clicked through must not make a
    // company of the example's name.
    m_ui->edCompanyShortName->setPlaceholderText(QStringLiteral("Vaše společnost"));
    m_ui->edCompanyName->setPlaceholderText(QStringLiteral("Vaše společnost s.r.o."));
    m_ui->edCompanyAddress->setPlaceholderText(QStringLiteral("Vaše ulice 1"));
    m_ui->edCompanyPostCode->setPlaceholderText(QStringLiteral("11111"));
    m_ui->edCompanyCity->setPlaceholderText(QStringLiteral("Vaše město"));
    m_ui->edCompanyICO->setPlaceholderText(QStringLiteral("12345678"));
    m_ui->edCompanyDIC->setPlaceholderText(QStringLiteral("CZ12345678"));
    m_ui->edCompanyWeb->setPlaceholderText(QStringLiteral("www.vase-spolecnost.cz"));
    m_ui->edDatabaseDescription->setPlaceholderText(QStringLiteral("Vaše databáze"));

    // The order matters: the first callback settles the mode and the company list, and the second
    // uses that list to propose a database name.
    OnBeforeInit = [this](QObject*) { acFormBeforeInit(); };
    OnAfterInit = [this](QObject*) { acFormAfterInit(); };
}

// A settings transaction still open when the wizard goes away is rolled back, so nothing
// half-written stays pending.
TAdmDlgConfigurationWizard::~TAdmDlgConfigurationWizard()
{
    RollbackQuietly(m_traSettings);
}

// A list passed in the parameters takes precedence over the one of AppCentre. The result can be
// null, and callers must test it.
TacCompanies* TAdmDlgConfigurationWizard::GetCompanies() const
{
    if (m_companies)
        return m_companies;
    return AppCentre ? AppCentre->Companies() : nullptr;
}

TAdmWizardBooks* TAdmDlgConfigurationWizard::Books() const
{
    return m_ui->tvBooks;
}

void TAdmDlgConfigurationWizard::acFormBeforeInit()
{
    const kis::Variant mode = ParamValue(Parameters(), QStringLiteral("WizardMode"));
    // A missing mode and any unknown number both fall back to wmAfterInstall, which keeps m_mode a
    // valid index into Modes.
    const int value = mode.IsEmptyOrNull() ? wmAfterInstall : mode.AsInt();
    m_mode =
        value == wmAddCompany || value == wmAddDatabase ? static_cast<TAdmWizardMode>(value) : wmAfterInstall;
    const kis::Variant companies = ParamValue(Parameters(), QStringLiteral("Companies"));
    if (!companies.IsEmptyOrNull())
        m_companies = ReferencedObject<TacCompanies>(companies.AsString());
    setWindowTitle(QString::fromUtf8(Modes[m_mode].Caption));
    m_ui->lblFinishDetailText->setText(QString::fromUtf8(Modes[m_mode].FinishText));
    if (m_mode != wmAfterInstall)
        SetPageEnabled(m_ui->tsWelcome, false);
    // The company already exists in this mode: its names are shown for orientation and locked, and
    // the run later finds it by m_companyID. A missing ID becomes -1.
    if (m_mode == wmAddDatabase) {
        const kis::Variant id = ParamValue(Parameters(), QStringLiteral("CompanyID"));
        m_companyID = id.IsEmptyOrNull() ? -1 : id.AsInt();
        const TacCompanies* list = GetCompanies();
        const TacCompany* company = list ? list->CompanyByID(m_companyID) : nullptr;
        m_ui->edCompanyShortName->setText(company ? company->ShortName() : QString());
        m_ui->edCompanyName->setText(company ? company->Name() : QString());
        m_ui->edCompanyShortName->setEnabled(false);
        m_ui->edCompanyName->setEnabled(false);
    }
}

void TAdmDlgConfigurationWizard::acFormAfterInit()
{
    const QDate today = QDate::currentDate();
    // The proposed period is the current calendar year: in 2024 it is named "Rok 2024" and runs
    // from 1 January to 31 December 2024.
    m_ui->edPeriodName->setText(QStringLiteral("Rok %1").arg(today.year()));
    m_ui->dePeriodFrom->setDate(QDate(today.year(), 1, 1));
    m_ui->dePeriodTo->setDate(QDate(today.year(), 12, 31));
    m_ui->tvBooks->SetBooks(AdmWizardDefaultBooks());
    m_ui->edDatabaseName->setText(DefaultDatabaseName());
}

QString TAdmDlgConfigurationWizard::DefaultDatabaseName() const
{
    const TacCompanies* companies = GetCompanies();
    // Without an active list there are no names to compare with, so the plain default is returned
    // unchecked.
    if (!companies || !companies->Active())
        return QStringLiteral("db");
    // Names are gathered from the databases of all companies, so the proposal is unique across the
    // whole list and not just within one company.
    std::set<QString> used;
    for (int c = 0; c < companies->GetCount(); ++c) {
        const TacCompanyDatabases& databases = companies->GetCompany(c)->Databases();
        for (int d = 0; d < databases.GetCount(); ++d)
            used.insert(databases.GetDatabases(d)->Name());
    }
    // The embedded engine's data folder may hold a file that no list names (a build cut short).
    const bool embedded = AppCentre && AppCentre->Server().trimmed().isEmpty();
    const auto free = [&](const QString& name) {
        return !used.contains(name) &&
               !(embedded && QFileInfo::exists(AppCentre->DatabaseConnectionString({}, 0, name)));
    };
    // Numbers are tried upwards until one is free: with "db" and "db1" taken, the result is "db2".
    QString name = QStringLiteral("db");
    for (int n = 1; !free(name); ++n)
        name = QStringLiteral("db%1").arg(n);
    return name;
}

// After the base class has changed the page, the focus moves to the first control worth using.
// When adding a database, the company page starts at the address, because the name fields are
// disabled. Pages not listed keep the focus as the base class left it.
void TAdmDlgConfigurationWizard::DoChangePage(QWidget* page)
{
    TrpsWizardForm::DoChangePage(page);
    QWidget* first = page == m_ui->tsWelcome ? static_cast<QWidget*>(btnNext())
                     : page == m_ui->tsCompany
                         ? (m_mode == wmAddDatabase ? m_ui->edCompanyAddress : m_ui->edCompanyShortName)
                     : page == m_ui->tsDatabase        ? m_ui->edDatabaseName
                     : page == m_ui->tsDatabasePresets ? m_ui->edPeriodName
                                                       : nullptr;
    // The first page is chosen before the wizard shows: its control takes the focus as it does.
    if (first)
        first->setFocus();
}

// Text made only of spaces counts as missing. On failure the message is shown and the control
// focused here, so callers just pass the result on.
bool TAdmDlgConfigurationWizard::RequireText(QWidget* control, const QString& text)
{
    if (!text.trimmed().isEmpty())
        return true;
    acInformationMessage(CentreText("messages.errors.required_fields_emtpty"));
    Focus(control);
    return false;
}

// Checks the period name, the dates, each book row, duplicate books and the order of the dates,
// and stops at the first failure with the input at fault brought forward. An empty book list
// passes.
bool TAdmDlgConfigurationWizard::CheckPresets()
{
    if (!RequireText(m_ui->edPeriodName, m_ui->edPeriodName->text()))
        return false;
    // A date passes only if its editor commits and then holds a value. The comparison of the dates
    // at the end relies on this.
    for (kis::ui::DateEdit* date : {m_ui->dePeriodFrom, m_ui->dePeriodTo})
        if (!date->Commit() || date->isNull()) {
            acInformationMessage(CentreText("messages.errors.required_fields_emtpty"));
            Focus(date);
            return false;
        }
    TAdmWizardBooks* grid = m_ui->tvBooks;
    const std::vector<TAdmWizardBook> books = grid->Books();
    for (std::size_t row = 0; row < books.size(); ++row) {
        // In a row lacking both code and type, the code cell is opened first.
        const bool noCode = books[row].Code.isEmpty();
        if (!noCode && !books[row].TableName.isEmpty())
            continue;
        acInformationMessage(CentreText("messages.errors.required_fields_emtpty"));
        grid->EditCell(static_cast<int>(row), noCode ? TAdmWizardBooks::colKOD : TAdmWizardBooks::colTYP);
        return false;
    }
    // Two rows clash only when code and type are both equal; the same code under two types is
    // allowed. The later row is opened for correction: if rows 0 and 2 match, it is row 2.
    for (std::size_t later = 1; later < books.size(); ++later)
        for (std::size_t earlier = 0; earlier < later; ++earlier)
            if (books[earlier].Code == books[later].Code &&
                books[earlier].TableName == books[later].TableName) {
                acErrorMessage(Error("CWBookCodeNotUnique"));
                grid->EditCell(static_cast<int>(later), TAdmWizardBooks::colKOD);
                return false;
            }
    // The end must lie after the start. Equal dates are refused too, so 1 January to 1 January
    // fails and 1 January to 2 January passes.
    if (m_ui->dePeriodTo->date() <= m_ui->dePeriodFrom->date()) {
        acInformationMessage(CentreText("messages.errors.date_from_greater_or_equal_then_date_to"));
        Focus(m_ui->dePeriodFrom);
        return false;
    }
    return true;
}

// The base class decides first, and its refusal stands. Otherwise the page being left is checked,
// and setting allow to false keeps the user on it.
void TAdmDlgConfigurationWizard::NextPageQuery(bool& allow)
{
    TrpsWizardForm::NextPageQuery(allow);
    const QWidget* page = GetCurrentPage();
    if (!allow)
        return;
    if (page == m_ui->tsCompany) {
        // The second name is checked only if the first one passed, so the user gets one message at
        // a time.
        allow = RequireText(m_ui->edCompanyShortName, m_ui->edCompanyShortName->text()) &&
                RequireText(m_ui->edCompanyName, m_ui->edCompanyName->text());
        // A number left incomplete is never stored.
        for (auto [edit, key] : {std::pair{m_ui->edCompanyICO, "InfoICValidateError"},
                                 {m_ui->edCompanyDIC, "InfoDICValidateError"},
                                 {m_ui->edCompanyPostCode, "InfoPostCodeValidateError"}})
            if (allow && !edit->IsValid()) {
                // Once allow is false the remaining edits are skipped, so only the first invalid
                // number is reported and focused.
                acWarningMessage(Error(key));
                Focus(edit);
                allow = false;
            }
    } else if (page == m_ui->tsDatabase) {
        allow = RequireText(m_ui->edDatabaseName, m_ui->edDatabaseName->text());
        // The name is compared trimmed and without regard to case, so " Settings " is refused as
        // well.
        if (allow && m_ui->edDatabaseName->text().trimmed().compare(QLatin1String("settings"),
                                                                    Qt::CaseInsensitive) == 0) {
            acInformationMessage(Error("DatabaseNameCannotSettings"));
            Focus(m_ui->edDatabaseName);
            allow = false;
        }
    } else if (page == m_ui->tsDemoData) {
        // Demo data makes the period and books page needless, so it is switched off; clearing the
        // box and moving on switches it back. FinishWizard skips writing the presets under the
        // same condition.
        SetPageEnabled(m_ui->tsDatabasePresets, !m_ui->chbDemoData->isChecked());
    } else if (page == m_ui->tsDatabasePresets) {
        allow = CheckPresets();
    }
}

// Returns the company the new database will belong to, or null when the run can't go on. Adding a
// database uses the existing company; otherwise the short name decides between reusing a leftover,
// refusing a duplicate and creating a new company.
TacCompany* TAdmDlgConfigurationWizard::CompanyOfRun(TacCompanies& companies)
{
    if (m_mode == wmAddDatabase)
        return companies.CompanyByID(m_companyID);
    const QString shortName = m_ui->edCompanyShortName->text().trimmed();
    for (int i = 0; i < companies.GetCount(); ++i) {
        TacCompany* company = companies.GetCompany(i);
        if (company->ShortName() != shortName)
            continue;
        // The company a first set-up cut short left behind, before its database stood.
        if (m_mode == wmAfterInstall && company->Databases().GetCount() == 0)
            return company;
        // The duplicate is reported here, so FinishWizard only has to return on null.
        acErrorMessage(Error("CWCompanyAlreadyExistsError"));
        return nullptr;
    }
    return companies.NewCompany(m_ui->edCompanyName->text().trimmed(), shortName);
}

// Stores the company page as an information record for the given database, using m_traSettings.
// The transaction must already have its default database, which FinishWizard sets beforehand.
void TAdmDlgConfigurationWizard::WriteCompanyInformation(int databaseID)
{
    TacCompanyInfos infos(this, databaseID);
    infos.SetTransaction(m_traSettings);
    TacCompanyInfoRec record;
    record.BusinessName = m_ui->edCompanyName->text().trimmed();
    record.Address = m_ui->edCompanyAddress->text().trimmed();
    record.City = m_ui->edCompanyCity->text().trimmed();
    // These three come from masked edits that were validated when the company page was left, so
    // they are taken as they stand.
    record.PostCode = m_ui->edCompanyPostCode->text();
    record.ICO = m_ui->edCompanyICO->text();
    record.DIC = m_ui->edCompanyDIC->text();
    record.WWW = m_ui->edCompanyWeb->text().trimmed();
    // A null QTime makes the date start at midnight.
    record.ValidFrom = QDateTime(InfoValidFrom, QTime());
    TacCompanyInfo* info = infos.NewInfo(record);
    // The logo hangs on the information record, so it is stored only if that record was created
    // and a picture is loaded.
    if (info && !m_ui->imCompanyLogo->Picture().isEmpty())
        info->Logos().NewLogo(LogoName, m_ui->imCompanyLogo->Picture());
}

// Carries out the whole set-up in order: company, database, company information, then period and
// books. Each step needs the result of the one before, such as the database ID for the information
// record.
void TAdmDlgConfigurationWizard::FinishWizard()
{
    TrpsWizardForm::FinishWizard();
    // A finish that fails on the way keeps the wizard open (the base shows the error).
    const auto cancelUnlessOk = qScopeGuard([this, exceptions = std::uncaught_exceptions()] {
        // An equal count means the function is left by a return and not by an exception. Every
        // early return below therefore ends as mrCancel, while an exception leaves the result
        // alone and the wizard open.
        if (std::uncaught_exceptions() == exceptions && ModalResult() != mrOk)
            SetModalResult(mrCancel);
    });
    const TacCentreDatabases databases = AppCentre ? AppCentre->GetDatabases() : TacCentreDatabases{};
    if (!databases.Settings)
        return;
    const TacHourGlassCursor cursor;
    const TacLoggerGroupScope group(TacLoggerGroup::Programmer);
    // WriteCompanyInformation works through this transaction, so it has to be tied to the settings
    // database before anything is written.
    m_traSettings->SetDefaultDatabase(databases.Settings);
    TacCompanies* companies = GetCompanies();
    if (!companies || !companies->Active())
        return;
    TacCompany* company = CompanyOfRun(*companies);
    if (!company)
        return;
    const bool demo = m_ui->chbDemoData->isChecked();
    const QString name = m_ui->edDatabaseName->text().trimmed();
    TacCompanyDatabase* database = nullptr;
    {
        // The progress display is optional, and the build runs the same without it. The step is
        // destroyed at the end of this block, before any of the messages below appear.
        TacProgressManager* progress = AppCentre->ProgressManager();
        std::unique_ptr<TacProgressAction> step(progress ? progress->AddAction(nullptr) : nullptr);
        if (step) {
            step->SetProgressName(CentreText("messages.captions.progress_name_new_database"));
            step->SetProgressText(demo ? CentreText("messages.captions.progress_text_new_database_demo")
                                       : CentreText("messages.captions.progress_text_new_database"));
            step->SetProgressMode(pmText | pmAnimate);
            step->SetAnimate(aviCopyFiles);
            step->SetProcessingTimeVisible(false);
            step->Show();
        }
        // Pending events are handled now so that the progress window can paint itself before
        // NewDatabase occupies this thread.
        QApplication::processEvents();
        database = company->Databases().NewDatabase(name, m_ui->edDatabaseDescription->text().trimmed(), demo,
                                                    AppCentre->User());
    }
    if (!database) {
        acErrorMessage(Error("CWBaseCreateError"));
    } else {
        WriteCompanyInformation(database->ID());
        // The period and books go in only without demo data. The connection is built from the same
        // trimmed name the database was created with.
        if (!demo)
            AdmWritePeriodAndBooks(
                AppCentre->DatabaseConnectionString(AppCentre->Server(), AppCentre->Port(), name),
                AppCentre->User(), AppCentre->Password(), m_ui->edPeriodName->text().trimmed(),
                m_ui->dePeriodFrom->date(), m_ui->dePeriodTo->date(), m_ui->tvBooks->Books());
    }
    if (m_mode == wmAfterInstall)
        acInformationMessage(Error("CWApplicationRestart"));
    // This has to be set before the function returns, as the guard above turns any other result
    // into mrCancel.
    SetModalResult(mrOk);
}

void TAdmDlgConfigurationWizard::LoadLogo()
{
    // Empty data, as when nothing was loaded, leaves the current logo in place.
    if (const QByteArray data = AdmLoadPictureFile(this); !data.isEmpty())
        m_ui->imCompanyLogo->SetPicture(data);
}

void TAdmDlgConfigurationWizard::SaveLogo()
{
    // The stored bytes are written unchanged, so choosing another extension doesn't convert the
    // picture to that format.
    const QByteArray data = m_ui->imCompanyLogo->Picture();
    if (data.isEmpty())
        return;
    const QString file =
        QFileDialog::getSaveFileName(this, QStringLiteral("Uložit logo do souboru"), QString(),
                                     QStringLiteral("Obrázky (*.png *.jpg *.jpeg *.bmp *.gif)"));
    if (file.isEmpty())
        return;
    QFile picture(file);
    // A write that stores fewer bytes than the picture has counts as a failure, just like a file
    // that can't be opened.
    if (!picture.open(QIODevice::WriteOnly) || picture.write(data) != data.size())
        acErrorMessage(QStringLiteral("Soubor \"%1\" nelze zapsat: %2").arg(file, picture.errorString()));
}

// A double-click on the logo loads a new one and is consumed by returning true; other events go to
// the base class.
bool TAdmDlgConfigurationWizard::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_ui->imCompanyLogo && event->type() == QEvent::MouseButtonDblClick) {
        LoadLogo();
        return true;
    }
    return TrpsWizardForm::eventFilter(watched, event);
}
