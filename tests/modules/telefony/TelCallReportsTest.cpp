// The reports over the calls print what the call overview lets the user see, summed by the groups
// their captions name; an empty period prints an empty report.
#include "../../platform/report/ReportFixture.h"
#include "TelWindowsFixture.h"

#include "MenuCaptions.h"
#include "ModalDriver.h"
#include "TestEnvironment.h"

#include "repository/lists/rps_GridForm.h"

#include "appframe/centre/ac_AppCentre.h"
#include "appframe/models/ac_Reports.h"
#include "appframe/models/ac_ppReport.h"

#include "report/Document.h"
#include "report/Renderer.h"
#include "ui/GridView.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDate>
#include <QDateTime>
#include <QMenu>
#include <QRadioButton>
#include <QTest>

#include <tuple>

namespace kis::test {
namespace {

// The tests address these reports by index, so the order matters: 3 groups by weekday, 4 by hour,
// 10 ranks the called numbers. A new report belongs at the end, or the indices below have to
// follow.
const QStringList CallReports{QStringLiteral("TELEFONY.UHRADYDLETELEFONU"),
                              QStringLiteral("TELEFONY.NAKLADYDLEOPERATORUACISEL"),
                              QStringLiteral("TELEFONY.NAKLADYVLASTNIANEVLASTNI"),
                              QStringLiteral("TELEFONY.GRAFNEJRUSNEJSIDEN"),
                              QStringLiteral("TELEFONY.GRAFNEJRUSNEJSIHODINA"),
                              QStringLiteral("TELEFONY.GRAFSUMARIZACEHOVORU"),
                              QStringLiteral("TELEFONY.UHRADYDLESUBJEKTUAINTERVALU"),
                              QStringLiteral("TELEFONY.GRAFNAKLADYDLEOPERATORU"),
                              QStringLiteral("TELEFONY.NEJDELSIHOVORY"),
                              QStringLiteral("TELEFONY.NEJNAKLADNEJSIHOVORY"),
                              QStringLiteral("TELEFONY.NEJVOLANEJSICISLA")};

// Compares printed reports with figures queried straight from the demo database. Run produces a
// document, Text flattens it to lines and Row picks the values after a label; Mine and FirstCall
// compute the same values by SQL, already written the way the reports print them.
class TelCallReportsTest : public TelWindowsFixture
{
protected:
    void SetUp() override
    {
        TelWindowsFixture::SetUp();
        // A fatal assertion in the base SetUp only leaves that function, so the failure has to be
        // checked here before the database is used.
        if (HasFatalFailure())
            return;
        // The period comes from the data and covers the first to the last call. The casts drop the
        // time of day, which is why the queries below end before the day after the last one.
        from = DemoValue(QStringLiteral("SELECT CAST(MIN(DATUM_CAS) AS DATE) FROM TEL_HOVORY")).AsDate();
        to = DemoValue(QStringLiteral("SELECT CAST(MAX(DATUM_CAS) AS DATE) FROM TEL_HOVORY")).AsDate();
        subject = DemoInt(QStringLiteral("SELECT S.ID FROM GLO_SUBJEKTY S JOIN GLO_OSOBY_VSECHNY O ON O.ID = "
                                         "S.ID_OSOBY WHERE O.PRIJMENI = 'Procházka'"));
        // An empty call table would give no dates, and each comparison below would lose its
        // meaning.
        ASSERT_TRUE(from.isValid() && to.isValid() && subject > 0);
    }

