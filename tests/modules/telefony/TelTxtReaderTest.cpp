/*
 * Checks how text files become calls, through the operator and PBX call lists. A test builds a
 * small XML description, writes its lines to a temporary file, imports it and looks at the calls
 * and the collected messages. The two lists treat a bad line differently: in an operator statement
 * it fails the format node and the next node is tried, while a PBX list drops the line and keeps
 * the others. Each read replaces the list it fills, but the messages pile up until a test clears
 * them.
 */
#include "TelTestSupport.h"

#include "telefony/core/tel_u_calllist.h"
#include "telefony/core/tel_u_errors.h"

#include "core/Cp1250.h"

#include <QStringList>

#include <gtest/gtest.h>

using namespace telefony;
using teltest::At;

namespace {

// Separated statement lines: date;time;destination;target;price.
const QString StatementColumns = QStringLiteral(R"(<date columnID="0"/><time columnID="1"/>)"
                                                R"(<destNumber columnID="2"/><target columnID="3"/>)"
                                                R"(<price columnID="4"/>)");

// Puts the semicolon separator in front of the given options, so a caller adds only what differs,
// such as a skipLine.
QString Separated(const QString& columns, const QString& options = {})
{
    return teltest::TextParser(columns, QStringLiteral("<separator>;</separator>") + options);
}

// Keeps the list of the last read as a member, so a test can look at its calls after the helper
// has returned. Statement and PBX reads have a list each and share the file name and the messages.
class TelTxtReader : public ::testing::Test
{
protected:
    // Reads `lines` as an operator statement with one format node.
    bool ReadStatement(const QString& node, const QStringList& lines)
    {
        // The earlier list is destroyed here with its calls, so a reference taken from GetCall
        // must not be used after another read.
        m_operator = std::make_unique<TTelOperatorCallList>(teltest::OperatorDescription(node));
        // Set before the import, which reports through it while it runs.
        m_operator->OnReadError = [this](const QString& message) { m_errors.append(message); };
        return m_operator->ImportFromFile(WriteLines(lines));
    }
    // Reads `lines` as PBX output.
    bool ReadPbx(const QString& parser, const QStringList& lines, const QString& prefixes = {})
    {
        m_pbx = std::make_unique<TTelPbxCallList>(teltest::PbxDescription(parser));
        m_pbx->OnReadError = [this](const QString& message) { m_errors.append(message); };
        // Also called with no prefixes, which leaves the dialing codes of the description in
        // force; given ones replace them.
        m_pbx->SetPrefixes(prefixes);
        return m_pbx->ImportFromFile(WriteLines(lines));
    }
    QString WriteLines(const QStringList& lines)
    {
        // The lines are joined, so the last one has no line end. Each read overwrites the same
        // file.
        return teltest::WriteFile(m_dir, QStringLiteral("data.txt"),
                                  lines.join(QStringLiteral("\r\n")).toUtf8());
    }

    QTemporaryDir m_dir;
    std::unique_ptr<TTelOperatorCallList> m_operator;
    std::unique_ptr<TTelPbxCallList> m_pbx;
    // Not cleared by the helpers: a test that reads twice and counts messages has to clear it in
    // between.
    QStringList m_errors;
};

} // namespace

TEST_F(TelTxtReader, SeparatedLineFillsTheCall)
{
    ASSERT_TRUE(ReadStatement(QStringLiteral("<format>%1</format>").arg(Separated(StatementColumns)),
                              {QStringLiteral("15.01.2020;10:15:30;603 123 456;Mobilní síť;12,50")}));
    ASSERT_EQ(m_operator->GetCount(), 1);
    const TCall& call = m_operator->GetCall(0);
    // Fields 0 and 1, date and time, are joined into one point in time.
    EXPECT_EQ(call.DateTime, At("2020-01-15 10:15:30"));
    EXPECT_EQ(call.DestNumber, QStringLiteral("+420603123456"));
    EXPECT_EQ(call.Target, QStringLiteral("Mobilní síť"));
    // Raw amounts count ten-thousandths: 12,50 is 125000.
    EXPECT_EQ(call.Price.Raw(), 125000);
    EXPECT_EQ(call.Direction, 0);
    EXPECT_EQ(m_operator->Name(), QStringLiteral("Vyúčtování"));
    EXPECT_EQ(m_operator->Extension(), QStringLiteral("*.csv"));
}

