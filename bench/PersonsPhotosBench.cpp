/*
 * Fills a company database with persons, with or without photos, and measures the memory peak of a
 * window listing them all. The filling is handed to the company's constructor, outside the
 * measured work, which covers the list's whole life: creation, fetching of all rows, drawing and
 * deletion.
 */
#include "PersonsPhotosBench.h"

#include "BenchCompany.h"
#include "BenchMemory.h"

#include "repository/lists/rps_GridForm.h"

#include "fb/Statement.h"

#include <QCoreApplication>

namespace {

// Persons "Osoba 1" onwards, each with a photo of `photoBytes` bytes when it is not 0.
void FillPersons(const QString& base, int persons, int photoBytes)
{
    kis::fb::ConnectionParams params;
    params.Database = base;
    kis::fb::Attachment database;
    database.Attach(params);
    kis::fb::Transaction filling(database);
    filling.Start();
    kis::fb::Statement insert(database, filling,
                              QStringLiteral("INSERT INTO GLO_OSOBY (PRIJMENI, JMENO, AKTIVNI, FOTO) "
                                             "VALUES (:P, 'Jan', 1, :F)"));
    const QByteArray photo(photoBytes, 'f');
    for (int i = 1; i <= persons; ++i) {
        insert.SetParam(QStringLiteral("P"), QStringLiteral("Osoba %1").arg(i));
        // A size of 0 stores null, not an empty photo.
        insert.SetParam(QStringLiteral("F"), photoBytes > 0 ? kis::Variant(photo) : kis::Variant::Null());
        insert.Execute();
    }
    // Other attachments see none of the persons before this commit.
    filling.Commit();
}

} // namespace

double kis::bench::PersonsListPeakMegabytes(int persons, int photoBytes)
{
    const BenchCompany company({QStringLiteral("globalni")},
                               [&](const QString& base) { FillPersons(base, persons, photoBytes); });
    const qint64 peak = PeakMemoryOf([] {
        auto* list = CreateWindow<TrpsGridForm>("TGloGridOsoby");
        list->FetchAllRows();
        // The rows on the screen drawn, as the user sees them.
        QCoreApplication::processEvents();
        delete list;
        QCoreApplication::processEvents();
    });
    // The peak is taken as bytes: 10 485 760 gives 10.0.
    return double(peak) / (1024.0 * 1024.0);
}
