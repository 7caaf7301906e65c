/*
 * Parses XML descriptions of telephone exchanges and checks what the parsed format hands to a
 * database import: connection text, query, column sources and call-type mapping. Parsing yields
 * one object that offers both the typed node and the raw document. Broken or too deeply nested XML
 * is refused with an error.
 */
#include "TelTestSupport.h"

#include "telefony/core/tel_u_callformat.h"
#include "telefony/core/tel_u_errors.h"

#include <gtest/gtest.h>

using namespace telefony;

TEST(TelCallFormat, PbxDatabaseNodesAreKeptForTheDatabaseImport)
{
    const auto format = TTelCallFormat::Parse(R"(<?xml version="1.0"?>
<pbx name="Ústředna s databází" extension="">
  <parser class="TTelDBReader">
    <columns>
      <SourceNumber columnSource="CALLER" format=""/>
      <callType columnSource="KIND"><ctText text="SMS"/></callType>
      <CALLTYPE columnSource="OTHER"/>
    </columns>
    <options>
      <connections><connection connectionString="Provider=X;User=%db_user_name%;Data Source=%DB_NAME%"/></connections>
      <dataSources><source><query>
        select * from CALLS order by STARTED
      </query></source></dataSources>
      <baudRate>9600</baudRate>
    </options>
  </parser>
</pbx>)");
    const TTelFormatNode& node = format->PbxNode();
    EXPECT_EQ(node.ParserClass(), QStringLiteral("TTelDBReader"));
    // The placeholders between percent signs come back unexpanded.
    EXPECT_EQ(node.ConnectionString(),
              QStringLiteral("Provider=X;User=%db_user_name%;Data Source=%DB_NAME%"));
    // The line breaks and indentation around the query are trimmed.
    EXPECT_EQ(node.QueryText(), QStringLiteral("select * from CALLS order by STARTED"));
    ASSERT_NE(node.FindColumn(u"sourceNumber"), nullptr);
    // Lookup ignores case by default, and the first match in document order wins: callType with
    // KIND, not the later CALLTYPE with OTHER.
    EXPECT_EQ(node.FindColumn(u"sourceNumber")->ColumnSource(), QStringLiteral("CALLER"));
    EXPECT_EQ(node.FindColumn(u"CallType")->ColumnSource(), QStringLiteral("KIND"));
    // The call-type mapping comes from the first element named exactly "callType".
    ASSERT_NE(node.FindColumn(u"callType", Qt::CaseSensitive), nullptr);
    // The element ctText yields TEXT, and its text attribute "SMS" is matched regardless of case.
    EXPECT_EQ(node.FindColumn(u"callType", Qt::CaseSensitive)->CallTypeOf(u"sms"), QStringLiteral("TEXT"));
    // The rest of the document stays readable, for the PBX register's serial settings.
    EXPECT_EQ(format->Document().Child(u"parser")->Child(u"options")->Child(u"baudRate")->Text(),
              QStringLiteral("9600"));
}

TEST(TelCallFormat, MissingDatabaseNodesGiveEmptyTexts)
{
    // Here the connection is absent altogether and the source has no query; both read as empty
    // texts without an exception.
    const auto format =
        TTelCallFormat::Parse(R"(<pbx><parser class="TTelDBReader"><options>)"
                              R"(<dataSources><source/></dataSources></options></parser></pbx>)");
    EXPECT_TRUE(format->PbxNode().ConnectionString().isEmpty());
    EXPECT_TRUE(format->PbxNode().QueryText().isEmpty());
    EXPECT_THROW(TTelCallFormat::Parse("<pbx><parser></pbx>"), ETelError);
}

TEST(TelCallFormat, DeeplyNestedDescriptionIsRefused)
{
    // A hostile description nests 30 000 elements; reading it element by element must not
    // exhaust the stack.
    constexpr int depth = 30000;
    // The XML is well formed, so depth is the one reason to refuse it.
    QByteArray xml;
    for (int i = 0; i < depth; ++i)
        xml += "<a>";
    for (int i = 0; i < depth; ++i)
        xml += "</a>";
    try {
        TTelCallFormat::Parse(xml);
        FAIL() << "a description nested so deep must be refused";
    } catch (const ETelError& error) {
        // Checking the wording tells the depth limit from an ordinary syntax error.
        EXPECT_TRUE(error.Message().contains(QStringLiteral("vnořen"))) << error.Message().toStdString();
    }
    // The call lists report the same refusal under their own exception types.
    EXPECT_THROW(TTelOperatorCallList list(xml), ETelOperatorFileReadError);
    EXPECT_THROW(TTelPbxCallList list(xml), ETelPbxFileReadError);
}