TEST_F(TelTxtReader, SkipLineByNumberDropsHeaderLinesUpToThatIndex)
{
    // All three lines are valid calls, so the number of calls left shows exactly which lines were
    // skipped.
    const QStringList lines{QStringLiteral("15.01.2020;10:00:00;601111111;a;1"),
                            QStringLiteral("15.01.2020;10:00:00;602222222;b;1"),
                            QStringLiteral("15.01.2020;10:00:00;603333333;c;1")};
    const QString zero = QStringLiteral(R"(<skipLine number="0"/>)");
    ASSERT_TRUE(ReadStatement(QStringLiteral("<f>%1</f>").arg(Separated(StatementColumns, zero)), lines));
    // Index 0 drops one line, and the first call left is the second line.
    ASSERT_EQ(m_operator->GetCount(), 2);
    EXPECT_EQ(m_operator->GetCall(0).DestNumber, QStringLiteral("+420602222222"));

    const QString two = QStringLiteral(R"(<skipLine number="2"/>)");
    ASSERT_TRUE(ReadStatement(QStringLiteral("<f>%1</f>").arg(Separated(StatementColumns, two)), lines));
    ASSERT_EQ(m_operator->GetCount(), 0);

    const QString bad = QStringLiteral(R"(<skipLine number="první"/>)");
    // A number that cannot be read fails the import; it is not taken as 0.
    EXPECT_FALSE(ReadStatement(QStringLiteral("<f>%1</f>").arg(Separated(StatementColumns, bad)), lines));
}

TEST_F(TelTxtReader, SkipLineByLeadStringDropsMatchingLinesAnywhereInAnyCase)
{
    const QString options = QStringLiteral(R"(<skipLine leadString="Celkem"/>)");
    ASSERT_TRUE(
        ReadStatement(QStringLiteral("<f>%1</f>").arg(Separated(StatementColumns, options)),
                      {QStringLiteral("CELKEM za leden;;;;"),
                       QStringLiteral("15.01.2020;10:00:00;601111111;a;1"), QStringLiteral("celkem;x;y;z;w"),
                       QStringLiteral("16.01.2020;11:00:00;602222222;b;2"), QStringLiteral("CeLkEm")}));
    // Three of the five lines start with the word, in three spellings, and two calls remain. The
    // last line has no separator at all and would fail as a call, so it has to be skipped before
    // it is split.
    ASSERT_EQ(m_operator->GetCount(), 2);
    EXPECT_EQ(m_operator->GetCall(1).DateTime, At("2020-01-16 11:00:00"));
}

TEST_F(TelTxtReader, QuotedSeparatorTabAndTrailingSeparator)
{
    // charge: an empty value would be an error, so a trailing separator must not open a field.
    const QString columns = StatementColumns + QStringLiteral(R"(<charge columnID="5"/>)");
    ASSERT_TRUE(ReadStatement(QStringLiteral("<f>%1</f>").arg(Separated(columns)),
                              {QStringLiteral(R"(15.01.2020;10:00:00;601111111;"Praha; centrum";1;2)"),
                               QStringLiteral("15.01.2020;10:00:00;602222222;Brno\tsever;1;3"),
                               QStringLiteral("15.01.2020;10:00:00;603333333;Ostrava;1;")}));
    ASSERT_EQ(m_operator->GetCount(), 3);
    // Inside quotes the semicolon belongs to the value, and the quotes themselves are removed.
    EXPECT_EQ(m_operator->GetCall(0).Target, QStringLiteral("Praha; centrum"));
    EXPECT_EQ(m_operator->GetCall(0).Charge.Raw(), 20000);
    // The tab is dropped, not replaced by a blank.
    EXPECT_EQ(m_operator->GetCall(1).Target, QStringLiteral("Brnosever"));
    // The line ends with its fifth separator. No sixth field is opened, so the charge keeps its 0
    // and the line is not refused.
    EXPECT_EQ(m_operator->GetCall(2).Charge.Raw(), 0);
}

