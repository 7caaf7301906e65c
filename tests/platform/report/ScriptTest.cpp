/*
 * Runs small reports whose events hold JavaScript and checks what the scripts change on the page,
 * which objects and values they reach, and how their faults and limits come back as a ReportError.
 * Tests write scripts into the layout through main and then call RunText for the first page's text
 * or RunError for the message. Repeated runs on one Report also show that a failed script leaves
 * nothing behind for the next run.
 */
#include "ReportFixture.h"

#include "report/ReportError.h"
#include "report/ScriptFunctions.h"

using namespace kis::report;
using namespace kis::report::test;
using kis::Variant;

namespace {

// Holds a report of three firms, Firma 1 to Firma 3 in region A, with a detail of two components:
// dbName at index 0 and the empty label lblNote at index 1. Tests reach the label by that index,
// so the order in SetUp matters.
class ReportScripts : public ::testing::Test
{
protected:
    void SetUp() override
    {
        auto layout = std::make_unique<Layout>();
        layout->Name = QStringLiteral("Report");
        main = layout.get();
        main->Main.Detail->Height = 5;
        AddField(*main->Main.Detail, QStringLiteral("dbName"), QStringLiteral("NAZEV"), 0);
        AddText(*main->Main.Detail, QStringLiteral("lblNote"), QString(), 60);
        // The report owns the layout from here on. main still points at the same object, which is
        // how a test changes scripts between runs.
        report.SetTemplate(std::move(layout));
        report.AddPipeline(firms.get());
        report.SetMainPipeline(firms.get());
        // Short enough that the test with an endless loop ends quickly.
        report.SetScriptTimeLimit(std::chrono::milliseconds(200));
    }

    QString RunText() { return report.Run()->PageText(0); }

    // The message of the ReportError a run raises; empty (and a failure) when it raises none.
    QString RunError()
    {
        try {
            report.Run();
        } catch (const ReportError& error) {
            return error.Message();
        }
        ADD_FAILURE() << "the run did not fail";
        return {};
    }

    Report report;
    Layout* main = nullptr;
    std::unique_ptr<MemoryPipeline> firms = FirmsPipeline({QStringLiteral("A")}, 3);
};

} // namespace

TEST_F(ReportScripts, EventsDecideWhatPrints)
{
    main->Script = QStringLiteral("var printed = 0;\nfunction Note(n) { return 'řádek ' + n; }");
    // The band's event runs before those of its components, so Note sees printed already raised.
    // Firma 1 makes it 1, the hidden Firma 2 leaves it alone, and Firma 3 makes it 2. Visible is
    // set for each record, both ways.
    main->Main.Detail->BeforePrint =
        QStringLiteral("Detail.Visible = plFirmy['NAZEV'] != 'Firma 2';\nif (Detail.Visible) printed++;");
    static_cast<Component&>(*main->Main.Detail->Components[1]).BeforePrint =
        QStringLiteral("lblNote.Text = Note(printed) + ' z ' + plFirmy.FieldValue('KRAJ');");
    EXPECT_EQ(RunText(), QStringLiteral("Firma 1\nřádek 1 z A\nFirma 3\nřádek 2 z A"));
    // The stored layout is as designed; a run changes only its own copy.
    EXPECT_TRUE(main->Main.Detail->Visible);
    EXPECT_TRUE(static_cast<StaticText&>(*main->Main.Detail->Components[1]).Text.isEmpty());
}

