// The balance filter as text, as a query and as files, without a window or a database.
#include "HostileFiles.h"

#include "bilance/bil_u_filter.h"
#include "bilance/bil_u_savedfilters.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using kis::test::GrowFile;
using kis::test::RandomBytes;

namespace {

QString WriteFilterText(const QTemporaryDir& folder, const QString& name, const QByteArray& content)
{
    const QString path = QDir(folder.path()).filePath(name);
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly) && file.write(content) == content.size());
    return path;
}

TBilFilterValue Ids(QList<int> ids)
{
    TBilFilterValue value;
    value.IDs = std::move(ids);
    return value;
}

TBilFilterValue Period(QDate from, QDate to)
{
    TBilFilterValue value;
    value.From = from;
    value.To = to;
    return value;
}

QString WhereOf(const QString& sql)
{
    const qsizetype where = sql.indexOf(QLatin1String(" Where "));
    return where < 0 ? QString() : sql.mid(where + 7);
}

kis::Variant ParamOf(const TBilQuery& query, const QString& name)
{
    for (const auto& [param, value] : query.Params)
        if (param == name)
            return value;
    ADD_FAILURE() << "no parameter " << name.toStdString();
    return {};
}

// Every kind restricts its column by bound values only; the period bounds the days read too.
TEST(BilFilter, EveryKindBindsItsValuesInItsCondition)
{
    struct Case
    {
        TFiltreType Type;
        TBilFilterValue Value;
        QString Where;
        std::vector<std::pair<QString, kis::Variant>> Params;
    };
    const QDate from(2008, 1, 1);
    const QDate to(2008, 12, 31);
    const std::vector<Case> cases = {
        {ftAgenda, Ids({1, 3}), "(ID_AGENDY in (:AGENDA_0,:AGENDA_1))", {{"AGENDA_0", 1}, {"AGENDA_1", 3}}},
        {ftPeriod,
         Period(from, to),
         "(Datum >= :OBDOBI_OD) And (Datum <= :OBDOBI_DO)",
         {{"OBDOBI_OD", from}, {"OBDOBI_DO", to}, {"ADATUM_OD", from}, {"ADATUM_DO", to}}},
        {ftWorker, Ids({7}), "(ID_PRACOVNIKA in (:PRACOVNIK_0))", {{"PRACOVNIK_0", 7}}},
        {ftUtvar, Ids({2, 4}), "(ID_UTVARU in (:UTVAR_0,:UTVAR_1))", {{"UTVAR_0", 2}, {"UTVAR_1", 4}}},
        {ftVozidlo, Ids({5}), "(ID_VOZIDLA in (:VOZIDLO_0))", {{"VOZIDLO_0", 5}}},
        {ftStroj, Ids({9}), "(ID_STROJE in (:STROJ_0))", {{"STROJ_0", 9}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(FilterItemName(c.Type).toStdString());
        const TBilQuery query = BuildBilanceQuery({{c.Type, c.Value}}, {}, {}, true);
        EXPECT_EQ(WhereOf(query.SQL), c.Where);
        EXPECT_FALSE(query.SQL.contains(QLatin1String("2008")));
        for (const auto& [name, value] : c.Params)
            EXPECT_EQ(ParamOf(query, name), value) << name.toStdString();
    }
    // Two kinds join with "And"; an item that chooses nothing adds no condition; none: no Where.
    const TBilQuery both =
        BuildBilanceQuery({{ftAgenda, Ids({2})}, {ftUtvar, Ids({})}, {ftStroj, Ids({4})}}, {}, {}, true);
    EXPECT_EQ(WhereOf(both.SQL), "(ID_AGENDY in (:AGENDA_0)) And (ID_STROJE in (:STROJ_0))");
    const TBilQuery none = BuildBilanceQuery({{ftUtvar, Ids({})}}, {}, {}, true);
    EXPECT_FALSE(none.SQL.contains(QLatin1String("Where")));
    EXPECT_TRUE(ParamOf(none, "ADATUM_OD").IsNull());
}

std::vector<TBilOptionsItem> Options()
{
    TBilOptionsItem work;
    work.IDAgendy = 1;
    work.ModuleName = "workreports";
    work.ColumnOptions = {"Y=Ypsilon,90", "Z=Zet", "CELKOVA_CASTKA=Částka,100,TcxCurrencyEditProperties"};
    TBilOptionsItem machines;
    machines.IDAgendy = 3;
    machines.ModuleName = "machinelog";
    machines.ColumnOptions = {"X=Iks,40", "Y=Jiné Y,200", "BAD NAME=x", "Y=Znovu,1"};
    return {work, machines};
}

TEST(BilFilter, ColumnsFollowTheChosenAgendasOrTheLoadedModules)
{
    const std::vector<TBilOptionsItem> options = Options();
    const auto selectList = [](const TBilQuery& query) {
        return query.SQL.section(QLatin1String("Select "), 1)
            .section(QLatin1String(" From"), 0, 0)
            .split(u',');
    };
    // Agenda 3 before agenda 1: its columns first, each once; an agenda without options adds none.
    const QStringList chosen =
        selectList(BuildBilanceQuery({{ftAgenda, Ids({3, 1, 8})}}, options, {}, false));
    EXPECT_EQ(chosen.mid(0, 7), QStringList({"ID", "ID_REFERENCE", "ID_AGENDY", "STRANA", "TYP", "ID_MJ",
                                             "ID_REFERENCE_PRIM"}));
    EXPECT_EQ(chosen.mid(7, 4), QStringList({"X", "Y", "Z", "CELKOVA_CASTKA"}));
    // A name that is no plain column never reaches the statement.
    EXPECT_FALSE(chosen.join(u',').contains(QLatin1String("BAD")));
    // The sums' contributions come with the amount.
    EXPECT_TRUE(chosen.join(u',').contains(QLatin1String("AS BILANCE")));
    // Without the agenda item: the agendas of the loaded modules only.
    const QStringList loaded = selectList(BuildBilanceQuery({}, options, {"machinelog"}, false));
    EXPECT_EQ(loaded.mid(7), QStringList({"X", "Y"}));

    const std::optional<TBilColumnOption> y = FindColumnOption(options, "y");
    ASSERT_TRUE(y);
    EXPECT_EQ(y->Caption, "Ypsilon");
    EXPECT_EQ(y->Width, 90);
    EXPECT_EQ(FindColumnOption(options, "Z")->Width, 80);
    EXPECT_EQ(FindColumnOption(options, "CELKOVA_CASTKA")->PropertiesClass, "TcxCurrencyEditProperties");
}

TEST(BilFilter, ModulesOfferTheirFilterKinds)
{
    EXPECT_EQ(OfferedFilterTypes({"vehiclelog"}, false),
              QList<TFiltreType>({ftAgenda, ftPeriod, ftUtvar, ftVozidlo}));
    EXPECT_EQ(OfferedFilterTypes({"globalni", "telefony"}, false), QList<TFiltreType>());
    EXPECT_EQ(OfferedFilterTypes({"MachineLog", "workreports"}, false),
              QList<TFiltreType>({ftAgenda, ftPeriod, ftWorker, ftUtvar, ftStroj}));
    EXPECT_EQ(OfferedFilterTypes({}, true).size(), ciFiltreTypesCount);
}

TEST(BilFilter, ValuesConvertOrSayWhyNot)
{
    struct Case
    {
        TFiltreType Type;
        QString Value;
        bool Valid;
    };
    for (const Case& c : std::vector<Case>{{ftAgenda, "1,3", true},
                                           {ftWorker, "12", true},
                                           {ftPeriod, "1.1.2008|31.12.2008", true},
                                           {ftPeriod, "1.1.2008", false},
                                           {ftPeriod, "2008-01-01|31.12.2008", false},
                                           {ftUtvar, "1) OR (1=1", false},
                                           {ftStroj, "4,x", false}}) {
        TBilFilterValue value;
        QString reason;
        EXPECT_EQ(ParseFilterValue(c.Type, c.Value, &value, &reason), c.Valid) << c.Value.toStdString();
        EXPECT_EQ(reason.isEmpty(), c.Valid);
    }
    EXPECT_EQ(TrimFilterName("Obdobi=1.1.2008|31.12.2008"), "1.1.2008|31.12.2008");
    EXPECT_EQ(TrimFilterName("bez rovnítka"), "");
    EXPECT_EQ(CommaText({"a", "b c", "d,e"}), "a,\"b c\",\"d,e\"");
    EXPECT_EQ(FromCommaText("a,\"b c\",\"d,e\""), QStringList({"a", "b c", "d,e"}));
}

TEST(BilSavedFilters, KeysOfLaterSavesAddToASectionAndTheTextRoundTrips)
{
    TBilSavedFilters store;
    store.WriteValue("Měsíc", "Agenda", "1,3");
    store.WriteValue("Měsíc", "Obdobi", "1.1.2008|31.1.2008");
    // Saved again with the period only: the agenda key stays.
    store.WriteValue("měsíc", "OBDOBI", "1.2.2008|29.2.2008");
    store.WriteValue("Prázdný", "Utvar", "");
    EXPECT_EQ(store.SectionText("MĚSÍC"), "Agenda=1,3\r\nObdobi=1.2.2008|29.2.2008");

    TBilSavedFilters loaded;
    loaded.SetText(store.Text());
    EXPECT_EQ(loaded.Sections(), QStringList({"Měsíc", "Prázdný"}));
    EXPECT_EQ(loaded.Text(), store.Text());
    loaded.EraseSection("prázdný");
    EXPECT_FALSE(loaded.HasSection("Prázdný"));
}

TEST(BilFilterFile, AFilterGoesOutAndComesBackThroughAFile)
{
    QTemporaryDir folder;
    const QString path = QDir(folder.path()).filePath("Výroba.flt");
    ASSERT_FALSE(WriteFilterFile(path, {{"Agenda", "1,3"}, {"Obdobi", "1.1.2008|31.12.2008"}}));
    // Writing again keeps what else the file holds.
    ASSERT_FALSE(WriteFilterFile(path, {{"Stroj", "4"}}));
    const TBilFilterFile read = ReadFilterFile(path);
    EXPECT_EQ(read.ErrorText, "");
    EXPECT_EQ(read.Filter, "Agenda=1,3\r\nObdobi=1.1.2008|31.12.2008\r\nStroj=4");

    // Renamed, its section no longer matches: nothing is restored.
    const QString renamed = QDir(folder.path()).filePath("Jiný.flt");
    ASSERT_TRUE(QFile::rename(path, renamed));
    const TBilFilterFile other = ReadFilterFile(renamed);
    EXPECT_EQ(other.ErrorText, "");
    EXPECT_EQ(other.Filter, "");
}

// A file from elsewhere is data: unknown keys and sections are skipped, and a value that is no ID
// or date is refused with the file's line, whatever it would do to a statement.
TEST(BilFilterFile, AHostileFileIsReadAsDataOnly)
{
    QTemporaryDir folder;
    const TBilFilterFile skipped =
        ReadFilterFile(WriteFilterText(folder, "f.flt",
                                       "[jiny]\r\nAgenda=99\r\n[F]\r\n; poznámka\r\nSQL=drop table "
                                       "X\r\nAgenda=2\r\nAgenda=5\r\nnesmysl\r\n"));
    EXPECT_EQ(skipped.ErrorText, "");
    EXPECT_EQ(skipped.Filter, "Agenda=2");

    const QString injected = WriteFilterText(folder, "g.flt", "[g]\nAgenda=1\nUtvar=1) OR (1=1\nStroj=4\n");
    const TBilFilterFile refused = ReadFilterFile(injected);
    // The items read before the bad value stay; nothing after it is taken.
    EXPECT_TRUE(refused.Read);
    EXPECT_EQ(refused.Filter, "Agenda=1");
    EXPECT_TRUE(refused.ErrorText.contains(QStringLiteral("řádek 3"))) << refused.ErrorText.toStdString();
    EXPECT_TRUE(refused.ErrorText.contains(injected));

    const TBilFilterFile badDate =
        ReadFilterFile(WriteFilterText(folder, "h.flt", "[h]\nObdobi=31.2.2008|1.3.2008\n"));
    EXPECT_TRUE(badDate.ErrorText.contains(QStringLiteral("řádek 2")));

    const TBilFilterFile huge =
        ReadFilterFile(WriteFilterText(folder, "i.flt", QByteArray(2 * 1024 * 1024, 'A')));
    EXPECT_FALSE(huge.ErrorText.isEmpty());
    EXPECT_FALSE(huge.Read);
    EXPECT_FALSE(ReadFilterFile(QDir(folder.path()).filePath("chybi.flt")).ErrorText.isEmpty());
}

// Filter files no program writes: one over the bound is refused unread, and is not overwritten when
// a filter is saved into it; junk lines, binary data and an endless line leave the filter readable;
// a file of a great many keys keeps them all when a filter is saved into it.
TEST(BilFilterFile, HostileFilesAreRefusedOrReadForTheirFilter)
{
    QTemporaryDir folder;
    const QString huge = WriteFilterText(folder, "velky.flt", "[velky]\r\nAgenda=2\r\n");
    GrowFile(huge, ciMaxFilterFileSize + 1);
    const QString refusal =
        QStringLiteral("Soubor filtru „%1“: Soubor má 1,1 MB, může mít nejvýše 1 MB.").arg(huge);
    EXPECT_EQ(ReadFilterFile(huge).ErrorText, refusal);
    EXPECT_EQ(WriteFilterFile(huge, {{"Agenda", "1"}}), refusal);
    EXPECT_EQ(QFileInfo(huge).size(), ciMaxFilterFileSize + 1);

    const struct
    {
        const char* Name;
        QByteArray Content;
        const char* Filter;
    } files[] = {
        {"smeti.flt", "[smeti]\r\n" + QByteArray(200000, '\n').replace('\n', "x\r\n") + "Agenda=2\r\n",
         "Agenda=2"},
        {"binarni.flt", RandomBytes(64 * 1024), ""},
        {"radek.flt", "[radek]\r\nAgenda=2\r\nX=" + QByteArray(900000, 'x') + "\r\n", "Agenda=2"},
    };
    for (const auto& file : files) {
        SCOPED_TRACE(file.Name);
        const TBilFilterFile read = ReadFilterFile(WriteFilterText(folder, file.Name, file.Content));
        EXPECT_EQ(read.ErrorText, "");
        EXPECT_EQ(read.Filter, file.Filter);
    }

    QByteArray keys = "[klice]\r\n";
    int count = 0;
    while (keys.size() < ciMaxFilterFileSize - 100)
        keys += "k" + QByteArray::number(count++) + "=1\r\n";
    const QString many = WriteFilterText(folder, "klice.flt", keys);
    ASSERT_FALSE(WriteFilterFile(many, {{"Agenda", "3"}}));
    TBilSavedFilters saved;
    QFile written(many);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    saved.SetText(QString::fromLatin1(written.readAll()));
    EXPECT_EQ(saved.SectionText("klice").count(u'\n'), count);
    EXPECT_EQ(ReadFilterFile(many).Filter, "Agenda=3");
}

} // namespace