TEST_F(TelTxtReader, TabNeverSeparatesFields)
{
    const QString parser =
        teltest::TextParser(QStringLiteral(R"(<destNumber columnID="0"/><target columnID="1"/>)"),
                            QStringLiteral("<separator>&#9;</separator>"));
    // With the tab as separator the line still stays one field, field 0.
    ASSERT_TRUE(ReadPbx(parser, {QStringLiteral("601111111\tPraha")}));
    ASSERT_EQ(m_pbx->GetCount(), 1);
    EXPECT_EQ(m_pbx->GetCall(0).DestNumber, QStringLiteral("+420601111111")); // from "601111111Praha"
    // Field 1 never comes into being, so the target stays empty.
    EXPECT_EQ(m_pbx->GetCall(0).Target, QString());
}

// A column beyond the end of a short line reads as empty, and the last column may end early; a line
// that ends inside a column with columns after it is too short for its widths: its cut value would be
// read as another ("00:03" of "00:03:00" as three minutes), so the line is set aside.
TEST_F(TelTxtReader, ShortFixedWidthLinesGiveEmptyValuesAndACutOneIsSetAside)
{
    // Positions count from 1 and include both ends: 1 to 19 hold the 19 characters of the date and
    // time, 21 to 29 the nine digits, 31 to 33 the branch. Positions 20 and 30 are the blanks
    // between them.
    const QString parser =
        teltest::TextParser(QStringLiteral(R"(<dateTime columnStartIndex="1" columnEndIndex="19"/>)"
                                           R"(<destNumber columnStartIndex="21" columnEndIndex="29"/>)"
                                           R"(<internalBranch columnStartIndex="31" columnEndIndex="33"/>)"));
    ASSERT_TRUE(ReadPbx(parser, {QStringLiteral("15.01.2020 10:15:00 601111111 123"),
                                 QStringLiteral("15.01.2020 10:16:00 602222222"),
                                 QStringLiteral("15.01.2020 10:17:00 6033"),
                                 QStringLiteral("15.01.2020 10:18:00 604444444 12")}));
    // The third line ends at position 24, inside the number and with the branch still to come, so
    // it is the one left out.
    ASSERT_EQ(m_pbx->GetCount(), 3);
    EXPECT_EQ(m_pbx->GetCall(0).InternalBranch, QStringLiteral("123"));
    // This line ends at position 29, exactly where the number ends. Nothing is cut, and the branch
    // beyond the end reads as empty.
    EXPECT_EQ(m_pbx->GetCall(1).InternalBranch, QString());
    // The call at index 2 comes from the fourth line, since the cut one takes no place in the
    // list.
    EXPECT_EQ(m_pbx->GetCall(2).DateTime, At("2020-01-15 10:18:00"));
    // The branch is the last column, so two characters of three are accepted.
    EXPECT_EQ(m_pbx->GetCall(2).InternalBranch, QStringLiteral("12"));
    EXPECT_EQ(m_errors,
              QStringList{QStringLiteral("Záznam vynechán: Oddelovac textu v souboru nebyl nalezen!")});
}