    // The stored report run with the values its frame delivers: the period, the chart type, numbers
    // rather than branches, nothing selected.
    std::unique_ptr<kis::report::Document> Run(const QString& path, const QDate& od, const QDate& until,
                                               int graf = 0)
    {
        // The report centre holds one output report at a time: OpenReport loads it, the loop fills
        // its parameters and Run prints it, in that order.
        TacReports& reports = *centre->Reports();
        const int id = reports.IDOfFullName(path);
        // A null document stands for an unknown name as well as for a report that would not open;
        // callers assert on it before use.
        if (id < 0 || !reports.OpenReport(id, nullptr))
            return {};
        // Taken by reference, since values set on a copy would never reach the report. A parameter
        // not named here gets an empty text, so that none keeps an earlier value.
        for (kis::report::ReportParameter& parameter : reports.OutputPPReport()->Parameters()) {
            const QString name = parameter.ReportName();
            if (name == QLatin1String("DatumOd"))
                parameter.Value = kis::Variant(od);
            else if (name == QLatin1String("DatumDo"))
                parameter.Value = kis::Variant(until);
            else if (name == QLatin1String("Graf"))
                parameter.Value = kis::Variant(graf);
            else if (name == QLatin1String("PobTel"))
                parameter.Value = kis::Variant(0);
            else
                parameter.Value = kis::Variant(QString());
        }
        return reports.OutputPPReport()->Run();
    }

    static QString Text(const kis::report::Document& document)
    {
        // Pages are joined by a line break, so the last line of one page and the first of the next
        // stay separate lines for Row.
        QStringList pages;
        for (int page = 0; page < document.PageCount(); ++page)
            pages << document.PageText(page);
        return pages.join(u'\n');
    }

    // Figures of Procházka's calls of the period that are no exchange's copy of an operator's call
    // (what the reports may show him, who pays only his own calls) that meet the condition.
    struct Figures
    {
        // Kept as printed texts, so they compare directly with report lines. Length sums voice
        // calls alone; Voice, Messages and Data are counts of call types 3, 0 and 1.
        QString Count, Length, Price, Voice, Messages, Data;
    };
    Figures Mine(const QString& condition)
    {
        // The six figures come back as one text joined by bars. SUM over no rows is null and would
        // turn the whole text null, hence the COALESCE around each sum. VYUCTOVANA_CENA takes
        // precedence over CENA, and a call with neither costs 0. The condition stands in brackets
        // so that an OR inside it cannot widen the filter, and it is filled in last so that its
        // own text is not searched for placeholders.
        const QStringList values =
            DemoValue(QStringLiteral(
                          "SELECT COUNT(*) || '|' || F_TEL_REP_DELKA(COALESCE(SUM(IIF(H.ID_TYPU_HOVORU = 3, "
                          "H.DELKA, 0)), 0) * 60) || '|' || CAST(COALESCE(SUM(COALESCE(H.VYUCTOVANA_CENA, "
                          "H.CENA, 0)), 0) AS NUMERIC(18,2)) || '|' || COALESCE(SUM(IIF(H.ID_TYPU_HOVORU = "
                          "3, 1, 0)), 0) || '|' || COALESCE(SUM(IIF(H.ID_TYPU_HOVORU = 0, 1, 0)), 0) || "
                          "'|' || COALESCE(SUM(IIF(H.ID_TYPU_HOVORU = 1, 1, 0)), 0) "
                          "FROM TEL_HOVORY H WHERE H.DATUM_CAS >= '%1' AND H.DATUM_CAS < '%2' "
                          "AND (H.ID_DUPLICITNIHO_HOVORU IS NULL OR H.ID_VYUCTOVANI IS NOT NULL) "
                          "AND H.ID_VOLAJICIHO_SUBJEKTU = %3 AND (%4)")
                          .arg(from.toString(Qt::ISODate), to.addDays(1).toString(Qt::ISODate))
                          .arg(subject)
                          .arg(condition))
                .AsString()
                .split(u'|');
        // A fatal assertion cannot be used in a function that returns a value. The check is
        // followed by an early return, which keeps the indexing below within the list.
        EXPECT_EQ(values.size(), 6) << condition.toStdString();
        if (values.size() != 6)
            return {};
        // SQL writes the decimal point, the reports a comma: 12.50 becomes 12,50.
        return {values[0], values[1], QString(values[2]).replace(u'.', u','),
                values[3], values[4], values[5]};
    }

