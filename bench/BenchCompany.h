#pragma once

#include "BenchTemplates.h"

#include "repository/forms/rps_ClassCreator.h"

#include "appframe/centre/ac_AppCentre.h"
#include "appframe/centre/ac_ModuleCentre.h"
#include "appframe/runtime/ac_VarList.h"
#include "fb/Attachment.h"
#include "fb/Transaction.h"
#include "kis/BuildInfo.h"

#include <QDir>
#include <QFile>
#include <QLibrary>
#include <QStringList>
#include <QTemporaryDir>

#include <functional>
#include <memory>
#include <utility>

namespace kis::bench {

// Runs a statement on a database file as the system administrator, committed.
inline void RunStatement(const QString& file, const QString& sql)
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

// A program folder with the texts, the scripts and the agenda modules, a data folder with the
// settings database and a company database filled by `fill` (given the file), and the centre
// connected to both as the system administrator, a known person "Správce Jan" of the company.
class BenchCompany
{
public:
    static constexpr int CompanyDatabaseID = 70;

    BenchCompany(const QStringList& modules, const std::function<void(const QString& base)>& fill)
    {
        const QDir bin(QStringLiteral(KIS_PROGRAM_DIR));
        const QDir program(m_program.path());
        const QDir data(m_data.path());
        for (const char* file : {"messages.xml", "UpdateScripts.zip"})
            QFile::copy(bin.filePath(QLatin1String(file)), program.filePath(QLatin1String(file)));
        // The modules find their libraries beside the program, as in an installed program folder.
        for (const QString& library : bin.entryList({QStringLiteral("lib*.so")}, QDir::Files))
            QFile::link(bin.filePath(library), program.filePath(library));
        program.mkdir(QStringLiteral("modules"));
        for (const QString& name : modules) {
            const QString module = program.filePath(QStringLiteral("modules/%1.so").arg(name));
            QFile::link(bin.filePath(QStringLiteral("modules/%1.so").arg(name)), module);
            // A module that cannot load would stop the benchmark at the centre's message box.
            if (QLibrary library(module); !library.load())
                qFatal("%s", qPrintable(library.errorString()));
        }
        const QString settings = data.filePath(QStringLiteral("Settings.fdb"));
        const QString base = data.filePath(QStringLiteral("Registr.fdb"));
        NewDatabase(settings, kis::fb::DatabaseKind::Settings);
        NewDatabase(base, kis::fb::DatabaseKind::Base);
        RunStatement(settings, QStringLiteral("INSERT INTO COMPANY (ID, NAME) VALUES (7, 'Firma s.r.o.')"));
        RunStatement(settings,
                     QStringLiteral("INSERT INTO COMPANY_DATABASE (ID, ID_COMPANY, NAME) VALUES (%1, 7, "
                                    "'Registr')")
                         .arg(CompanyDatabaseID));
        RunStatement(base, QStringLiteral("INSERT INTO GLO_OSOBY (ID, PRIJMENI, JMENO, USER_NAME) "
                                          "VALUES (NEXT VALUE FOR G_GLO_OSOBY, 'Správce', 'Jan', 'SYSDBA')"));
        fill(base);
        m_centre = std::make_unique<TacAppCentre>(nullptr, m_program.path());
        m_centre->SetDataFolder(m_data.path());
        const QString user = QStringLiteral("SYSDBA");
        if (!m_centre->ConnectSettings({}, user, {}, 0, false) ||
            !m_centre->ConnectBase({}, CompanyDatabaseID, user, {}, 0, false) ||
            (!m_centre->GetModuleByName(modules.first()) && !m_centre->LoadModules()))
            qFatal("cannot open the company database");
    }

private:
    QTemporaryDir m_program;
    QTemporaryDir m_data;
    std::unique_ptr<TacAppCentre> m_centre;
};

// A window of a module, created by its class name as a menu or a list creates it, and shown.
template <class T>
T* CreateWindow(const char* className, const std::function<void(TVarList&)>& parameters = {})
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

} // namespace kis::bench