TEST_F(TelTxtReader, BadPbxLineIsDroppedAndTheOthersKept)
{
    const QString parser =
        teltest::TextParser(QStringLiteral(R"(<dateTime columnStartIndex="1" columnEndIndex="19"/>)"
                                           R"(<destNumber columnStartIndex="21" columnEndIndex="29"/>)"));
    // The middle line has no date in its first 19 characters. In a PBX list it costs only itself.
    ASSERT_TRUE(ReadPbx(parser, {QStringLiteral("15.01.2020 10:15:00 601111111"),
                                 QStringLiteral("-- restart ústředny --"),
                                 QStringLiteral("15.01.2020 10:17:00 603333333")}));
    ASSERT_EQ(m_pbx->GetCount(), 2);
    EXPECT_EQ(m_pbx->GetCall(0).DestNumber, QStringLiteral("+420601111111"));
    EXPECT_EQ(m_pbx->GetCall(1).DestNumber, QStringLiteral("+420603333333"));
    // One message for the one dropped line; the ones around it add none.
    ASSERT_EQ(m_errors.size(), 1);
    EXPECT_TRUE(m_errors[0].contains(QStringLiteral("Oddelovac textu v souboru nebyl nalezen!")))
        << m_errors[0].toStdString();
}

TEST_F(TelTxtReader, LengthUsesTheCallTypeTheRecordHoldsWhenItIsApplied)
{
    // %1 leaves the index open, so the same call type can be placed before the length and after
    // it.
    const QString callType =
        QStringLiteral(R"(<callType columnID="%1"><ctText text="SMS"/><ctData text="GPRS"/>)"
                       R"(<ctFax text="fax"/></callType>)");
    const QString typeFirst =
        callType.arg(0) + QStringLiteral(R"(<length columnID="1"/><target columnID="2"/>)");
    ASSERT_TRUE(ReadPbx(teltest::TextParser(typeFirst, QStringLiteral("<separator>;</separator>")),
                        {QStringLiteral("hovor;95;a"), QStringLiteral("gprs přenos;95;a"),
                         QStringLiteral("SMS;;a"), QStringLiteral("fax;95;a")}));
    ASSERT_EQ(m_pbx->GetCount(), 4);
    EXPECT_EQ(m_pbx->GetCall(0).CallType, QStringLiteral("TEL"));
    // A telephone call's length is given in seconds and kept in minutes: 95 / 60 is about 1.583.
    EXPECT_NEAR(m_pbx->GetCall(0).Length, 95.0 / 60, 1e-12);
    EXPECT_EQ(m_pbx->GetCall(1).CallType, QStringLiteral("DATA"));
    // Data keeps its amount undivided. "GPRS" was found in "gprs přenos", so this text is matched
    // in any case and as a part of the field.
    EXPECT_EQ(m_pbx->GetCall(1).Length, 95.0);
    EXPECT_EQ(m_pbx->GetCall(2).CallType, QStringLiteral("TEXT"));
    // The length field is empty, and a text message then counts as one.
    EXPECT_EQ(m_pbx->GetCall(2).Length, 1.0);
    EXPECT_EQ(m_pbx->GetCall(3).CallType, QStringLiteral("TEL")); // "fax" in lower case never matches

    // With the call type after the length, the length sees no type yet and stays a count.
    const QString typeLast = QStringLiteral(R"(<length columnID="0"/>)") + callType.arg(1);
    ASSERT_TRUE(ReadPbx(teltest::TextParser(typeLast, QStringLiteral("<separator>;</separator>")),
                        {QStringLiteral("95;hovor")}));
    EXPECT_EQ(m_pbx->GetCall(0).CallType, QStringLiteral("TEL"));
    // Fields are applied by their index, so length at 0 comes before the type at 1. The type is
    // still set correctly, but the 95 is not divided afterwards.
    EXPECT_EQ(m_pbx->GetCall(0).Length, 95.0);
}