    // The first of Procházka's outgoing calls of the period in the order given: start, calling
    // number, called number, length and price as the reports print them.
    QStringList FirstCall(const QString& condition, const QString& order)
    {
        // Calls equal in the requested order are ranked by start and then by ID, so the first row
        // is the same on each run. Length is 0 for anything but a voice call, as in the sums.
        const QStringList values =
            DemoValue(QStringLiteral(
                          "SELECT FIRST 1 CAST(H.DATUM_CAS AS VARCHAR(24)) || '|' || H.VOLANO_Z_CISLA || "
                          "'|' || COALESCE(H.VOLANO_NA_CISLO, '') || '|' || F_TEL_REP_DELKA(IIF("
                          "H.ID_TYPU_HOVORU = 3, H.DELKA, 0) * 60) || '|' || CAST(COALESCE("
                          "H.VYUCTOVANA_CENA, H.CENA, 0) AS NUMERIC(18,2)) FROM TEL_HOVORY H "
                          "WHERE H.DATUM_CAS >= '%1' AND H.DATUM_CAS < '%2' AND H.ID_SMERU_HOVORU = 0 "
                          "AND (H.ID_DUPLICITNIHO_HOVORU IS NULL OR H.ID_VYUCTOVANI IS NOT NULL) "
                          "AND H.ID_VOLAJICIHO_SUBJEKTU = %3 AND (%4) ORDER BY %5, H.DATUM_CAS, H.ID")
                          .arg(from.toString(Qt::ISODate), to.addDays(1).toString(Qt::ISODate))
                          .arg(subject)
                          .arg(condition, order))
                .AsString()
                .split(u'|');
        EXPECT_EQ(values.size(), 5) << condition.toStdString();
        if (values.size() != 5)
            return {};
        // The text of the timestamp carries fractions of a second after its 19th character, which
        // the strict pattern would reject. "2020-01-15 09:05:00.0000" ends as "15.1.2020 9:05:00".
        const QDateTime start =
            QDateTime::fromString(values[0].left(19), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        return {start.toString(QStringLiteral("d.M.yyyy H:mm:ss")), values[1], values[2], values[3],
                QString(values[4]).replace(u'.', u',')};
    }

    // The texts printed after a line that reads the label (its n-th occurrence; the last for -1).
    static QStringList Row(const QString& text, const QString& label, int count, int occurrence = 0)
    {
        // The whole line must equal the label: searching for hour "9" does not stop at "19" or at
        // a price containing 9.
        const QStringList lines = text.split(u'\n');
        QList<int> found;
        for (int i = 0; i < lines.size(); ++i)
            if (lines[i] == label)
                found << i;
        // A missing label gives an empty list, so the caller's comparison fails and shows the
        // printed text instead of reading out of range.
        if (found.isEmpty() || occurrence >= found.size())
            return {};
        const int at = occurrence < 0 ? found.last() : found[occurrence];
        return lines.mid(at + 1, count);
    }

    // First and last day of the demo calls, both inclusive, and the ID of the subject whose calls
    // are summed; SetUp fills them before each test.
    QDate from;
    QDate to;
    int subject = 0;
};

} // namespace

// Each report sums Procházka's calls by its groups (number, operator, month, day, hour, interval),
// paid by the firm and by himself; Kučerová's calls, which Dvořáková pays, are not his to see.
TEST_F(TelCallReportsTest, EachReportSumsTheUsersOwnCallsByItsGroups)
{
    const QString out = QStringLiteral("H.ID_SMERU_HOVORU = 0");
    const QString firm = out + QStringLiteral(" AND H.ID_TYPU_UHRADY = 0");
    const QString own = out + QStringLiteral(" AND H.ID_TYPU_UHRADY = 1");
    // NOT IN yields null for a null payment type and would drop the row, so null is asked for
    // separately. Together with the firm's and his own, this splits the outgoing calls without
    // overlap.
    const QString unset =
        out + QStringLiteral(" AND (H.ID_TYPU_UHRADY IS NULL OR H.ID_TYPU_UHRADY NOT IN (0, 1))");
    // These fragments start with AND and are appended to a complete condition; they cannot be
    // passed to Mine alone.
    const QString number = QStringLiteral(" AND H.VOLANO_Z_CISLA = '+420602100101'");
    const QString mobile = QStringLiteral(
        " AND H.ID_DATOVEHO_VYUCTOVANI IN (SELECT D.ID FROM TEL_DATOVE_VYUCTOVANI D JOIN TEL_OPERATORI O ON "
        "O.ID = D.ID_OPERATORA WHERE O.OPERATOR_NAME = 'Mobilní operátor')");
    // Only an upper bound is needed, as Mine already starts at the first day. A period starting on
    // 15 January ends here before 1 February.
    const QString firstMonth =
        QStringLiteral(" AND H.DATUM_CAS < '%1'")
            .arg(QDate(from.year(), from.month(), 1).addMonths(1).toString(Qt::ISODate));
    const QString workingHours = QStringLiteral(" AND F_TEL_V_INTERVALU((SELECT ID FROM TEL_CASOVE_INTERVALY "
                                                "WHERE NAZEV = 'Pracovní doba'), H.DATUM_CAS) = 1");
    // Read from the database's own name view, so the test does not repeat how a subject's name is
    // put together.
    const QString name =
        DemoValue(QStringLiteral("SELECT SUBJEKT FROM V_GLO_SUBJEKTY_NAZVY WHERE ID = %1").arg(subject))
            .AsString();
    const Figures all = Mine(QStringLiteral("1 = 1")), outgoing = Mine(out), paidByFirm = Mine(firm),
                  paidByHim = Mine(own);
    // With zero calls in a group, rows of zeros would match and prove nothing about the split by
    // payer.
    ASSERT_NE(outgoing.Count, QStringLiteral("0"));
    ASSERT_NE(paidByFirm.Count, QStringLiteral("0"));
    ASSERT_NE(paidByHim.Count, QStringLiteral("0"));

    // One expected row: the values that follow the Label line at the given occurrence in the
    // report at Path. The number of Values also sets how many lines are read, so a case may check
    // just the start of a row.
    struct Expected
    {
        QString Path;
        QString Label;
        int Occurrence;
        QStringList Values;
    };
    std::vector<Expected> cases;
    {
        const Figures f = Mine(firm + number), s = Mine(own + number), o = Mine(out + number);
        cases.push_back({CallReports[0],
                         QStringLiteral("+420602100101"),
                         0,
                         {name, f.Count, f.Length, f.Price, s.Count, s.Length, s.Price, o.Count, o.Price}});
    }
    {
        // The row and the operator's total differ in shape: the total prints no length and no
        // name, so its four values follow the label directly.
        const Figures row = Mine(out + mobile + number), operatorTotal = Mine(out + mobile);
        cases.push_back({CallReports[1],
                         QStringLiteral("+420602100101"),
                         0,
                         {name, row.Voice, row.Length, row.Messages, row.Data, row.Price}});
        cases.push_back(
            {CallReports[1],
             QStringLiteral("Celkem za operátora"),
             0,
             {operatorTotal.Voice, operatorTotal.Messages, operatorTotal.Data, operatorTotal.Price}});
    }
    // Two summary rows share one shape: the first monthly total, narrowed to the first month, and
    // the last "Celkem", the grand total, with no further condition.
    for (const auto& [label, occurrence, period] :
         {std::tuple{QStringLiteral("Celkem za měsíc"), 0, firstMonth},
          std::tuple{QStringLiteral("Celkem"), -1, QString()}}) {
        const Figures f = Mine(firm + period), s = Mine(own + period), n = Mine(unset + period),
                      o = Mine(out + period);
        cases.push_back({CallReports[2],
                         label,
                         occurrence,
                         {f.Count, f.Price, s.Count, s.Price, n.Count, n.Price, o.Count, o.Price}});
    }
    // The two busiest-time charts count incoming calls too, hence the figures without a direction
    // filter.
    cases.push_back({CallReports[3], QStringLiteral("Celkem"), -1, {all.Count, all.Price}});
    cases.push_back({CallReports[4], QStringLiteral("Celkem"), -1, {all.Count, all.Price}});
    // Hours without calls are printed as well, with zeros instead of a gap.
    cases.push_back({CallReports[4],
                     QStringLiteral("0"),
                     0,
                     {QStringLiteral("0"), QStringLiteral("0:00"), QStringLiteral("0,00")}});
    {
        const Figures o = Mine(out + firstMonth), f = Mine(firm + firstMonth), s = Mine(own + firstMonth);
        // The month label has no leading zero, as in 1/2020.
        cases.push_back({CallReports[5],
                         QStringLiteral("%1/%2").arg(from.month()).arg(from.year()),
                         0,
                         {o.Count, o.Length, o.Price, f.Count, s.Count}});
    }
    {
        const Figures f = Mine(firm + workingHours), s = Mine(own + workingHours),
                      o = Mine(out + workingHours);
        cases.push_back({CallReports[6], name, 0, {f.Count, f.Price, s.Count, s.Price, o.Count, o.Price}});
    }
    {
        const Figures o = Mine(out + mobile), f = Mine(firm + mobile), s = Mine(own + mobile);
        cases.push_back({CallReports[7],
                         QStringLiteral("Mobilní operátor"),
                         0,
                         {o.Count, o.Length, o.Price, f.Count, s.Count}});
    }
    {
        // The longest voice call and the dearest call lead their lists.
        const QStringList longest =
            FirstCall(QStringLiteral("H.ID_TYPU_HOVORU = 3"), QStringLiteral("H.DELKA DESC"));
        // The list is indexed right below, so a wrong size has to end the test here.
        ASSERT_EQ(longest.size(), 5);
        cases.push_back({CallReports[8],
                         QStringLiteral("1"),
                         0,
                         {longest[0], longest[1], name, longest[2], longest[3], longest[4]}});
        const QStringList dearest =
            FirstCall(QStringLiteral("1 = 1"), QStringLiteral("COALESCE(H.VYUCTOVANA_CENA, H.CENA, 0) DESC"));
        ASSERT_EQ(dearest.size(), 5);
        // Four values suffice: they identify the call, and the rest of the row is left unchecked.
        cases.push_back({CallReports[9], QStringLiteral("1"), 0, {dearest[0], dearest[1], name, dearest[2]}});
        // Equal counts are ranked by total price and then by the selected text itself, so that a
        // tie cannot change which number comes first.
        const QStringList most =
            DemoValue(
                QStringLiteral("SELECT FIRST 1 H.VOLANO_NA_CISLO || '|' || COUNT(*) FROM TEL_HOVORY H "
                               "WHERE H.DATUM_CAS >= '%1' AND H.DATUM_CAS < '%2' AND %3 AND "
                               "H.VOLANO_NA_CISLO IS NOT NULL AND (H.ID_DUPLICITNIHO_HOVORU IS NULL OR "
                               "H.ID_VYUCTOVANI IS NOT NULL) AND H.ID_VOLAJICIHO_SUBJEKTU = %4 GROUP BY "
                               "H.VOLANO_NA_CISLO ORDER BY COUNT(*) DESC, SUM(COALESCE(H.VYUCTOVANA_CENA, "
                               "H.CENA, 0)) DESC, 1")
                    .arg(from.toString(Qt::ISODate), to.addDays(1).toString(Qt::ISODate), out)
                    .arg(subject))
                .AsString()
                .split(u'|');
        cases.push_back({CallReports[10], QStringLiteral("1"), 0, most});
    }
    // Every day of the week and the hours the demo calls start at, each with its own calls.
    const QStringList days{QStringLiteral("pondělí"), QStringLiteral("úterý"), QStringLiteral("středa"),
                           QStringLiteral("čtvrtek"), QStringLiteral("pátek"), QStringLiteral("sobota"),
                           QStringLiteral("neděle")};
    for (int day = 1; day <= 7; ++day) {
        // The database numbers weekdays from Sunday as 0. The formula turns Monday, 1, into (1 +
        // 6) mod 7 + 1 = 1 and Sunday into (0 + 6) mod 7 + 1 = 7, matching the list that starts
        // with Monday.
        const Figures d =
            Mine(QStringLiteral("MOD(EXTRACT(WEEKDAY FROM H.DATUM_CAS) + 6, 7) + 1 = %1").arg(day));
        cases.push_back({CallReports[3], days[day - 1], 0, {d.Count, d.Length, d.Price}});
    }
    for (int hour : {9, 12, 19}) {
        const Figures h = Mine(QStringLiteral("EXTRACT(HOUR FROM H.DATUM_CAS) = %1").arg(hour));
        cases.push_back({CallReports[4], QString::number(hour), 0, {h.Count, h.Length, h.Price}});
    }

    // Each report is run once and its text kept; the cases, several per report, then read from
    // here.
    QMap<QString, QString> texts;
    for (const QString& path : CallReports) {
        SCOPED_TRACE(path.toStdString());
        std::unique_ptr<kis::report::Document> document;
        // An exception is recorded and the loop goes on, so one broken report does not hide the
        // state of the others. Its cases fail later as well, on an empty text.
        try {
            document = Run(path, from, to);
        } catch (const std::exception& error) {
            ADD_FAILURE() << error.what();
            continue;
        }
        ASSERT_TRUE(document) << Errors().toStdString();
        texts[path] = Text(*document);
        // Sums alone could not show whether a foreign call is listed, so the number and the name
        // are both looked for in the complete text.
        EXPECT_FALSE(texts[path].contains(QLatin1String(KucerovaNumber))) << texts[path].toStdString();
        EXPECT_FALSE(texts[path].contains(QStringLiteral("Kučerová"))) << texts[path].toStdString();
        // The part after the first dot names the picture, for example
        // TelCallReport_NEJDELSIHOVORY.png.
        EXPECT_TRUE(kis::report::test::SavePageArtifact(
            *document, 0, QStringLiteral("TelCallReport_%1.png").arg(path.section(u'.', 1))));
    }
    for (const Expected& expected : cases) {
        SCOPED_TRACE((expected.Path + u' ' + expected.Label).toStdString());
        // Binding the returned temporary to a const reference keeps it alive to the end of the
        // loop body.
        const QString& text = texts.value(expected.Path);
        EXPECT_EQ(Row(text, expected.Label, static_cast<int>(expected.Values.size()), expected.Occurrence),
                  expected.Values)
            << text.toStdString();
    }
    EXPECT_TRUE(Errors().isEmpty()) << Errors().toStdString();
}

// "Hovory od operátorů" offers every one of its nine reports in its print menu.
TEST_F(TelCallReportsTest, TheOperatorsStatementsPrintAllTheirReports)
{
    TrpsGridForm* statements = OpenList(QStringLiteral("TTelGridDatoveVyuctovani"));
    ASSERT_NE(statements, nullptr) << Errors().toStdString();
    auto* menu = statements->findChild<QMenu*>(QStringLiteral("siTisk"));
    ASSERT_NE(menu, nullptr);
    QStringList shown;
    // Only what the user could really choose counts: hidden or disabled entries and separators are
    // skipped. The comparison covers the order too, so an entry that moves fails the test just as
    // a missing one does.
    for (QAction* action : menu->actions())
        if (!action->isSeparator() && action->isVisible() && action->isEnabled())
            shown << kis::test::PlainCaption(*action);
    EXPECT_EQ(shown,
              (QStringList{"Graf náklady dle operátorů", "Graf nejrušnější den", "Graf nejrušnější hodina",
                           "Graf sumarizace hovorů", "Náklady dle operátorů a telefonních čísel",
                           "Souhrn vlastních nákladů a nákladů hrazených subjekty", "Nejdelší hovory",
                           "Nejnákladnější hovory", "Nejvolanější čísla"}));
}

// Acting for others (bit 32 of the module) lets the reports print every subject's calls, as the call
// overview shows them to him: Kučerová's number appears and the total is the firm's.
TEST_F(TelCallReportsTest, WhoActsForOthersPrintsEveryonesCalls)
{
    // The right has to be in force before the report runs, because the report itself decides whose
    // calls it shows.
    ActForOthers();
    if (HasFatalFailure())
        return;
    const std::unique_ptr<kis::report::Document> document = Run(CallReports[0], from, to);
    ASSERT_TRUE(document) << Errors().toStdString();
    const QString text = Text(*document);
    EXPECT_TRUE(text.contains(QLatin1String(KucerovaNumber))) << text.toStdString();
    // No period is needed here: from and to were taken from the earliest and latest call, so the
    // report covers the whole table. The exclusion of duplicates must stay the same as in Mine, or
    // copied calls would be counted twice.
    const double everyPrice =
        DemoValue(
            QStringLiteral(
                "SELECT SUM(COALESCE(VYUCTOVANA_CENA, CENA, 0)) FROM TEL_HOVORY WHERE "
                "ID_SMERU_HOVORU = 0 AND (ID_DUPLICITNIHO_HOVORU IS NULL OR ID_VYUCTOVANI IS NOT NULL)"))
            .AsDouble();
    // The price is the sixth value after the last "Celkem". Reading it with value(5) gives an
    // empty text if the row is shorter, so the test fails with the report's text and does not
    // abort.
    EXPECT_EQ(Row(text, QStringLiteral("Celkem"), 6, -1).value(5),
              QString::number(everyPrice, 'f', 2).replace(u'.', u','))
        << text.toStdString();
    EXPECT_TRUE(Errors().isEmpty()) << Errors().toStdString();
}

// A period without calls prints each report as an empty page: no error, no rows.
TEST_F(TelCallReportsTest, AnEmptyPeriodPrintsEmptyReports)
{
    for (const QString& path : CallReports) {
        SCOPED_TRACE(path.toStdString());
        std::unique_ptr<kis::report::Document> document;
        try {
            // The period lies outside the demo calls, and chart type 2 is passed where the other
            // tests use 0.
            document = Run(path, QDate(2001, 1, 1), QDate(2001, 1, 31), 2);
        } catch (const std::exception& error) {
            ADD_FAILURE() << error.what();
            continue;
        }
        ASSERT_TRUE(document) << Errors().toStdString();
        ASSERT_EQ(document->PageCount(), 1);
        const QString text = Text(*document);
        // The engine's page for a report without records, as every stored report prints it.
        EXPECT_EQ(text, kis::report::Renderer::NoDataText());
        for (const QString& printed : {QStringLiteral("602100101"), QStringLiteral("Mobilní operátor"),
                                       QStringLiteral("pondělí"), QStringLiteral("Pracovní doba")})
            EXPECT_FALSE(text.contains(printed)) << text.toStdString();
    }
    EXPECT_TRUE(Errors().isEmpty()) << Errors().toStdString();
}

// From the call overview Procházka opens "Graf nejrušnější hodina" by keyboard, types the period of
// the demo calls into its frame and chooses the price: the preview charts his calls' prices by hour.
TEST_F(TelCallReportsTest, AChartOpensFromTheCallOverviewsPrintMenuByKeyboard)
{
    TrpsGridForm* overview = OpenList(QStringLiteral("TTelGridPrehledHovoru"));
    ASSERT_NE(overview, nullptr) << Errors().toStdString();
    QAction* chart = PrintMenuItem(*overview, "actGrafNejrusnejsiHodina");
    ASSERT_NE(chart, nullptr);
    // The window is activated and the grid focused first, since the key presses further down go to
    // whatever holds the focus.
    Activate(overview);
    overview->GridTV()->setFocus();

    // Filled by the dialog steps and checked after they finish; the lambdas hold references, so
    // these must live until the wait below is over.
    QString caption;
    QString previewText;
    bool frameSeen = false;
    // Registered before the menu is opened: a modal dialog blocks the code that opens it, so its
    // steps must already be waiting.
    WhenModal([&](QWidget* dialog) {
        frameSeen = true;
        caption = dialog->windowTitle();
        TypeDate(dialog, "cxDatumOd", from);
        TypeDate(dialog, "cxDatumDo", to);
        for (QRadioButton* button : dialog->findChildren<QRadioButton*>())
            if (button->text() == QStringLiteral("Cena hovorů")) {
                // Focus and the space key choose the option as a keyboard user would, and the
                // check confirms that the key took effect.
                button->setFocus();
                QTest::keyClick(button, Qt::Key_Space);
                EXPECT_TRUE(button->isChecked());
            }
        // Nested for the same reason: the click on the preview button does not return until the
        // preview is closed, so the steps for it come first.
        WhenModal(
            [&](QWidget* preview) {
                // Runs the report again with the parameters the frame has just set on the shared
                // output report, so the text shows what was typed and chosen, not values supplied
                // by the test.
                const std::unique_ptr<kis::report::Document> document =
                    centre->Reports()->OutputPPReport()->Run();
                previewText = Text(*document);
                EXPECT_TRUE(kis::report::test::SavePageArtifact(
                    *document, 0, QStringLiteral("TelCallReport_Preview_Hodina.png")));
                EXPECT_TRUE(SaveArtifact(*preview, QStringLiteral("TelCallReport_PreviewWindow_Hodina.png")));
                // Closing the preview lets the pending click return, after which the close button
                // ends the frame.
                QTest::keyClick(preview, Qt::Key_Escape);
            },
            dialog);
        QTest::mouseClick(dialog->findChild<QAbstractButton*>(QStringLiteral("btnPreview")), Qt::LeftButton);
        QTest::mouseClick(dialog->findChild<QAbstractButton*>(QStringLiteral("btnClose")), Qt::LeftButton);
    });
    // Alt+T opens the print menu; the arrow keys walk down to the chart, Enter runs it.
    Press(Qt::Key_T, Qt::AltModifier);
    ASSERT_TRUE(WaitFor([] { return qobject_cast<QMenu*>(QApplication::activePopupWidget()) != nullptr; }));
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_EQ(menu->objectName(), QStringLiteral("siTisk"));
    // Capped at 40 steps, so an entry the arrow keys cannot reach ends in the assertion below and
    // not in an endless loop.
    for (int step = 0; step < 40 && menu->activeAction() != chart; ++step)
        QTest::keyClick(menu, Qt::Key_Down);
    ASSERT_EQ(menu->activeAction(), chart);
    QTest::keyClick(menu, Qt::Key_Return);
    // The counter alone could read zero without the frame having appeared, so both conditions are
    // awaited.
    EXPECT_TRUE(WaitFor([&] { return frameSeen && pendingModalSteps == 0; }));
    EXPECT_EQ(pendingModalSteps, 0);

    EXPECT_EQ(caption, QStringLiteral(" Parametry tiskové sestavy [ Graf nejrušnější hodina ]"));
    const QString period =
        QStringLiteral("Období %1 – %2")
            .arg(from.toString(QStringLiteral("d.M.yyyy")), to.toString(QStringLiteral("d.M.yyyy")));
    // The printed heading proves that the typed dates and the chosen price option reached the
    // report.
    EXPECT_TRUE(previewText.contains(period + QStringLiteral(", čísla: všechna, cena hovorů")))
        << previewText.toStdString();
    // One hour is enough to link the chart's data to the database; incoming calls are included, as
    // in the stored report.
    const Figures nine = Mine(QStringLiteral("EXTRACT(HOUR FROM H.DATUM_CAS) = 9"));
    EXPECT_EQ(Row(previewText, QStringLiteral("9"), 3), (QStringList{nine.Count, nine.Length, nine.Price}))
        << previewText.toStdString();
    EXPECT_TRUE(Errors().isEmpty()) << Errors().toStdString();
}

} // namespace kis::test