TEST_F(ReportScripts, ParametersVariablesAndPagesReachScripts)
{
    main->Parameters.push_back({QStringLiteral("AOD"), QString(), QStringLiteral("Od"), ParamType::Date,
                                Variant(QDate(2024, 3, 1))});
    main->Parameters.push_back({QStringLiteral("pKdo"), QStringLiteral("AKDO"), QStringLiteral("Kdo"),
                                ParamType::String, Variant(QStringLiteral("Novák"))});
    CalcVariable& count = Add<CalcVariable>(*main->Main.Detail, QStringLiteral("varCount"), 120, 0);
    count.Calc = CalcType::Count;
    // Writes the second parameter under its other name, AKDO, while the detail reads it as pKdo:
    // both must lead to one value, and Svoboda must replace the default Novák.
    main->BeforeOpenDataPipelines = QStringLiteral("Report.Parameters['AKDO'] = 'Svoboda';");
    // A date parameter arrives as a JavaScript date, hence getFullYear. varCount.Value already
    // includes the current record when this event runs, so the first firm shows 1; the extra line
    // after each note is varCount itself printing.
    main->Main.Detail->BeforePrint = QStringLiteral(
        "lblNote.Text = Report.Parameters['AOD'].getFullYear() + ' ' + Report.Parameters['pKdo'] + ' ' + "
        "Report.PageNo + ' ' + varCount.Value;");
    EXPECT_EQ(RunText(),
              QStringLiteral("Firma 1\n2024 Svoboda 1 1\n1\nFirma 2\n2024 Svoboda 1 2\n2\nFirma 3\n"
                             "2024 Svoboda 1 3\n3"));
}

TEST_F(ReportScripts, ScriptsReachNoFilesNetworkOrModules)
{
    const char* const attempts[] = {
        "readFile('/etc/passwd')",
        "new XMLHttpRequest()",
        "require('fs')",
        "import('/etc/passwd')",
        "Qt.include('/etc/passwd')",
        "load('/etc/passwd')",
        "fetch('http://127.0.0.1/')",
        "console.log('x')",
        "importScripts('/etc/passwd')",
        "Report.Parameters.constructor.constructor('return this')().Qt.openUrlExternally('file:///etc')",
    };
    // An attempt that quietly did nothing would fail as well, because RunError demands an error.
    // Only the start of the message is compared, since the attempts may fail for different
    // reasons.
    for (const char* attempt : attempts) {
        main->BeforeOpenDataPipelines = QString::fromLatin1(attempt);
        const QString error = RunError();
        EXPECT_TRUE(
            error.startsWith(QStringLiteral("Chyba ve skriptu sestavy (Report.BeforeOpenDataPipelines)")))
            << attempt << ": " << error.toStdString();
    }
}

TEST_F(ReportScripts, AnEndlessScriptIsInterrupted)
{
    main->Main.Detail->BeforePrint = QStringLiteral("while (true) {}");
    const QString error = RunError();
    EXPECT_TRUE(error.contains(QStringLiteral("Detail.BeforePrint"))) << error.toStdString();
    EXPECT_TRUE(error.contains(QStringLiteral("přerušen"))) << error.toStdString();
    // The engine is usable again after an interruption.
    main->Main.Detail->BeforePrint.clear();
    EXPECT_TRUE(RunText().startsWith(QStringLiteral("Firma 1")));
}

// The memory is bound whether a script grows one value or many small ones, in one call or across
// the calls of its events.
TEST_F(ReportScripts, AScriptThatAllocatesWithoutEndIsStopped)
{
    // Long enough that the memory limit, not the clock, is what stops the scripts.
    report.SetScriptTimeLimit(std::chrono::seconds(60));
    report.SetScriptMemoryLimit(std::int64_t(64) << 20);
    // The first script doubles one string, and indexOf makes the engine read the joined characters
    // rather than put the joining off. The second grows an array within one call. The third ends
    // its loop in each call but keeps the strings in the global kept, so the memory has to be
    // counted across the events of many records.
    const char* const scripts[] = {
        "var s = 'x'; while (true) { s = s + s; s.indexOf('y'); }",
        "var rows = []; while (true) rows.push({ name: 'Firma', n: rows.length });",
        "for (var i = 0; i < 20000; ++i) kept.push('řádek ' + i + ' ' + plFirmy['NAZEV']);",
    };
    for (const char* script : scripts) {
        SCOPED_TRACE(script);
        main->Script = QStringLiteral("var kept = [];");
        main->Main.Detail->BeforePrint = QString::fromUtf8(script);
        firms = FirmsPipeline({QStringLiteral("A")}, 1000);
        // The assignment above destroyed the pipeline the report was pointing to, so the new one
        // must be registered before the next run.
        report.ClearPipelines();
        report.AddPipeline(firms.get());
        report.SetMainPipeline(firms.get());
        EXPECT_EQ(RunError(), QStringLiteral("Skript sestavy (Detail.BeforePrint) použil příliš mnoho paměti "
                                             "(více než 64 MB) a byl přerušen."));
    }
    // The engine and its memory go with the run; the next run has its own.
    main->Main.Detail->BeforePrint = QStringLiteral("var a = []; for (var i = 0; i < 1000; ++i) a.push(i);");
    // The limit of 64 MB still holds here: a thousand records each fill an array of a thousand
    // numbers, and that must not add up to a stop.
    EXPECT_TRUE(RunText().startsWith(QStringLiteral("Firma 1")));
}