TEST_F(TelTxtReader, DestinationGivesDirectionPrefixAndWholeNumbers)
{
    // A destination that starts with IN is an incoming call: the mark is removed, and the rest is
    // the caller's number.
    const QString columns = QStringLiteral(R"(<destNumber columnID="0" removeLeadString="^IN"/>)");
    // The codes are split at the semicolon, and the blank after it does not belong to the second
    // code.
    const QString codes = QStringLiteral("<specialCallDialingCodes>1212; 0800</specialCallDialingCodes>");
    const QString parser = teltest::TextParser(columns, QStringLiteral("<separator>;</separator>") + codes);
    ASSERT_TRUE(ReadPbx(parser, {QStringLiteral("IN603123456"), QStringLiteral("1212603123456"),
                                 QStringLiteral("0800123456"), QStringLiteral("0049301234567890")}));
    ASSERT_EQ(m_pbx->GetCount(), 4);
    // "IN603123456" gives direction 1, and the number moves to the source, which leaves the
    // destination empty.
    EXPECT_EQ(m_pbx->GetCall(0).Direction, 1);
    EXPECT_EQ(m_pbx->GetCall(0).SourceNumber, QStringLiteral("+420603123456"));
    EXPECT_EQ(m_pbx->GetCall(0).DestNumber, QString());
    EXPECT_EQ(m_pbx->GetCall(1).Prefix, QStringLiteral("1212"));
    // With 1212 split off, nine digits are left, and they get +420 like any other national number.
    EXPECT_EQ(m_pbx->GetCall(1).DestNumber, QStringLiteral("+420603123456"));
    EXPECT_EQ(m_pbx->GetCall(2).Prefix, QStringLiteral("0800"));
    // After 0800 only six digits remain; a number this short gets no country code.
    EXPECT_EQ(m_pbx->GetCall(2).DestNumber, QStringLiteral("123456"));
    EXPECT_EQ(m_pbx->GetCall(3).DestNumber, QStringLiteral("+49301234567890")); // all 15 characters kept

    // The PBX's own codes replace the description's.
    ASSERT_TRUE(ReadPbx(parser, {QStringLiteral("1212603123456"), QStringLiteral("9603123456")},
                        QStringLiteral("9")));
    // The description still lists 1212, but with the PBX's own code 9 given it is no longer split
    // off.
    EXPECT_EQ(m_pbx->GetCall(0).Prefix, QString());
    EXPECT_EQ(m_pbx->GetCall(1).Prefix, QStringLiteral("9"));
    EXPECT_EQ(m_pbx->GetCall(1).DestNumber, QStringLiteral("+420603123456"));
}

TEST_F(TelTxtReader, PeriodNodeThatDoesNotHoldTheFirstCallFallsBackToTheNextNode)
{
    // Before 2020 the price stood in the fifth field, since then in the sixth.
    const QString nodes =
        QStringLiteral(
            R"(<period from="1.1.2019 0:00:00" to="31.12.2019 23:59:59">%1</period><format>%2</format>)")
            .arg(Separated(StatementColumns),
                 Separated(StatementColumns.left(StatementColumns.indexOf(QStringLiteral("<price"))) +
                           QStringLiteral(R"(<price columnID="5"/>)")));
    // The nodes are tried in their order. The call of 2020 lies outside the first node's range, so
    // the second node reads the file and takes the price from field 5: 7, raw 70000.
    ASSERT_TRUE(ReadStatement(nodes, {QStringLiteral("15.01.2020;10:00:00;601111111;a;1;7")}));
    ASSERT_EQ(m_operator->GetCount(), 1);
    EXPECT_EQ(m_operator->GetCall(0).Price.Raw(), 70000);
    EXPECT_EQ(m_errors.size(), 1); // the period node's refusal

    // The first read left its message here, and the check at the end expects none.
    m_errors.clear();
    ASSERT_TRUE(ReadStatement(nodes, {QStringLiteral("15.01.2019;10:00:00;601111111;a;1;7")}));
    ASSERT_EQ(m_operator->GetCount(), 1);
    // A call of 2019 fits the period, so the price comes from field 4: 1, raw 10000. The second
    // node is not needed.
    EXPECT_EQ(m_operator->GetCall(0).Price.Raw(), 10000);
    EXPECT_TRUE(m_errors.isEmpty());
}

