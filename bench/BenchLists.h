#pragma once

#include "BenchSupport.h"
#include "BenchTemplates.h"

#include "repository/forms/rps_ClassCreator.h"
#include "repository/lists/rps_GridForm.h"

#include "appframe/db/ac_DBComponents.h"
#include "fb/Attachment.h"
#include "fb/Transaction.h"
#include "kis/BuildInfo.h"

#include <QDir>
#include <QPixmap>
#include <QStringList>

#include <functional>

namespace kis::bench {

// A company database made as a new installation makes it, then the statements run in order (each
// committed).
inline void CreateCompany(const QString& path, const QStringList& statements)
{
    kis::fb::Attachment database;
    database.Attach(NewDatabase(path, kis::fb::DatabaseKind::Base));
    kis::fb::Transaction fill(database);
    for (const QString& statement : statements) {
        fill.Start();
        database.ExecuteImmediate(fill, statement);
        fill.Commit();
    }
}

// The best time from creating the list through the class creator until its first rows are painted,
// the list reading the database file through `connection` (which its class hands to its
// transaction); `check` may refuse what the list shows.
inline double ListFirstScreen(const QString& path, const QMetaObject& list, TacDatabase*& connection,
                              const std::function<void(TrpsGridForm&)>& check = {})
{
    TacDatabase database;
    database.SetDatabaseName(path);
    database.SetParams({QStringLiteral("user_name=SYSDBA")});
    database.Open();
    connection = &database;
    const double time = BestOf(5, [&] {
        TrpsClassCreator creator;
        creator.SetClassToCreate(&list);
        auto* form = qobject_cast<TrpsGridForm*>(creator.CreateClass());
        form->resize(1100, 600);
        QPixmap picture = form->grab();
        Q_UNUSED(picture);
        if (check)
            check(*form);
        delete form;
    });
    connection = nullptr;
    return time;
}

} // namespace kis::bench
