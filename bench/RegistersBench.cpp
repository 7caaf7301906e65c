// The shared registers of a company database made by the project's scripts, with 1 000 and with
// 5 000 persons and 20 000 company numbers: the lists must grow at most linearly with the persons,
// and opening one person or one number must cost the same whatever the size of the registers. The
// persons list opened with 50 persons whose photos hold 4 MB each takes at most 8 MB more than
// without the photos: it reads a photo only for a shown column's rows on the screen.
#include "BenchSupport.h"
#include "BenchTemplates.h"
#include "PersonsPhotosBench.h"

#include "fb/Attachment.h"
#include "fb/Client.h"
#include "fb/Statement.h"
#include "fb/Transaction.h"
#include "kis/BuildInfo.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

using namespace kis;

namespace {

const int Numbers = bench::Size(20000, 1200);
// The details open the same records at both sizes: some of the first 1 000 persons and of their numbers.
constexpr int DetailsOpened = 100;
const int FirstPersons = bench::Size(1000, 200);

// Every person has two current numbers and an ended one; the other numbers are nobody's.
QString Filling(int persons)
{
    return QStringLiteral(
               "EXECUTE BLOCK AS "
               "DECLARE I INTEGER = 0; DECLARE ZEME INTEGER; DECLARE TYP INTEGER; DECLARE OSOBA INTEGER; "
               "DECLARE SUBJEKT INTEGER; DECLARE CISLO INTEGER; "
               "BEGIN "
               "  SELECT FIRST 1 ID FROM GLO_ZEME WHERE PREDVOLBA = '+420' INTO ZEME; "
               "  SELECT FIRST 1 ID FROM GLO_TYPY_TELEFONU ORDER BY ID INTO TYP; "
               "  WHILE (I < %2) DO BEGIN "
               "    I = I + 1; "
               "    INSERT INTO GLO_TELEFONY (ID_ZEME, TELEFON) VALUES (:ZEME, 600000000 + :I) "
               "      RETURNING ID INTO CISLO; "
               "    INSERT INTO GLO_TELEFONY_FIREMNI (ID_TELEFONU) VALUES (:CISLO); "
               "  END "
               "  I = 0; "
               "  WHILE (I < %1) DO BEGIN "
               "    I = I + 1; "
               "    INSERT INTO GLO_OSOBY (PRIJMENI, JMENO, AKTIVNI) VALUES ('Osoba ' || :I, 'Jan', 1) "
               "      RETURNING ID INTO OSOBA; "
               "    SELECT ID FROM GLO_SUBJEKTY WHERE ID_OSOBY = :OSOBA INTO SUBJEKT; "
               "    INSERT INTO GLO_SUBJEKTY_TELEFONY (ID_TELEFONU, ID_SUBJEKTU, ID_TYPU_TELEFONU, DATUM_OD, "
               "                                       DATUM_DO, PRIMARNI) "
               "      SELECT T.ID, :SUBJEKT, :TYP, DATE '2020-01-01', "
               "             IIF(MOD(T.ID, 3) = 0, DATE '2021-01-01', NULL), IIF(MOD(T.ID, 3) = 1, 1, 0) "
               "      FROM GLO_TELEFONY T WHERE T.TELEFON IN (600000000 + 3 * :I - 2, 600000000 + 3 * :I - "
               "1, "
               "                                            600000000 + 3 * :I); "
               "  END "
               "END")
        .arg(persons)
        .arg(Numbers);
}

// A statement prepared once and run with other parameters, as a window re-reads its data.
class Query
{
public:
    Query(fb::Attachment& database, fb::Transaction& transaction, const char* sql)
        : m_statement(database, transaction, QString::fromUtf8(sql))
    {}

    std::vector<std::vector<Variant>> Run(const std::vector<Variant>& params = {})
    {
        for (int i = 0; i < m_statement.ParamCount(); ++i)
            m_statement.SetParam(i, params.at(static_cast<std::size_t>(i)));
        m_statement.Execute();
        std::vector<std::vector<Variant>> rows;
        while (m_statement.Type() == fb::StatementType::Select && m_statement.Fetch()) {
            std::vector<Variant> row;
            for (int i = 0; i < m_statement.ColumnCount(); ++i)
                row.push_back(m_statement.Value(i));
            rows.push_back(std::move(row));
        }
        return rows;
    }

private:
    fb::Statement m_statement;
};

// A company database made by the scripts and filled with the persons, read in one read-committed
// transaction as a list window reads.
struct FilledDatabase
{
    explicit FilledDatabase(int persons)
    {
        Attachment.Attach(
            bench::NewDatabase(Dir.filePath(QStringLiteral("registers.fdb")), fb::DatabaseKind::Base));
        fb::Transaction filling(Attachment, {"write", "read_committed", "rec_version", "nowait"});
        filling.Start();
        fb::Statement(Attachment, filling, Filling(persons), fb::Statement::Parameters::Positional).Execute();
        filling.Commit();
        Reading.Start();
    }