TEST_F(TelTxtReader, FailedNodeLeavesNoCallsBehind)
{
    // The first node reads two lines before the third fails it; the second node reads all three.
    const QString strict = Separated(StatementColumns + QStringLiteral(R"(<charge columnID="5"/>)"));
    const QString lenient = Separated(QStringLiteral(R"(<destNumber columnID="2"/>)"));
    ASSERT_TRUE(ReadStatement(QStringLiteral("<a>%1</a><b>%2</b>").arg(strict, lenient),
                              {QStringLiteral("15.01.2020;10:00:00;601111111;a;1;1"),
                               QStringLiteral("15.01.2020;10:00:00;602222222;a;1;1"),
                               QStringLiteral("15.01.2020;10:00:00;603333333;a;1;x")}));
    // Three calls, not five: the two read by the first node were removed before the second one
    // started.
    ASSERT_EQ(m_operator->GetCount(), 3);
    EXPECT_EQ(m_operator->GetCall(0).DateTime, 0); // read by the second node
}

TEST_F(TelTxtReader, UnusableStatementOrDescription)
{
    // The line has the right five fields but no date in the first, so the only node fails.
    EXPECT_FALSE(ReadStatement(QStringLiteral("<f>%1</f>").arg(Separated(StatementColumns)),
                               {QStringLiteral("not;a;statement;line;x")}));
    EXPECT_EQ(m_operator->GetCount(), 0);
    // A parser class that is not known makes the read fail with false; it does not throw.
    EXPECT_FALSE(ReadStatement(QStringLiteral(R"(<f><parser class="TTelUnknownReader"/></f>)"),
                               {QStringLiteral("x")}));

    TTelOperatorCallList list(teltest::OperatorDescription(QString()));
    try {
        // A file that cannot be opened throws, while content that no node can read only returns
        // false. A caller has to handle both.
        list.ImportFromFile(m_dir.filePath(QStringLiteral("missing.csv")));
        FAIL() << "a missing file must raise";
    } catch (const EacException& error) { // what the program's error handling catches
        // Caught through the base class, as callers do; the cast then checks which error it really
        // is.
        EXPECT_NE(dynamic_cast<const ETelOperatorFileReadError*>(&error), nullptr);
        EXPECT_EQ(error.Message(), QStringLiteral("Soubor neexistuje!"));
    }
    // Broken XML is refused in the constructor, before there is any file to read.
    EXPECT_THROW(TTelPbxCallList(QByteArray("<pbx><parser>")), ETelPbxFileReadError);
    // An empty description is accepted instead and gives a list with an empty name.
    EXPECT_TRUE(TTelPbxCallList(QByteArray()).Name().isEmpty());
}

TEST_F(TelTxtReader, WindowsEncodedDescriptionAndStatement)
{
    // The description is encoded in CP1250 itself, as its XML declaration says, so the accented
    // name comes out right only if the declaration is followed.
    const QByteArray description = kis::ToCp1250(
        QStringLiteral(
            R"(<?xml version="1.0" encoding="windows-1250"?><operator name="Měsíční vyúčtování" extension="*.txt">)"
            "<f>%1</f></operator>")
            .arg(Separated(QStringLiteral(R"(<destNumber columnID="0"/><target columnID="1"/>)"))));
    TTelOperatorCallList list(description);
    EXPECT_EQ(list.Name(), QStringLiteral("Měsíční vyúčtování"));
    // The statement has no such declaration; its encoding has to be found from the bytes.
    const QString file = teltest::WriteFile(m_dir, QStringLiteral("cp1250.txt"),
                                            kis::ToCp1250(u"601111111;Žďár nad Sázavou\r\n"));
    ASSERT_TRUE(list.ImportFromFile(file));
    ASSERT_EQ(list.GetCount(), 1);
    EXPECT_EQ(list.GetCall(0).Target, QStringLiteral("Žďár nad Sázavou"));
}

