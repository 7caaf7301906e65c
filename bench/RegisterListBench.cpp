#include "RegisterListBench.h"

#include "BenchSupport.h"

#include "repository/editors/rps_EditForm.h"
#include "repository/forms/rps_ClassCreator.h"
#include "repository/lists/rps_GridForm.h"

#include "appframe/ac_AppCentre.h"
#include "appframe/ac_Query.h"
#include "appframe/ac_VarList.h"
#include "data/DataSet.h"
#include "data/Field.h"
#include "fb/Attachment.h"
#include "fb/DatabaseBuilder.h"
#include "fb/Transaction.h"
#include "fb/UpdateArchive.h"
#include "kis/BuildInfo.h"
#include "ui/Grid.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLibrary>
#include <QTemporaryDir>

#include <functional>
#include <memory>
#include <utility>

namespace {

constexpr int CompanyDatabaseID = 70;

// Firms "Firma 000001" onwards, each with its subject, of the first firm type.
QString Filling(int firms)
{
    return QStringLiteral("EXECUTE BLOCK AS "
                          "DECLARE I INTEGER = 0; DECLARE TYP INTEGER; "
                          "BEGIN "
                          "  SELECT FIRST 1 ID FROM GLO_TYPY_FIREM ORDER BY ID INTO TYP; "
                          "  WHILE (I < %1) DO BEGIN "
                          "    I = I + 1; "
                          "    INSERT INTO GLO_FIRMY (ID_TYPU_FIRMY, NAZEV, ICO, AKTIVNI) "
                          "      VALUES (:TYP, 'Firma ' || LPAD(:I, 6, '0'), LPAD(:I, 8, '0'), 1); "
                          "  END "
                          "END")
        .arg(firms);
}

void Run(const QString& file, const QString& sql)
{
    kis::fb::ConnectionParams params;
    params.Database = file;
    kis::fb::Attachment database;
    database.Attach(params);
    kis::fb::Transaction transaction(database);
    transaction.Start();
    database.ExecuteImmediate(transaction, sql);
    transaction.Commit();
}

// A window of the registers' module, created by its class name as a menu or a list creates it.
template <class T> T* Create(const char* className, const std::function<void(TVarList&)>& parameters = {})
{
    TrpsClassCreator creator;
    if (!creator.SetClassName(QLatin1String(className), false))
        qFatal("no class %s", className);
    if (parameters)
        parameters(creator.InternalParameters());
    auto* form = qobject_cast<T*>(creator.CreateClass());
    if (!form || form->CloseForm())
        qFatal("%s did not open", className);
    form->ShowForm();
    return form;
}

// A program folder with the texts, the scripts and the registers' module, a data folder with the
// settings database and a company database of the firms, and the centre connected to both.
class RegisterCompany
{
public:
    explicit RegisterCompany(int firms)
    {
        const QDir bin(QStringLiteral(KIS_PROGRAM_DIR));
        const QDir program(m_program.path());
        const QDir data(m_data.path());
        for (const char* file : {"messages.xml", "UpdateScripts.zip"})
            QFile::copy(bin.filePath(QLatin1String(file)), program.filePath(QLatin1String(file)));
        // The module finds its libraries beside the program, as in an installed program folder.
        for (const QString& library : bin.entryList({QStringLiteral("lib*.so")}, QDir::Files))
            QFile::link(bin.filePath(library), program.filePath(library));
        program.mkdir(QStringLiteral("modules"));
        const QString module = program.filePath(QStringLiteral("modules/globalni.so"));
        QFile::link(bin.filePath(QStringLiteral("modules/globalni.so")), module);
        // A module that cannot load would stop the benchmark at the centre's message box.
        if (QLibrary library(module); !library.load())
            qFatal("%s", qPrintable(library.errorString()));
        const kis::fb::UpdateArchive archive(program.filePath(QStringLiteral("UpdateScripts.zip")));
        const QString settings = data.filePath(QStringLiteral("Settings.fdb"));
        const QString base = data.filePath(QStringLiteral("Registr.fdb"));
        for (const auto& [file, kind] : {std::pair{settings, kis::fb::DatabaseKind::Settings},
                                         std::pair{base, kis::fb::DatabaseKind::Base}}) {
            kis::fb::ConnectionParams params;
            params.Database = file;
            kis::fb::DatabaseBuilder(archive, kind).Create(params);
        }
        Run(settings, QStringLiteral("INSERT INTO COMPANY (ID, NAME) VALUES (7, 'Firma s.r.o.')"));
        Run(settings, QStringLiteral("INSERT INTO COMPANY_DATABASE (ID, ID_COMPANY, NAME) VALUES (%1, 7, "
                                     "'Registr')")
                          .arg(CompanyDatabaseID));
        Run(base, QStringLiteral("INSERT INTO GLO_OSOBY (ID, PRIJMENI, JMENO, USER_NAME) "
                                 "VALUES (NEXT VALUE FOR G_GLO_OSOBY, 'Správce', 'Jan', 'SYSDBA')"));
        Run(base, Filling(firms));
        m_centre = std::make_unique<TacAppCentre>(nullptr, m_program.path());
        m_centre->SetDataFolder(m_data.path());
        const QString user = QStringLiteral("SYSDBA");
        if (!m_centre->ConnectSettings({}, user, {}, 0, false) ||
            !m_centre->ConnectBase({}, CompanyDatabaseID, user, {}, 0, false) ||
            (!m_centre->GetModuleByName(QStringLiteral("globalni")) && !m_centre->LoadModules()))
            qFatal("cannot open the company database");
    }

private:
    QTemporaryDir m_program;
    QTemporaryDir m_data;
    std::unique_ptr<TacAppCentre> m_centre;
};

} // namespace

double kis::bench::RegisterSavedRowShown(int firms)
{
    const RegisterCompany company(firms);
    auto* list = Create<TrpsGridForm>("TGloGridFirmy");
    list->FetchAllRows();
    list->Grid()->SetFocusedSourceRow(firms * 9 / 10);
    const int id = list->GetCurrentRecordID();
    auto* editor = Create<TrpsEditForm>("TGloEditFirmy", [&](TVarList& parameters) {
        parameters.PutValue(QLatin1String(csEditMode), static_cast<int>(emOpen));
        parameters.PutValue(QLatin1String(csCallClassName), QStringLiteral("TGloGridFirmy"));
        parameters.PutValue(QLatin1String(csEditedRecords), id);
    });
    const QString before = editor->qMain()->FieldByName(QStringLiteral("NAZEV")).AsString();
    const kis::data::DataSet* shown = list->GetCurrentDataSet();
    const int name = shown->FieldByName(QStringLiteral("NAZEV")).FieldNo();
    int saves = 0;
    const double time = BestOf(20, [&] {
        // The name keeps the firm at its place in the list's order.
        const QString text = QStringLiteral("%1 č. %2").arg(before).arg(++saves);
        editor->qMain()->Edit();
        editor->qMain()->FieldByName(QStringLiteral("NAZEV")).SetValue(text);
        if (!editor->DataPost())
            qFatal("the firm was not saved");
        while (list->GetCurrentRecordID() != id ||
               shown->ValueAt(list->FocusedRow(), name).AsString() != text)
            QCoreApplication::processEvents();
    });
    delete editor;
    delete list;
    return time;
}