TEST_F(ReportScripts, FaultsNameTheEventAndLine)
{
    main->Main.Detail->BeforePrint = QStringLiteral("var a = 1;\nundefinedThing.x = 2;");
    EXPECT_EQ(RunError(), QStringLiteral("Chyba ve skriptu sestavy (Detail.BeforePrint): ReferenceError: "
                                         "undefinedThing is not defined (řádek 2)"));
    main->Main.Detail->BeforePrint = QStringLiteral("Detail.Name = 'Jiny';");
    EXPECT_TRUE(RunError().contains(QStringLiteral("nelze ve skriptu měnit")));
    // Plain JavaScript would add an unknown property without a word; here a mistyped name has to
    // raise an error.
    main->Main.Detail->BeforePrint = QStringLiteral("Detail.NoSuchProperty = 1;");
    EXPECT_EQ(RunError(),
              QStringLiteral("Chyba ve skriptu sestavy (Detail.BeforePrint): TypeError: Prvek Detail "
                             "nemá vlastnost NoSuchProperty. (řádek 1)"));
    // With the event empty, the error can come only from the report's own script.
    main->Main.Detail->BeforePrint.clear();
    main->Script = QStringLiteral("function (");
    EXPECT_TRUE(
        RunError().startsWith(QStringLiteral("Chyba ve skriptu sestavy (Report.Script): SyntaxError")));
}

TEST_F(ReportScripts, RegisteredFunctionsGetTheObjectsTheyAreGiven)
{
    DataPipeline* seen = nullptr;
    int calls = 0;
    // The handler reads its arguments by position from 0. It captures the test's locals by
    // reference, so it must be unregistered before they go out of scope.
    ScriptFunctions::Register(
        {QStringLiteral("TestDescribe"), QStringLiteral("Developer"),
         QStringLiteral("function TestDescribe(PipeLine: TppDBPipeLine; Text: string; N: "
                        "Integer): string;"),
         true, [&](ScriptCall& call) {
             ++calls;
             seen = call.Pipeline(0);
             // Argument 1 is a text, so asking for it as a pipeline must give null; otherwise the
             // printed x7 would end in an exclamation mark.
             return call.Text(1) + QString::number(call.Integer(2)) +
                    (call.Pipeline(1) ? QStringLiteral("!") : QString());
         }});
    main->Main.Detail->BeforePrint = QStringLiteral("lblNote.Text = TestDescribe(plFirmy, 'x', 7);");
    EXPECT_EQ(RunText(), QStringLiteral("Firma 1\nx7\nFirma 2\nx7\nFirma 3\nx7"));
    EXPECT_EQ(seen, firms.get());
    EXPECT_EQ(calls, 3);

    // A ReportError thrown in C++ must reach the script as an ordinary Error and come out with the
    // event and line added. The return type is written out because a body that only throws would
    // be deduced as void.
    ScriptFunctions::Register(
        {QStringLiteral("TestFail"), QStringLiteral("Developer"), QString(), true,
         [](ScriptCall&) -> QString { throw ReportError(QStringLiteral("Nejde to.")); }});
    main->Main.Detail->BeforePrint = QStringLiteral("TestFail();");
    EXPECT_EQ(RunError(),
              QStringLiteral("Chyba ve skriptu sestavy (Detail.BeforePrint): Error: Nejde to. (řádek 1)"));
    ScriptFunctions::Unregister(QStringLiteral("TestDescribe"));
    ScriptFunctions::Unregister(QStringLiteral("TestFail"));
}