TEST_F(TelTxtReader, PeriodWithoutAReadableRangeHoldsNoCall)
{
    struct Case
    {
        // The attributes of the period node. Without a "to" the period is open at its end; a
        // missing or unreadable "from", or a "to" that is there but cannot be read, means that it
        // holds no call.
        const char* bounds;
        bool periodReads;
    };
    const Case cases[] = {
        {R"(from="1.1.2020 0:00:00")", true},
        {R"(from="1.1.2020 0:00:00" to="31.1.2020 0:00:00")", true},
        {R"(from="")", false},
        {R"(from="  " to="31.1.2020 0:00:00")", false},
        {R"(from="od ledna")", false},
        {R"(to="31.1.2020 0:00:00")", false},
        {R"(from="1.1.2020 0:00:00" to="")", false},
        {R"(from="1.1.2020 0:00:00" to="do konce")", false},
    };
    // The period node reads the price from the fifth field, the fallback from none.
    const QString fallback = Separated(QStringLiteral(R"(<destNumber columnID="2"/>)"));
    for (const Case& c : cases) {
        const QString nodes = QStringLiteral("<period %1>%2</period><format>%3</format>")
                                  .arg(QString::fromUtf8(c.bounds), Separated(StatementColumns), fallback);
        // The read succeeds in every case, because an unusable period only passes the file on to
        // the fallback.
        ASSERT_TRUE(ReadStatement(nodes, {QStringLiteral("15.01.2020;10:00:00;601111111;a;1")})) << c.bounds;
        ASSERT_EQ(m_operator->GetCount(), 1) << c.bounds;
        // The line's price is 1, raw 10000, when the period node read it.
        EXPECT_EQ(m_operator->GetCall(0).Price.Raw(), c.periodReads ? 10000 : 0) << c.bounds;
    }
}

TEST_F(TelTxtReader, DescriptionThatDoesNotFitATextIsRefused)
{
    struct Case
    {
        // An index that is missing, not a number or negative is refused, and so is a separator
        // that is empty or longer than one character, even when a good one stands before it.
        const char* columns;
        const char* separators;
        const char* error;
    };
    const Case cases[] = {
        {R"(<destNumber columnID="0"/><target/>)", "<separator>;</separator>", "nemá atribut columnID"},
        {R"(<destNumber columnID="první"/>)", "<separator>;</separator>", "neplatný columnID"},
        {R"(<destNumber columnID="-1"/>)", "<separator>;</separator>", "neplatný columnID"},
        {R"(<destNumber columnID="0"/>)", "<separator/>", "právě jeden znak"},
        {R"(<destNumber columnID="0"/>)", "<separator>;</separator><separator>;;</separator>",
         "právě jeden znak"},
    };
    for (const Case& c : cases) {
        // Each round expects exactly one message, so those of the round before have to go.
        m_errors.clear();
        const QString parser =
            teltest::TextParser(QString::fromUtf8(c.columns), QString::fromUtf8(c.separators));
        // A PBX list forgives a bad line but not a bad description: the whole read fails and no
        // call is kept.
        EXPECT_FALSE(ReadPbx(parser, {QStringLiteral("IN601111111;x")})) << c.columns << c.separators;
        EXPECT_EQ(m_pbx->GetCount(), 0);
        ASSERT_EQ(m_errors.size(), 1) << c.columns << c.separators;
        EXPECT_TRUE(m_errors[0].contains(QString::fromUtf8(c.error))) << m_errors[0].toStdString();
    }
}