    QTemporaryDir Dir;
    fb::Attachment Attachment;
    fb::Transaction Reading{Attachment, {"read", "read_committed", "rec_version", "nowait"}};
};

// The reads of the registers' windows.
class Registers
{
public:
    explicit Registers(int persons) : m_db(persons)
    {
        for (const auto& row :
             Query(m_db.Attachment, m_db.Reading,
                   "SELECT ID_OSOBY, ID FROM GLO_SUBJEKTY WHERE ID_OSOBY IS NOT NULL ORDER BY 1")
                 .Run())
            m_persons.push_back({row[0], row[1]});
        for (const auto& row :
             Query(m_db.Attachment, m_db.Reading, "SELECT ID FROM GLO_TELEFONY_FIREMNI ORDER BY 1").Run())
            m_numbers.push_back(row[0]);
    }

    void PersonsList() { m_personsList.Run(); }
    void NumbersList() { m_numbersList.Run(); }
    // The person editor: the record, its phone detail with the numbers' texts, the vCard data.
    void PersonDetails()
    {
        for (int i = 0; i < DetailsOpened; ++i) {
            const auto& [id, subject] = m_persons.at(FirstPersons * i / DetailsOpened);
            m_person.Run({id});
            m_personPhones.Run({id});
            m_personCard.Run({subject, id});
        }
    }
    // The number editor: the number and the subjects it was given to.
    void NumberDetails()
    {
        for (int i = 0; i < DetailsOpened; ++i) {
            const Variant& id = m_numbers.at(3 * FirstPersons * i / DetailsOpened);
            m_number.Run({id});
            m_numberSubjects.Run({id});
        }
    }

private:
    FilledDatabase m_db;
    std::vector<std::pair<Variant, Variant>> m_persons;
    std::vector<Variant> m_numbers;
    Query m_personsList{m_db.Attachment, m_db.Reading,
                        "SELECT * FROM P_GLO_OSOBY_READ(NULL, 0, NULL, NULL, 1)"};
    Query m_numbersList{m_db.Attachment, m_db.Reading, "SELECT * FROM P_GLO_TELEFONY_FIREMNI_READ(NULL)"};
    Query m_person{m_db.Attachment, m_db.Reading,
                   "SELECT * FROM P_GLO_OSOBY_READ(:ID, NULL, NULL, NULL, NULL)"};
    Query m_personPhones{m_db.Attachment, m_db.Reading,
                         "SELECT OS.*, T.PREDVOLBA_TELEFON FROM P_GLO_OSOBY_TELEFONY_READ(:ID) OS "
                         "LEFT JOIN V_GLO_TELEFONY T ON T.ID = OS.ID_TELEFONU"};
    Query m_personCard{m_db.Attachment, m_db.Reading, "EXECUTE PROCEDURE P_GLO_OSOBY_READ_VCARD(:S, :ID)"};
    Query m_number{m_db.Attachment, m_db.Reading, "SELECT * FROM P_GLO_TELEFONY_FIREMNI_READ(:ID)"};
    Query m_numberSubjects{m_db.Attachment, m_db.Reading,
                           "SELECT * FROM P_GLO_TELEFONY_SUBJEKTY_F_READ(:ID)"};
};

double Milliseconds(const std::function<void()>& work)
{
    QElapsedTimer timer;
    timer.start();
    work();
    return static_cast<double>(timer.nsecsElapsed()) / 1e6;
}

// The best time of each size, the sizes taking turns so that a busy machine slows both alike.
void Compare(const char* what, Registers& small, Registers& large, void (Registers::*work)(), int runs,
             double target)
{
    double first = 1e300;
    double second = 1e300;
    for (int i = 0; i < bench::Size(runs, 1); ++i) {
        first = std::min(first, Milliseconds([&] { (small.*work)(); }));
        second = std::min(second, Milliseconds([&] { (large.*work)(); }));
    }
    bench::PrintGrowth(what, "1 000 persons", first, "5 000 persons", second, target);
}

} // namespace

int main(int argc, char* argv[])
{
    bench::PreferOffscreenWindows();
    // The user's runtime and data folders are not the benchmark's.
    const QTemporaryDir runtime;
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime.path()));
    const QTemporaryDir userData;
    qputenv("XDG_DATA_HOME", QFile::encodeName(userData.path()));
    QApplication app(argc, argv);
    fb::Client::PrepareEnvironment(QStringLiteral(KIS_PROGRAM_DIR));
    Registers small(FirstPersons);
    Registers large(bench::Size(5000, 400));
    std::printf("Registers with 20 000 numbers; details: %d persons or numbers opened\n", DetailsOpened);
    Compare("persons list", small, large, &Registers::PersonsList, 9, 6.0);
    Compare("numbers list", small, large, &Registers::NumbersList, 9, 6.0);
    // Details take milliseconds: their best of many runs is what the registers cost, not the machine.
    Compare("person details", small, large, &Registers::PersonDetails, 25, 1.5);
    Compare("number details", small, large, &Registers::NumberDetails, 25, 1.5);

    const int photographed = bench::Size(50, 5);
    const int photo = bench::Size(4 * 1024 * 1024, 1024 * 1024);
    // The first window of the program loads the module and the list's kind once: not counted.
    bench::PersonsListPeakMegabytes(photographed, 0);
    const double without = bench::PersonsListPeakMegabytes(photographed, 0);
    const double with = bench::PersonsListPeakMegabytes(photographed, photo);
    bench::PrintExtra("persons list, 4 MB photos", "MB", with, without, 8);
    return 0;
}
