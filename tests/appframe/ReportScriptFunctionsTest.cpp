/*
 * Checks the functions that report scripts can call: their registration, the replacement of a
 * macro in SQL text, and their answers inside a running report. The first two tests call the C++
 * side directly. The last one builds a layout with parameters and pipelines, lets a BeforePrint
 * script join the answers into a label, and reads them from the printed page.
 */
#include "../platform/report/ReportFixture.h"

#include "appframe/models/ac_ReportScriptFunctions.h"

#include "report/ReportError.h"
#include "report/ScriptFunctions.h"

using namespace kis::report;
using namespace kis::report::test;
using kis::Variant;

TEST(ReportScriptFunctions, AreRegisteredInTheirOrderWithSignatures)
{
    const QStringList names = ReportScriptFunctionNames();
    ASSERT_EQ(names.size(), 23);
    EXPECT_EQ(names.first(), QStringLiteral("SQLText"));
    EXPECT_EQ(names.last(), QStringLiteral("SetKestrovanDefaultChartColors"));
    ScriptFunction function;
    ASSERT_TRUE(ScriptFunctions::Find(QStringLiteral("GetFirmaICO"), function));
    EXPECT_EQ(function.Category, QStringLiteral("CompanyInfo"));
    EXPECT_EQ(function.Signature, QStringLiteral("function GetFirmaICO(DatumCas: DateTime): string;"));
    ASSERT_TRUE(ScriptFunctions::Find(QStringLiteral("SetKestrovanDefaultChartColors"), function));
    EXPECT_FALSE(function.HasParams);
}

TEST(ReportScriptFunctions, AMacroReplacesWholeTokensWithCheckedValuesOnly)
{
    // The name ID occurs as a plain column, as the macro :ID twice, and as the start of :ID_FIRMY.
    // Only the two whole :ID tokens may change.
    const QString sql =
        QStringLiteral("SELECT * FROM T WHERE ID IN (:ID) AND ID_FIRMY = :ID_FIRMY OR X = :ID");
    // Accepted are a number, a list of numbers and one quoted text with doubled apostrophes.
    // Blanks around the value are cut but those inside stay: " 1, -2 ,3 " becomes "1, -2 ,3".
    struct Case
    {
        const char* value;
        const char* expected; // null: refused
    } cases[] = {
        {"7", "SELECT * FROM T WHERE ID IN (7) AND ID_FIRMY = :ID_FIRMY OR X = 7"},
        {" 1, -2 ,3 ", "SELECT * FROM T WHERE ID IN (1, -2 ,3) AND ID_FIRMY = :ID_FIRMY OR X = 1, -2 ,3"},
        {"'O''Neil'", "SELECT * FROM T WHERE ID IN ('O''Neil') AND ID_FIRMY = :ID_FIRMY OR X = 'O''Neil'"},
        {"1); DROP TABLE X; --", nullptr},
        {"'a' OR '1'='1'", nullptr},
        {"ID", nullptr},
        {"", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        if (c.expected) {
            EXPECT_EQ(SubstituteMacro(sql, QStringLiteral("ID"), QString::fromUtf8(c.value)),
                      QString::fromUtf8(c.expected));
        } else {
            EXPECT_THROW(SubstituteMacro(sql, QStringLiteral("ID"), QString::fromUtf8(c.value)), ReportError);
        }
    }
    // Text without the macro is left alone, whatever the value.
    EXPECT_EQ(SubstituteMacro(sql, QStringLiteral("NENI"), QStringLiteral("1; --")), sql);
}

TEST(ReportScriptFunctions, AnswerFromTheRunningReport)
{
    Report report;
    auto layout = std::make_unique<Layout>();
    layout->Main.Detail->Height = 5;
    AddText(*layout->Main.Detail, QStringLiteral("lblOut"), QString(), 0).Width = 190;
    Image& logo = Add<Image>(*layout->Main.Detail, QStringLiteral("imgLogo"), 0, 5);
    // The picture only has to be non-empty, so that the script has something to take away.
    logo.Picture = QByteArray("\x89PNG\r\n\x1a\n", 8);
    // The two user names differ only in case. Asking for 'TYP' gives the value of B, the later
    // one, while 'a' finds the parameter A by its name, again regardless of case.
    for (const auto& [name, user, value] :
         {std::tuple{"A", "Typ", "první"}, std::tuple{"B", "typ", "druhý"}}) {
        ReportParameter parameter;
        parameter.Name = QString::fromUtf8(name);
        parameter.UserName = QString::fromUtf8(user);
        parameter.Value = Variant(QString::fromUtf8(value));
        layout->Parameters.push_back(parameter);
    }
    // Ten answers joined by '|', so that a single label shows them all and a wrong one can be told
    // by its position.
    layout->Main.Detail->BeforePrint = QStringLiteral(
        "lblOut.Text = [GetParameter(Report.Parameters, 'TYP'), GetParameter(Report.Parameters, 'a'), "
        "'[' + GetParameter(Report.Parameters, 'nic') + ']', PipeLineEof(plJiny), GetSystemUP('Sklad'), "
        "SetChartColor(-1, 255), SetChartColor(0, 255), SetChartColor(99, 255), GetFirmaLogos('1.1.2020', "
        "imgLogo.Picture), "
        "GetUserFullName('1.1.2020') + '.'].join('|');");
    report.SetTemplate(std::move(layout));
    const std::unique_ptr<MemoryPipeline> firms = FirmsPipeline({QStringLiteral("A")}, 1);
    MemoryPipeline other(QStringLiteral("plJiny"), {QStringLiteral("X")}, {{Variant(1)}});
    report.AddPipeline(firms.get());
    report.AddPipeline(&other);
    const std::unique_ptr<Document> document = report.Run();
    // An unknown parameter gives an empty text between the brackets, plJiny still stands on its
    // one row, and of the colour indexes -1, 0 and 99 only 0 is accepted. The user's full name is
    // empty, which leaves the dot.
    EXPECT_EQ(document->PageText(0), QStringLiteral("druhý|první|[]|False|2|False|True|False|NOT OK|."));
    // Without a letterhead the picture is emptied.
    for (const Item& item : document->Pages.at(0).Items)
        EXPECT_TRUE(item.Kind != ItemKind::Image || item.Picture.isNull());
    // The palette is the report's own: the run's change stays with it and no other report sees it.
    EXPECT_EQ(report.ChartPalette().at(0), QColor(255, 0, 0));
    EXPECT_NE(Report().ChartPalette().at(0), QColor(255, 0, 0));
}