TEST_F(TelTxtReader, LengthsAndImpulsesOutsideTheirRangeDropTheLine)
{
    const QString parser = teltest::TextParser(
        QStringLiteral(R"(<dateTime columnID="0"/><callType columnID="1"><ctData text="GPRS"/></callType>)"
                       R"(<length columnID="2"/><destNumber columnID="3"/><impulses columnID="4"/>)"),
        QStringLiteral("<separator>;</separator>"));
    // Six of the eight lines are dropped: three for a negative length, one for a length too large,
    // and two for impulses of "x" and -1. Only 606 and 607 stay.
    ASSERT_TRUE(ReadPbx(parser, {QStringLiteral("15.01.2020 10:00:00;GPRS;-1e300;601111111;1"),
                                 QStringLiteral("15.01.2020 10:00:00;GPRS;-1e300;601111111;1"),
                                 QStringLiteral("15.01.2020 10:01:00;TEL;-5;602;1"),
                                 QStringLiteral("15.01.2020 10:02:00;TEL;1e308;603;1"),
                                 QStringLiteral("15.01.2020 10:03:00;TEL;60;604;x"),
                                 QStringLiteral("15.01.2020 10:04:00;TEL;60;605;-1"),
                                 QStringLiteral("15.01.2020 10:05:00;TEL;60;606;"),
                                 QStringLiteral("15.01.2020 10:06:00;GPRS;4096;607;3")}));
    // The first two lines are equal and still give a message each.
    EXPECT_EQ(m_errors.size(), 6) << m_errors.join(QLatin1Char('\n')).toStdString();
    ASSERT_EQ(m_pbx->GetCount(), 2);
    EXPECT_EQ(m_pbx->GetCall(0).DestNumber, QStringLiteral("606"));
    // 60 seconds are one minute.
    EXPECT_EQ(m_pbx->GetCall(0).Length, 1.0);
    // Empty impulses count as 0, unlike "x", which drops the line.
    EXPECT_EQ(m_pbx->GetCall(0).Impulses, 0);
    // A data amount is not divided by 60, so 4096 stays as it is.
    EXPECT_EQ(m_pbx->GetCall(1).Length, 4096.0);
    EXPECT_EQ(m_pbx->GetCall(1).Impulses, 3);
    // The two calls left are a minute apart, and the second must keep its time through this step.
    m_pbx->FixDoubleCalls();
    EXPECT_EQ(m_pbx->GetCall(1).DateTime, At("2020-01-15 10:06:00"));
}

TEST_F(TelTxtReader, UnicodeTextFileIsReadInItsEncoding)
{
    // A PBX that writes UTF-16 without a byte-order mark.
    const QString text = QStringLiteral("601111111;Žďár\r\n602222222;Brno\r\n");
    // size() counts 16-bit units, so the byte count is twice that. utf16() gives them in the byte
    // order of the machine and without a mark.
    const QByteArray bytes(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
    const QString file = teltest::WriteFile(m_dir, QStringLiteral("utf16.txt"), bytes);
    // Built here and not through ReadPbx, because that helper writes its lines as UTF-8.
    TTelPbxCallList list(teltest::PbxDescription(
        Separated(QStringLiteral(R"(<destNumber columnID="0"/><target columnID="1"/>)"))));
    ASSERT_TRUE(list.ImportFromFile(file));
    ASSERT_EQ(list.GetCount(), 2);
    EXPECT_EQ(list.GetCall(0).DestNumber, QStringLiteral("+420601111111"));
    EXPECT_EQ(list.GetCall(0).Target, QStringLiteral("Žďár"));
    EXPECT_EQ(list.GetCall(1).Target, QStringLiteral("Brno"));
}

TEST_F(TelTxtReader, FieldAppliesTheFirstKnownColumnOfItsIndex)
{
    // Index 0 is claimed three times: poznamka is not a known column and is passed over, target
    // takes the field, and the destNumber after it is left out. The order of the elements matters
    // only within one index, so the destNumber for field 1 may stand first.
    const QString columns = QStringLiteral(R"(<destNumber columnID="1"/><poznamka columnID="0"/>)"
                                           R"(<target columnID="0"/><destNumber columnID="0"/>)");
    ASSERT_TRUE(ReadPbx(Separated(columns), {QStringLiteral("Praha;601111111")}));
    ASSERT_EQ(m_pbx->GetCount(), 1);
    EXPECT_EQ(m_pbx->GetCall(0).Target, QStringLiteral("Praha"));
    // The number from field 1 shows that "Praha" in field 0 was not also applied as a destination.
    EXPECT_EQ(m_pbx->GetCall(0).DestNumber, QStringLiteral("+420601111111"));
}
