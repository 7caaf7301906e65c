/*
 * Drives the reports model from stored report to printed page: opening, parameters, queries,
 * scripts, designer, folders and actions, each against a test database. The fixture fills in firms
 * and rights, NewReport and StoreQueryReport put reports into the database, and Model activates
 * TacReports on a connection of its own, so whatever a test stores must be committed before the
 * model reads it. Modal windows block their caller, so the handler that inspects and closes them
 * is registered before the call that opens them. Messages meant for the user collect in `shown`,
 * which most tests examine at the end.
 */
#include "CentreTestSupport.h"
#include "ModalDriver.h"

#include "../db/DbSession.h"
#include "../platform/report/ReportFixture.h"

#include "appframe/db/ac_Query.h"
#include "appframe/models/ac_ExtendedActions.h"
#include "appframe/models/ac_ReportFolders.h"
#include "appframe/models/ac_ReportIcons.h"
#include "appframe/models/ac_ReportQuery.h"
#include "appframe/models/ac_Reports.h"
#include "appframe/models/ac_ppReport.h"
#include "appframe/runtime/ac_VarList.h"
#include "appframe/ui/ac_Dialogs.h"
#include "appframe/ui/ac_Form.h"
#include "appframe/ui/ac_Frame.h"

#include "fb/Statement.h"
#include "report/DesignerWindow.h"
#include "report/Document.h"
#include "report/Export.h"
#include "report/Layout.h"
#include "report/LayoutXml.h"
#include "report/Pipeline.h"
#include "report/ReportError.h"
#include "report/ReportQueries.h"

#include <QDialog>
#include <QDir>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <optional>

using kis::Variant;
using kis::test::DbSession;
using kis::test::Row;

namespace {

// Folder name and report name joined by a dot, the form that IDOfFullName and SetReportPath take.
const QString SampleReport = QStringLiteral("Registry.SeznamFirem");

// A parameter frame: its one editor is a text the test sets; "odmítnout" refuses the input.
class OdberatelFrame : public TacFrame
{
public:
    using TacFrame::TacFrame;

    // Carries values from the parameter list into the frame. A missing TYP becomes an empty text,
    // so the frame can also be shown for a list that lacks it.
    bool GetParameters() override
    {
        shown = Parameters().Exists(QStringLiteral("TYP"))
                    ? Parameters().GetValue(QStringLiteral("TYP")).AsString()
                    : QString();
        return true;
    }
    // Carries the input back into the parameter list. A refusal returns before anything is
    // written, and OpenReport then fails.
    bool SetParameters() override
    {
        if (editor == QStringLiteral("odmítnout"))
            return false;
        Parameters().PutValue(QStringLiteral("TYP"), editor);
        return true;
    }

    QString shown;
    QString editor = QStringLiteral("O");
};

// The company database with its sample report, read by NOVAK through the reports model.
class TacReportsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        kis::test::GrantRoles(db, QStringLiteral("NOVAK"), {QStringLiteral("USERS")});
        kis::test::GrantRoles(db, QStringLiteral("SPRAVCE"),
                              {QStringLiteral("USERS"), QStringLiteral("ADMINISTRATORS")});
        DbSession sysdba(db, QStringLiteral("SYSDBA"), {});
        // Firms of three types, enough for several pages.
        const QStringList types{QStringLiteral("s.r.o."), QStringLiteral("a.s."), QStringLiteral("v.o.s.")};
        // The remainder of i by 3 deals the types out in turn, 40 firms to each; i = 0 becomes
        // number 1, "Firma 1", an s.r.o. The type's ID is looked up by its name, so a type name
        // missing from GLO_TYPY_FIREM would insert no firm.
        for (int i = 0; i < 120; ++i)
            sysdba.Execute(
                QStringLiteral(
                    "INSERT INTO GLO_FIRMY (ID, ID_TYPU_FIRMY, CISLO_FIRMY, NAZEV, ICO, DIC, AKTIVNI) "
                    "SELECT NEXT VALUE FOR G_GLO_FIRMY, ID, :CISLO, :NAZEV, '12345678', "
                    "'CZ12345678', 1 FROM GLO_TYPY_FIREM WHERE NAZEV_TYPU_FIRMY = :TYP"),
                {{"CISLO", i + 1}, {"NAZEV", QStringLiteral("Firma %1").arg(i + 1)}, {"TYP", types[i % 3]}});
        // The session of NOVAK opened next sees only committed rows.
        sysdba.Commit();
        DbSession novak(db, QStringLiteral("NOVAK"));
        registry = novak
                       .Select(QStringLiteral("SELECT ID FROM P_SYS$REPORT_FOLDERS_READ(NULL, 0) "
                                              "WHERE NAME = 'Registry'"))
                       .at(0)[QStringLiteral("ID")]
                       .AsInt();
        // The administration lets Novák keep his reports in the folder: a folder nobody holds
        // grants on is for reading only.
        sysdba.Execute(
            QStringLiteral("INSERT INTO SYS$REFERENCES_RIGHTS (ID_REFERENCE, USER_NAME, ALLOW_RIGHTS) "
                           "SELECT ID_REFERENCE, 'NOVAK', 7 FROM SYS$REPORT_FOLDERS WHERE ID = :F"),
            {{"F", registry}});
        sysdba.Commit();
        // Stands for the program's own frame classes: it knows one class name and answers null for
        // others. The frame made last is kept in `frame`, so that a test can set its editor while
        // the dialog is open.
        SetReportFrameFactory(
            [this](const QString& className, QWidget* parent, const TVarList& internal) -> TacFrame* {
                if (className != QLatin1String("TOdberatelFrame"))
                    return nullptr;
                frame = new OdberatelFrame(parent, nullptr, &internal);
                return frame;
            });
    }
    // The factory captures this fixture; left in place, it would be called on a destroyed object
    // by whatever asks for a frame later.
    void TearDown() override { SetReportFrameFactory({}); }

    // A report of one query X in the registry folder, stored by hand as before the rules on queries.
    void StoreQueryReport(DbSession& sysdba, const char* name, const QString& query, const QByteArray& layout)
    {
        // The name serves as the caption too, and the query is stored under the name X, which
        // gives the pipeline plX. Nothing is committed here: the caller commits once after storing
        // all its reports.
        sysdba.Execute(
            QStringLiteral("INSERT INTO SYS$REPORTS (ID_FOLDER, NAME, CAPTION, REPORT, REPORT_QUERIES) "
                           "VALUES (:F, :N, :N, :R, :Q)"),
            {{"F", registry},
             {"N", QString::fromLatin1(name)},
             {"R", layout},
             {"Q", (QStringLiteral("[REPORT_QUERIES]\r\nX=") + query + QStringLiteral("\r\n")).toUtf8()}});
    }

    // What the user is told when the report of the registry folder runs.
    QStringList ToldRunning(TacReports& reports, const char* name)
    {
        // Messages of an earlier report must not count for this one.
        shown.texts.clear();
        const int id = reports.IDOfFullName(QStringLiteral("Registry.") + QLatin1String(name));
        // The added text tells a report that failed to open from one that ran without a word.
        if (!reports.OpenReport(id, nullptr))
            return shown.texts << QStringLiteral("not opened");
        // Messages from opening are set aside before the run, so the result lists them first, then
        // the error thrown by the run, then whatever was shown during it.
        QStringList told = shown.texts;
        shown.texts.clear();
        try {
            reports.OutputPPReport()->Run();
        } catch (const kis::report::ReportError& error) {
            told << error.Message();
        }
        return told << shown.texts;
    }

    // Stores a report in the registry folder the regular way, through the insert procedure and as
    // NOVAK, and returns its ID. An empty layout or empty queries are stored as NULL.
    int NewReport(const QString& name, const QByteArray& layout, const QByteArray& queries,
                  const QString& frameName = {})
    {
        DbSession novak(db, QStringLiteral("NOVAK"));
        const Row row = novak.Execute(
            QStringLiteral(
                "EXECUTE PROCEDURE P_SYS$REPORT_INSERT(:NAME, :CAPTION, -1, -1, :FOLDER, :FRAME, 0, "
                "NULL, :REPORT, :QUERIES)"),
            {{"NAME", name},
             {"CAPTION", name + QStringLiteral(" sestava")},
             {"FOLDER", registry},
             {"FRAME", frameName},
             {"REPORT", layout.isEmpty() ? Variant::Null() : Variant(layout)},
             {"QUERIES", queries.isEmpty() ? Variant::Null() : Variant(queries)}});
        // Without the commit neither a model on another connection nor another session would find
        // the report.
        novak.Commit();
        return row[QStringLiteral("ID")].AsInt();
    }

    // The sample layout with a parameter TYP.
    QByteArray LayoutWithParameter()
    {
        // Takes the stored sample layout, adds the parameter TYP with the default value D and
        // returns it serialised, ready for NewReport. The stored sample is not changed.
        DbSession novak(db, QStringLiteral("NOVAK"));
        const QByteArray stored =
            novak
                .Select(QStringLiteral(
                    "SELECT R.REPORT FROM P_SYS$REPORTS_READ(0) S "
                    "JOIN P_SYS$REPORT_REPORT_READ(S.ID) R ON 1 = 1 WHERE S.NAME = 'SeznamFirem'"))
                .at(0)[QStringLiteral("REPORT")]
                .AsBytes();
        kis::report::Report source;
        source.LoadTemplate(stored);
        kis::report::ReportParameter typ;
        typ.Name = QStringLiteral("TYP");
        typ.Caption = QStringLiteral("Typ firmy");
        typ.Value = Variant(QStringLiteral("D"));
        source.Parameters().push_back(typ);
        return source.SaveTemplate();
    }

    // The model as the user's program holds it; the sample report is a system report, which only an
    // administrator (SPRAVCE) changes.
    TacReports& Model(const QString& user = QStringLiteral("NOVAK"))
    {
        // The model is made on the first call and handed out again after that, so `user` matters
        // only then. To change the user or read everything anew, a test resets `model` and then
        // `connection` first.
        if (!model) {
            connection.emplace(db, user);
            queries.setObjectName(QStringLiteral("traQueries"));
            queries.SetParams({QStringLiteral("nowait"), QStringLiteral("read_committed")});
            queries.SetDefaultDatabase(&connection->database);
            model = std::make_unique<TacReports>();
            // Two transactions on one connection: the model's own work goes through the first, the
            // queries of the reports through the second.
            model->SetTransaction(&connection->transaction);
            model->SetQueriesTransaction(&queries);
            model->SetActive(true);
            // An ASSERT returns without a value and so cannot be used in a function that returns a
            // reference.
            EXPECT_TRUE(model->Active());
        }
        return *model;
    }

    // Members are destroyed from the last to the first: the model, then the transaction of the
    // queries, then the connection, and the database at the end. Moving a declaration would let
    // something outlive what it works on.
    kis::test::TestDatabase db{kis::fb::DatabaseKind::Base};
    int registry = -1;
    ShownErrors shown;
    OdberatelFrame* frame = nullptr;
    std::optional<TestConnection> connection;
    TacTransaction queries;
    std::unique_ptr<TacReports> model;
};

} // namespace

TEST_F(TacReportsTest, TheSampleReportRunsOverTheFirmsWithGroupCountsAndPageNumbers)
{
    TacReports& reports = Model();
    // The full name is found regardless of case.
    EXPECT_TRUE(reports.ReportExist(SampleReport.toLower()));
    const int id = reports.IDOfFullName(SampleReport);
    ASSERT_GE(id, 0);
    EXPECT_EQ(reports.IDOfFullName(QStringLiteral("Registry.Neni")), -1);
    ASSERT_TRUE(reports.Icons());
    EXPECT_EQ(reports.Icons()->GetCount(), 2);
    EXPECT_GE(reports.Icons()->IDByIndex(0), 0);

    ASSERT_TRUE(reports.OpenReport(id, nullptr));
    TacppReport* output = reports.OutputPPReport();
    ASSERT_TRUE(output->MainPipeline());
    EXPECT_EQ(output->MainPipeline()->Name(), QStringLiteral("plFirmy"));
    EXPECT_EQ(output->Report(), reports.ItemsByID(id));
    auto* query = qobject_cast<TacQuery*>(output->MainPipeline()->DataSet());
    ASSERT_TRUE(query);
    EXPECT_EQ(query->objectName(), QStringLiteral("qFirmy"));
    // Model() sets only nowait and read_committed; `read` was added by the reports model, which
    // makes the transaction of the queries read-only.
    EXPECT_TRUE(queries.Params().contains(QStringLiteral("read")));

    std::unique_ptr<kis::report::Document> document = output->Run();
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("firmy.pdf"));
    kis::report::ExportPdf(*document, pdf, output->Title());
    // The text is read back from the exported file, so the check covers the export as well as the
    // layout of the pages.
    const QStringList pages = kis::report::test::PdfPages(pdf);
    ASSERT_EQ(pages.size(), document->PageCount());
    const QString text = pages.join(QLatin1Char('\n'));
    EXPECT_TRUE(pages[0].contains(QStringLiteral("Seznam firem podle typu")));
    ASSERT_GT(pages.size(), 1);
    // The first page already shows the total, which is known only when the last page has been laid
    // out. On the last page both numbers are the same, hence %1 twice.
    EXPECT_TRUE(pages[0].contains(QStringLiteral("Strana 1 / %1").arg(pages.size())));
    EXPECT_TRUE(pages.last().contains(QStringLiteral("Strana %1 / %1").arg(pages.size())));

    // Every type's footer counts what SQL counts, and the summary the whole list.
    DbSession novak(db, QStringLiteral("NOVAK"));
    // The counts come from the procedure directly, in a separate session, and do not pass through
    // the report engine.
    const auto types =
        novak.Select(QStringLiteral("SELECT TYP_FIRMY, COUNT(*) AS N FROM P_GLO_FIRMY_REPORT(NULL) GROUP BY "
                                    "TYP_FIRMY ORDER BY TYP_FIRMY"));
    ASSERT_FALSE(types.empty());
    int total = 0;
    qsizetype from = 0;
    for (const Row& type : types) {
        // Each search begins where the previous footer ended, so the types must be printed in the
        // order SQL returns them, and a count cannot be taken from another type's footer.
        const qsizetype header = text.indexOf(type[QStringLiteral("TYP_FIRMY")].AsString(), from);
        ASSERT_GE(header, 0) << type[QStringLiteral("TYP_FIRMY")].AsString().toStdString();
        static const QRegularExpression footer(QStringLiteral("Počet firem tohoto typu:\\s+(\\d+)"));
        const QRegularExpressionMatch count = footer.match(text, header);
        ASSERT_TRUE(count.hasMatch());
        EXPECT_EQ(count.captured(1).toInt(), type[QStringLiteral("N")].AsInt());
        total += type[QStringLiteral("N")].AsInt();
        from = count.capturedEnd();
    }
    static const QRegularExpression summary(QStringLiteral("Celkem firem:\\s+(\\d+)"));
    // The summary must equal the sum of the footers checked above, so a firm lost between two
    // groups would show here.
    EXPECT_EQ(summary.match(text).captured(1).toInt(), total);
    EXPECT_TRUE(shown.texts.isEmpty()) << shown.texts.join(QLatin1Char('\n')).toStdString();
}

TEST_F(TacReportsTest, EachQueryPairMakesADataSetAndAPipelineAndBadNamesAreRefused)
{
    // The layout names no pipeline, which leaves the choice of the main one to the model.
    const QByteArray layout =
        "<?xml version=\"1.0\"?><KestrovanReport version=\"1\"><Report Name=\"R\"/></KestrovanReport>";
    const int two = NewReport(
        QStringLiteral("Dva"), layout,
        "[REPORT_QUERIES]\r\nA=SELECT 1 AS X FROM RDB$DATABASE\r\nB=SELECT 2 AS Y FROM RDB$DATABASE\r\n");
    // The two names differ only in case and would both claim the same pipeline and data set names,
    // so they count as a duplicate.
    const int twice =
        NewReport(QStringLiteral("Dvakrat"), layout,
                  "[REPORT_QUERIES]\r\nA=SELECT 1 FROM RDB$DATABASE\r\na=SELECT 2 FROM RDB$DATABASE\r\n");
    const int badName =
        NewReport(QStringLiteral("Spatne"), layout, "[REPORT_QUERIES]\r\nA B=SELECT 1 FROM RDB$DATABASE\r\n");
    TacReports& reports = Model();

    ASSERT_TRUE(reports.OpenReport(two, nullptr));
    TacppReport* output = reports.OutputPPReport();
    QStringList names;
    // Each pair gives two names: A becomes the pipeline plA over the data set qA. The pairs keep
    // their stored order.
    for (kis::report::DataPipeline* pipeline : output->Pipelines())
        names << pipeline->Name() << pipeline->DataSet()->objectName();
    EXPECT_EQ(names, (QStringList{"plA", "qA", "plB", "qB"}));
    // With none named in the layout, the first pair provides the main pipeline.
    EXPECT_EQ(output->MainPipeline()->Name(), QStringLiteral("plA"));

    for (const int id : {twice, badName}) {
        shown.texts.clear();
        EXPECT_FALSE(reports.OpenReport(id, nullptr));
        // The earlier report had two pipelines; a failed open must not leave them, or half of the
        // new ones, behind.
        EXPECT_TRUE(output->Pipelines().empty());
        ASSERT_FALSE(shown.texts.isEmpty());
        EXPECT_TRUE(shown.texts[0].contains(QStringLiteral("Nepodařilo se načíst data tiskové sestavy!")));
    }
}

// Layouts and queries another user stored, read when the report opens: a blob over its bound is
// read no further than the bound and refused (layouts and queries are read alike), so is a layout of
// endless small elements, junk or a flood of queries; a long text stays a text.
TEST_F(TacReportsTest, HostileLayoutsAndQueriesAreRefusedOrRead)
{
    // Leaves the Detail band open, so that components can be put in before `tail` closes it.
    const QByteArray head = "<?xml version=\"1.0\"?><KestrovanReport version=\"1\"><Report Name=\"R\">"
                            "<Section><Band Kind=\"Detail\">";
    const QByteArray tail = "</Band></Section></Report></KestrovanReport>";
    const QByteArray text = "<Component Type=\"Text\"><Property Name=\"Text\">";
    // The components alone reach the limit, and the elements around them take the layout over it.
    QByteArray elements = head;
    for (int i = 0; i < kis::report::MaxLayoutElements; ++i)
        elements += "<Component Type=\"Text\"/>";
    // The loop includes the limit itself, so with a limit of 1000 it writes Q0 to Q1000, which is
    // 1001 queries, the smallest number that must be refused.
    QByteArray queries = "[REPORT_QUERIES]\r\n";
    for (int i = 0; i <= kis::report::MaxReportQueries; ++i)
        queries += "Q" + QByteArray::number(i) + "=SELECT 1 FROM RDB$DATABASE\r\n";
    const QByteArray oneQuery = "[REPORT_QUERIES]\r\nA=SELECT 1 FROM RDB$DATABASE\r\n";
    // The first case is a valid SELECT padded with blanks beyond the bound, so only its size can
    // be the reason for refusal. The last has one text of 1048576 characters and must open, as a
    // long text is no fault by itself.
    const struct
    {
        const char* Name;
        QByteArray Layout;
        QByteArray Queries;
        const char* Shown; // empty when the report opens with its layout
    } cases[] = {
        {"huge queries", head + tail,
         "[REPORT_QUERIES]\r\nA=SELECT 1 FROM RDB$DATABASE " +
             QByteArray(kis::report::MaxReportQueriesBytes, ' ') + "\r\n",
         "má v databázi víc než 1 MB dat, nelze ji načíst"},
        {"endless elements", elements + tail, oneQuery, "Šablona sestavy má víc než 100000 prvků."},
        {"endless queries", head + tail, queries, "Sestava má víc než 1000 dotazů."},
        {"junk", QByteArray(100000, '\x01'), oneQuery, "Šablona sestavy není platná."},
        {"long text", head + text + QByteArray(1 << 20, 'x') + "</Property></Component>" + tail, oneQuery,
         ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        const int id = NewReport(QString::fromUtf8(c.Name).replace(u' ', u'_'), c.Layout, c.Queries);
        shown.texts.clear();
        // Each case gets a new model, which finds the report just stored. The model has to go
        // before the connection, because it holds a pointer to the connection's transaction.
        model.reset();
        connection.reset();
        TacReports& reports = Model();
        // The result is left aside; the messages and the loaded template decide below.
        reports.OpenReport(id, nullptr);
        if (!*c.Shown) {
            EXPECT_TRUE(shown.texts.isEmpty()) << shown.texts.join(u'\n').toStdString();
            const kis::report::Band* detail = reports.OutputPPReport()->Template().Main.Detail.get();
            ASSERT_TRUE(detail);
            // The long text arrives as the one component it was, neither dropped nor split.
            EXPECT_EQ(detail->Components.size(), 1u);
            continue;
        }
        ASSERT_FALSE(shown.texts.isEmpty());
        EXPECT_TRUE(shown.texts.join(u'\n').contains(QString::fromUtf8(c.Shown)))
            << shown.texts.join(u'\n').toStdString();
    }
}

// Reports stored before their queries were held to one SELECT, by hand in the database, run
// nothing else: neither a stored query nor one a script sets is run unless it is one SELECT, and the
// user reads why. The text is refused before the engine sees it; what passes the text, the engine's
// own word on the prepared statement refuses.
TEST_F(TacReportsTest, AReportRunsOnlyOneSelectPerQueryWhateverItsStoredQueriesOrScriptsSay)
{
    // The block returns a row as a SELECT would, but also sets a session variable. That variable
    // is the trace by which the end of the test can tell whether it ever ran.
    const QString block = QStringLiteral("EXECUTE BLOCK RETURNS (N INTEGER) AS BEGIN N = "
                                         "RDB$SET_CONTEXT('USER_SESSION', 'BLOK', '1'); SUSPEND; END");
    kis::report::Report scripted;
    auto layout = std::make_unique<kis::report::Layout>();
    // The script swaps the query text just before the pipelines open, when a check at opening has
    // already passed the harmless stored SELECT. The block contains apostrophes, so the script
    // puts it in double quotes.
    layout->BeforeOpenDataPipelines = QStringLiteral("SQLText(Report, \"%1\");").arg(block);
    scripted.SetTemplate(std::move(layout));
    // Names plX as the main pipeline, which is the one made from the stored query X.
    const QByteArray plain = "<?xml version=\"1.0\"?><KestrovanReport version=\"1\"><Report Name=\"R\" "
                             "DataPipeline=\"plX\"/></KestrovanReport>";
    // Zapis writes but returns rows, Dva hides a second statement behind a SELECT, and Zamek
    // begins as a plain SELECT but would lock what it reads. Skript stores a good query and
    // replaces it from its script.
    const struct
    {
        const char* Name;
        QString Query;
        QByteArray Layout;
    } cases[] = {
        {"Zapis", QStringLiteral("UPDATE GLO_FIRMY SET NAZEV = 'x' RETURNING ID"), plain},
        {"Blok", block, plain},
        {"Dva", QStringLiteral("SELECT 1 FROM RDB$DATABASE; DELETE FROM GLO_FIRMY"), plain},
        {"Zamek", QStringLiteral("SELECT ID FROM GLO_FIRMY FOR UPDATE WITH LOCK"), plain},
        {"Skript", QStringLiteral("SELECT NAZEV FROM GLO_FIRMY"), scripted.SaveTemplate()},
    };
    DbSession sysdba(db, QStringLiteral("SYSDBA"), {});
    for (const auto& c : cases)
        StoreQueryReport(sysdba, c.Name, c.Query, c.Layout);
    sysdba.Commit();

    TacReports& reports = Model(QStringLiteral("SPRAVCE"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        // Depending on the case the refusal may come at opening or only in the run; ToldRunning
        // gathers both.
        const QStringList told = ToldRunning(reports, c.Name);
        EXPECT_TRUE(told.join(u'\n').contains(
            QStringLiteral("Dotaz \"X\" tiskové sestavy musí být jediný příkaz SELECT (nebo WITH … SELECT)")))
            << told.join(u'\n').toStdString();
    }
    // A USER_SESSION variable lives in one connection, so it has to be asked for on the model's
    // connection; the SYSDBA session would find it empty even if the block had run.
    if (!connection->transaction.InTransaction())
        connection->transaction.StartTransaction();
    kis::fb::Statement ran(connection->database, connection->transaction,
                           QStringLiteral("SELECT RDB$GET_CONTEXT('USER_SESSION', 'BLOK') AS BLOK, "
                                          "(SELECT COUNT(*) FROM GLO_FIRMY WHERE NAZEV = 'x') AS ZAPSANO "
                                          "FROM RDB$DATABASE"));
    ran.Execute();
    ASSERT_TRUE(ran.Fetch());
    EXPECT_TRUE(ran.Value(0).IsNull()) << "the block never ran";
    // No firm carries the name that Zapis tried to write.
    EXPECT_EQ(ran.Value(1).AsInt(), 0);
}

// Saving a report whose query is no single SELECT is refused with the reason, before the database
// (which refuses it as well) is asked; the stored report stays as it was.
TEST_F(TacReportsTest, AQueryThatIsNoSingleSelectIsNotSaved)
{
    const QByteArray queries = "[REPORT_QUERIES]\r\nFirmy=SELECT NAZEV FROM GLO_FIRMY\r\n";
    const int id = NewReport(QStringLiteral("Ulozena"), {}, queries);
    TacReports& reports = Model(QStringLiteral("SPRAVCE"));
    TacReport* report = reports.ItemsByID(id);
    ASSERT_NE(report, nullptr);
    *report->GetReportQueries() = "[REPORT_QUERIES]\r\nFirmy=SELECT NAZEV FROM GLO_FIRMY\r\n"
                                  "Heslo=/* jen čte */ EXECUTE BLOCK RETURNS (H VARCHAR(100)) AS BEGIN "
                                  "SELECT DB_PASSWORD FROM TEL_USTREDNY INTO :H; SUSPEND; END\r\n";
    // The second query opens with a comment that says it only reads. The comment has to be skipped
    // and the statement behind it judged, here an EXECUTE BLOCK.
    EXPECT_FALSE(report->Update());
    // The whole list is compared: there is one message, it names Heslo, and nothing is said about
    // Firmy, which is a proper SELECT.
    EXPECT_EQ(shown.texts,
              QStringList{QStringLiteral("Dotaz \"Heslo\" tiskové sestavy musí být jediný příkaz "
                                         "SELECT (nebo WITH … SELECT): sestava data jen čte.")});
    DbSession novak(db, QStringLiteral("NOVAK"));
    // Read in another session and byte for byte, so a partly stored update would be noticed.
    EXPECT_EQ(
        novak.Select(QStringLiteral("SELECT REPORT_QUERIES FROM P_SYS$REPORT_QUERIES_READ(:I)"), {{"I", id}})
            .at(0)[QStringLiteral("REPORT_QUERIES")]
            .AsBytes(),
        queries);
}

TEST_F(TacReportsTest, ALayoutSavedFromTheDesignerIsReadBackAndRendersTheSameText)
{
    TacReports& reports = Model(QStringLiteral("SPRAVCE"));
    const int id = reports.IDOfFullName(SampleReport);
    ASSERT_TRUE(reports.OpenReport(id, nullptr));
    TacppReport* output = reports.OutputPPReport();
    // The cast gives null both when the element is missing and when it is of another kind; the
    // assertion below catches either.
    auto* title =
        dynamic_cast<kis::report::StaticText*>(output->Template().FindElement(QStringLiteral("lblTitle")));
    ASSERT_TRUE(title);
    title->Text = QStringLiteral("Firmy podle typu (upraveno)");
    // The text is changed directly on the element, so the test marks the design as modified
    // itself. Saving has to clear the mark.
    output->SetModified(true);
    // Rendered from the layout in memory before it is saved, to be compared with the one read back
    // from the database.
    const auto pagesBefore = output->Run();
    ASSERT_TRUE(reports.SaveDesignerReport());
    EXPECT_FALSE(output->Modified());

    // A new model reads the saved layout from the database.
    model.reset();
    connection.reset();
    // Opened as NOVAK this time: the change saved by SPRAVCE has to reach an ordinary reader.
    TacReports& again = Model();
    ASSERT_TRUE(again.OpenReport(again.IDOfFullName(SampleReport), nullptr));
    const auto pagesAfter = again.OutputPPReport()->Run();
    ASSERT_EQ(pagesAfter->PageCount(), pagesBefore->PageCount());
    QTemporaryDir dir;
    kis::report::ExportText(*pagesBefore, dir.filePath(QStringLiteral("before.txt")));
    kis::report::ExportText(*pagesAfter, dir.filePath(QStringLiteral("after.txt")));
    QFile before(dir.filePath(QStringLiteral("before.txt"))),
        after(dir.filePath(QStringLiteral("after.txt")));
    ASSERT_TRUE(before.open(QIODevice::ReadOnly) && after.open(QIODevice::ReadOnly));
    // The two runs may fall into different minutes: the print stamp ("d.m.yyyy h:nn") is no part
    // of the layout. A two-digit hour widens it up to its label, so the spaces before it go too.
    const auto withoutPrintStamp = [](const QByteArray& text) {
        static const QRegularExpression stamp(
            QStringLiteral(" *\\d{1,2}\\.\\d{1,2}\\.\\d{4} \\d{1,2}:\\d{2}\\b"));
        QString plain = QString::fromUtf8(text);
        // Makes sure the pattern still finds a stamp. If the print format changed, nothing would
        // be replaced and the comparison would depend on the minute of the run.
        EXPECT_GE(plain.count(stamp), 1) << plain.toStdString();
        return plain.replace(stamp, QStringLiteral(" <vytištěno>"));
    };
    const QString text = withoutPrintStamp(after.readAll());
    EXPECT_TRUE(text.contains(QStringLiteral("Firmy podle typu (upraveno)")));
    EXPECT_EQ(withoutPrintStamp(before.readAll()), text);
}

TEST_F(TacReportsTest, PrintingAsksInTheSystemsOwnPrintDialog)
{
    TacReports& reports = Model();
    QString className;
    QString title;
    QSize size;
    bool framePanel = false;
    // The handler runs while the dialog is open and must close it, since PrintReport does not
    // return before that. What it sees is copied into locals and checked afterwards.
    kis::test::WhenModal([&](QWidget* dialog) {
        className = QString::fromLatin1(dialog->metaObject()->className());
        title = dialog->windowTitle();
        size = dialog->size();
        framePanel = dialog->findChild<QWidget*>(QStringLiteral("pnlFrame")) != nullptr;
        // Rejecting leaves the dialog without printing anything.
        static_cast<QDialog*>(dialog)->reject();
    });
    reports.PrintReport(reports.IDOfFullName(SampleReport), nullptr);
    EXPECT_EQ(className, QStringLiteral("TacPrintDialog"));
    EXPECT_EQ(title, QStringLiteral(" Tisk "));
    EXPECT_EQ(size, QSize(522, 386));
    EXPECT_TRUE(framePanel);
}

TEST_F(TacReportsTest, AFullParameterListRunsAtOnceOtherwiseTheDialogAsksThroughTheFrame)
{
    const int id =
        NewReport(QStringLiteral("Odberatele"), LayoutWithParameter(),
                  "[REPORT_QUERIES]\r\nFirmy=SELECT F.TYP_FIRMY, F.CISLO_FIRMY, F.NAZEV, F.ICO, F.DIC, "
                  "F.AKTUALNI_TELEFONY FROM P_GLO_FIRMY_REPORT(NULL) F\r\n",
                  QStringLiteral("TOdberatelFrame"));
    TacReports& reports = Model();
    TacppReport* output = reports.OutputPPReport();

    // Every parameter given: the preview at once, and closing it keeps the report loaded.
    TVarList params;
    // The lower-case key has to match the report's parameter TYP; otherwise the value would count
    // as missing and the dialog would come up.
    params.PutValue(QStringLiteral("typ"), QStringLiteral("P"));
    bool previewed = false;
    kis::test::WhenModal([&](QWidget* preview) {
        // Any modal window other than the parameter dialog counts as the preview.
        previewed =
            !qobject_cast<QDialog*>(preview) || preview->objectName() != QLatin1String("ReportParamsDialog");
        preview->close();
    });
    reports.DirectOpenReport(id, &params, false);
    EXPECT_TRUE(previewed);
    ASSERT_EQ(output->Parameters().size(), 1u);
    // The value given in the list wins over the default D stored in the layout.
    EXPECT_EQ(output->Parameters()[0].Value.AsString(), QStringLiteral("P"));
    EXPECT_TRUE(output->DirectPrint());
    EXPECT_TRUE(output->Report());

    // A NULL value: the dialog, with the list's values in the frame; the frame's values are
    // applied on preview; closing the dialog empties the output report.
    params.PutValue(QStringLiteral("TYP"), Variant::Null());
    // The report has no parameter JINY; the value shows that the frame gets the caller's whole
    // list, not only what the report declares.
    params.PutValue(QStringLiteral("JINY"), QStringLiteral("x"));
    QString caption;
    QString frameShows;
    QString appliedValue;
    kis::test::WhenModal([&](QWidget* dialog) {
        caption = dialog->windowTitle();
        dialog->grab().save(kis::report::test::ArtifactPath(QStringLiteral("report_parameters_dialog.png")));
        ASSERT_TRUE(frame);
        frameShows = frame->Parameters().GetValue(QStringLiteral("JINY")).AsString();
        frame->editor = QStringLiteral("D");
        // The click on btnPreview opens a second modal window and returns only when it closes, so
        // its handler is registered before the click.
        kis::test::WhenModal(
            [&](QWidget* preview) {
                // Read while the preview is up, because closing the dialog empties the output
                // report and its parameters with it.
                appliedValue = output->Parameters()[0].Value.AsString();
                preview->close();
                // The preview goes first, then the dialog that opened it, which lets
                // DirectOpenReport return.
                dialog->close();
            },
            dialog);
        dialog->findChild<QPushButton*>(QStringLiteral("btnPreview"))->click();
    });
    reports.DirectOpenReport(id, &params, false);
    EXPECT_EQ(caption, QStringLiteral(" Parametry tiskové sestavy [ Odberatele sestava ]"));
    EXPECT_EQ(frameShows, QStringLiteral("x"));
    EXPECT_EQ(appliedValue, QStringLiteral("D"));
    // Unlike after the direct preview above, no report stays loaded once the dialog is closed.
    EXPECT_FALSE(output->Report());
    EXPECT_FALSE(reports.ParameterDialog());
    EXPECT_TRUE(shown.texts.isEmpty()) << shown.texts.join(QLatin1Char('\n')).toStdString();
}

TEST_F(TacReportsTest, AFrameThatRefusesItsInputFailsTheOpen)
{
    const int id =
        NewReport(QStringLiteral("Odberatele"), LayoutWithParameter(), {}, QStringLiteral("TOdberatelFrame"));
    TacReports& reports = Model();
    OdberatelFrame refusing;
    refusing.editor = QStringLiteral("odmítnout");
    // The frame's SetParameters returns false, and that alone makes the open fail.
    EXPECT_FALSE(reports.OpenReport(id, &refusing));
    OdberatelFrame accepting;
    accepting.editor = QStringLiteral("V");
    // The same report opens with another frame: a refused input leaves nothing behind that blocks
    // the next try.
    ASSERT_TRUE(reports.OpenReport(id, &accepting));
    EXPECT_EQ(reports.OutputPPReport()->Parameters().at(0).Value.AsString(), QStringLiteral("V"));
    // Without a frame the report remembers the frame class its values come from.
    ASSERT_TRUE(reports.OpenReport(id, nullptr));
    EXPECT_EQ(reports.OutputPPReport()->FrameName(), QStringLiteral("TOdberatelFrame"));
}

TEST_F(TacReportsTest, FoldersFormATreeThatNoMoveCanTurnIntoACycle)
{
    TacReports& reports = Model();
    TacReportFolders& folders = *reports.Folders();
    // Add only makes the folder; Update stores it. Each Update is asserted before the folder's ID
    // is used as the parent of the next one. The blanks around the name are cut.
    TacReportFolder* a = folders.Add(QStringLiteral(" Nakup "), QStringLiteral("Nákup"), -1, registry);
    ASSERT_TRUE(a->Update());
    EXPECT_EQ(a->FolderName(), QStringLiteral("Nakup"));
    TacReportFolder* b = folders.Add(QStringLiteral("Faktury"), QStringLiteral("Faktury"), -1, a->ID);
    ASSERT_TRUE(b->Update());
    TacReportFolder* c = folders.Add(QStringLiteral("Dodavatele"), QStringLiteral("Dodavatelé"), -1, b->ID);
    ASSERT_TRUE(c->Update());
    EXPECT_EQ(c->FullName(), QStringLiteral("Registry.Nakup.Faktury.Dodavatele"));
    EXPECT_EQ(folders.IndexOfFullName(QStringLiteral("registry.nakup.faktury.dodavatele")),
              folders.IndexByID(c->ID));
    EXPECT_FALSE(c->HasChilds());
    // Only direct children count: Nakup holds Faktury, while Dodavatele lies one level further
    // down.
    EXPECT_EQ(a->SubFoldersCount(), 1);
    EXPECT_EQ(folders.NewDefaultName(a->ID), QStringLiteral("Složka"));
    // Names are unique within one parent regardless of case, so FAKTURY clashes with Faktury.
    EXPECT_THROW(folders.Add(QStringLiteral("FAKTURY"), {}, -1, a->ID), EacReports);

    // A folder made its own grandparent is refused, in memory and in the database.
    const int aID = a->ID;
    // Dodavatele lies in Faktury and Faktury in Nakup; moving Nakup under Dodavatele would close
    // the circle and cut all three off from Registry.
    EXPECT_FALSE(folders.MoveFolderToFolder(aID, c->ID));
    ASSERT_FALSE(shown.texts.isEmpty());
    EXPECT_TRUE(shown.texts.last().contains(QStringLiteral("Nepodařilo se přesunout složku!")));
    EXPECT_EQ(folders.ItemsByID(aID)->IDParent, registry);
    // The shortest circle, a folder as its own parent.
    EXPECT_FALSE(folders.MoveFolderToFolder(aID, aID));
    EXPECT_EQ(c->FullName(), QStringLiteral("Registry.Nakup.Faktury.Dodavatele"));

    // Deleting a folder takes the folders below it; the others keep their order.
    const int before = folders.Count();
    ASSERT_TRUE(folders.Delete(folders.IndexByID(aID)));
    // Nakup, Faktury and Dodavatele go together, which makes three.
    EXPECT_EQ(folders.Count(), before - 3);
    QStringList left;
    for (int i = 0; i < folders.Count(); ++i)
        left << folders.Items(i)->FolderName();
    EXPECT_EQ(left, (QStringList{"Globalni", "Registry", "Telefony"}));
    // Switching the model off and on reads the folders again, which shows that the delete reached
    // the database and not just the list in memory.
    reports.SetActive(false);
    reports.SetActive(true);
    EXPECT_EQ(reports.Folders()->Count(), before - 3);
}

TEST_F(TacReportsTest, ScriptsRepointTheQueriesThroughCheckedMacrosAndBoundParameters)
{
    kis::report::Report design;
    auto layout = std::make_unique<kis::report::Layout>();
    layout->Main.Detail->Height = 5;
    kis::report::test::AddField(*layout->Main.Detail, QStringLiteral("dbCislo"),
                                QStringLiteral("CISLO_FIRMY"), 0);
    // The second macro call starts again from the text before the first one.
    layout->BeforeOpenDataPipelines = QStringLiteral("PipeLineMacro(plFirmy, 'CISLA', '5');\n"
                                                     "PipeLineMacro(plFirmy, 'CISLA', '1, 2');\n"
                                                     "PipeLineParam(plFirmy, 'CISLA_NAZEV', 'Firma 7');");
    design.SetTemplate(std::move(layout));
    // The macro's name CISLA is also the start of the parameter CISLA_NAZEV. The macro may replace
    // only its own token, and the parameter is bound as a value.
    const QByteArray queries =
        "[REPORT_QUERIES]\r\nFirmy=SELECT F.CISLO_FIRMY FROM GLO_FIRMY F WHERE F.CISLO_FIRMY IN "
        "(:CISLA) OR F.NAZEV = :CISLA_NAZEV ORDER BY F.CISLO_FIRMY\r\n";
    const int id = NewReport(QStringLiteral("Vyber"), design.SaveTemplate(), queries);
    // The same template is reused with only its script replaced, so the two reports differ in
    // nothing but the macro's value.
    design.Template().BeforeOpenDataPipelines =
        QStringLiteral("PipeLineMacro(plFirmy, 'CISLA', '1); DROP TABLE X; --');");
    const int injected = NewReport(QStringLiteral("Utok"), design.SaveTemplate(), queries);

    TacReports& reports = Model();
    ASSERT_TRUE(reports.OpenReport(id, nullptr));
    // Numbers 1 and 2 come from the macro and 7 from the bound name "Firma 7". A 5 in the output
    // would mean that the first macro call was still in effect.
    EXPECT_EQ(reports.OutputPPReport()->Run()->PageText(0), QStringLiteral("1\n2\n7"));
    auto* query = qobject_cast<TacQuery*>(reports.OutputPPReport()->MainPipeline()->DataSet());
    // The text before any replacement is kept, token included, which is what lets a later macro
    // call start afresh.
    EXPECT_TRUE(query->MacroSourceSQL.contains(QStringLiteral("(:CISLA)")));

    // Opening succeeds because the script has not run yet; the value is checked when Run executes
    // it.
    ASSERT_TRUE(reports.OpenReport(injected, nullptr));
    try {
        reports.OutputPPReport()->Run();
        ADD_FAILURE() << "the macro was not refused";
    } catch (const kis::report::ReportError& error) {
        EXPECT_TRUE(
            error.Message().contains(QStringLiteral("není číslo, seznam čísel ani text v apostrofech")))
            << error.Message().toStdString();
    }
    // The refusal comes before the data set opens, so nothing of the query has been executed.
    EXPECT_FALSE(reports.OutputPPReport()->MainPipeline()->IsOpen());
}

TEST_F(TacReportsTest, AnActionRunsTheReportItNamesAndHidesWhenThereIsNone)
{
    TacReports& reports = Model();
    // A path that names no report makes the action hidden as well as disabled.
    TReportExecuteAction missing(nullptr, &reports);
    missing.SetReportPath(QStringLiteral("Registry.Neni"));
    EXPECT_FALSE(missing.isVisible());
    EXPECT_FALSE(missing.isEnabled());

    TReportExecuteAction sample(nullptr, &reports);
    sample.SetReportPath(SampleReport);
    EXPECT_TRUE(sample.isVisible());
    EXPECT_TRUE(sample.isEnabled());
    // While the model is inactive the action stays as it was.
    reports.SetActive(false);
    // With the model inactive there are no reports to look in, so the update must not take that
    // for an answer and change the action.
    missing.OnUpdateAction();
    EXPECT_FALSE(missing.isVisible());
    reports.SetActive(true);

    // The form's handler runs first; the sample has no parameters, so its preview opens at once.
    bool filled = false;
    // Comparing addresses shows that the handler gets the very action that was triggered.
    sample.OnExecute = [&](TReportExecuteAction& sender) { filled = &sender == &sample; };
    QString previewTitle;
    kis::test::WhenModal([&](QWidget* preview) {
        previewTitle = preview->windowTitle();
        preview->close();
    });
    sample.trigger();
    EXPECT_TRUE(filled);
    EXPECT_TRUE(previewTitle.contains(QStringLiteral("Seznam firem podle typu")))
        << previewTitle.toStdString();
    EXPECT_TRUE(reports.OutputPPReport()->DirectPrint());
}

TEST_F(TacReportsTest, TheDesignerSavesThroughTheMenuAndAsksBeforeLosingChanges)
{
    TacReports& reports = Model(QStringLiteral("SPRAVCE"));
    QString title;
    bool saveAsHidden = false;
    bool keptOpen = false;
    bool savedClean = false;
    // EditReport returns only when the designer is closed, so everything inside the window happens
    // in this handler.
    kis::test::WhenModal([&](QWidget* window) {
        kis::report::DesignerWindow* designer = reports.Designer();
        ASSERT_EQ(designer, window);
        title = designer->windowTitle();
        saveAsHidden = !designer->findChild<QAction*>(QStringLiteral("mniFileSaveAs"))->isVisible();
        // A modified design: "Storno" in the question keeps the designer open.
        reports.OutputPPReport()->SetModified(true);
        // Answers the question that the close below will raise. It has to be registered first,
        // because close waits for the answer.
        kis::test::WhenModal([](QWidget* question) { static_cast<QDialog*>(question)->done(mrCancel); },
                             window);
        designer->close();
        // The cancelled close must leave the window visible, with the change still in it.
        keptOpen = designer->isVisible();
        // Saving clears the modified mark, so the second close asks nothing and the designer goes
        // away.
        designer->findChild<QAction*>(QStringLiteral("mniFileSave"))->trigger();
        savedClean = !reports.OutputPPReport()->Modified();
        designer->close();
    });
    reports.EditReport(reports.IDOfFullName(SampleReport), nullptr);
    EXPECT_TRUE(title.startsWith(QStringLiteral("Seznam firem podle typu"))) << title.toStdString();
    EXPECT_TRUE(saveAsHidden);
    EXPECT_TRUE(keptOpen);
    EXPECT_TRUE(savedClean);
    // Closing the designer also empties the output report.
    EXPECT_FALSE(reports.OutputPPReport()->Report());
    EXPECT_TRUE(shown.texts.isEmpty()) << shown.texts.join(QLatin1Char('\n')).toStdString();
}

// A sequence steps in a read-only transaction too: a report whose query steps one, itself or
// through a procedure (the generators' own, one that takes a next value, one that calls such a
// procedure), could carry a number out of its reader's data to its author. Such a query is refused
// before it runs, and the sequence stays where it was; a next value named in a string or a comment
// is no step, and no shipped report steps one.
TEST_F(TacReportsTest, AQueryThatStepsASequenceIsRefusedAndNoShippedReportDoes)
{
    DbSession sysdba(db, QStringLiteral("SYSDBA"), {});
    sysdba.Execute(QStringLiteral("CREATE SEQUENCE G_ZKO_KROKY"));
    sysdba.Execute(QStringLiteral("CREATE PROCEDURE P_ZKO_KROK RETURNS (ID BIGINT) AS BEGIN "
                                  "ID = GEN_ID(G_ZKO_KROKY, 1); SUSPEND; END"));
    // The next procedure selects from this one, so this one is committed first.
    sysdba.Commit();
    sysdba.Execute(QStringLiteral("CREATE PROCEDURE P_ZKO_VYBER RETURNS (ID BIGINT) AS BEGIN "
                                  "FOR SELECT ID FROM P_ZKO_KROK INTO ID DO SUSPEND; END"));
    sysdba.Commit();
    // P_ZKO_VYBER needs the right to the procedure it calls, and the role needs both. With all
    // rights in place a refusal can only come from the check on sequences, not from a missing
    // grant.
    sysdba.Execute(QStringLiteral("GRANT EXECUTE ON PROCEDURE P_ZKO_KROK TO PROCEDURE P_ZKO_VYBER"));
    sysdba.Execute(QStringLiteral("GRANT EXECUTE ON PROCEDURE P_ZKO_KROK TO ROLE USERS"));
    sysdba.Execute(QStringLiteral("GRANT EXECUTE ON PROCEDURE P_ZKO_VYBER TO ROLE USERS"));
    // Uvozeny puts the procedure's name in quotes, Pres writes it in lower case, and Dalsi spreads
    // the words with extra blanks and a tab. Step is what the message must name: for Pres that is
    // the procedure in the query, not the one it calls inside.
    const struct
    {
        const char* Name;
        QString Query;
        QString Step; // empty: the report runs
    } cases[] = {
        {"Krok", QStringLiteral("SELECT ID FROM P_ZKO_KROK"), QStringLiteral("P_ZKO_KROK")},
        {"Uvozeny", QStringLiteral("SELECT ID FROM \"P_SYS$GENERATOR_NEXT\"('G_ZKO_KROKY')"),
         QStringLiteral("P_SYS$GENERATOR_NEXT")},
        {"Pres", QStringLiteral("SELECT ID FROM p_zko_vyber"), QStringLiteral("P_ZKO_VYBER")},
        {"Gen", QStringLiteral("SELECT GEN_ID(G_ZKO_KROKY, 1) FROM RDB$DATABASE"), QStringLiteral("GEN_ID")},
        {"Dalsi", QStringLiteral("SELECT next  VALUE\tFOR G_ZKO_KROKY FROM RDB$DATABASE"),
         QStringLiteral("NEXT VALUE FOR")},
        {"Text",
         QStringLiteral("SELECT 'NEXT VALUE FOR G_ZKO_KROKY' AS T /* GEN_ID(G_ZKO_KROKY, 1) "
                        "P_ZKO_KROK */ FROM RDB$DATABASE"),
         {}},
    };
    const QByteArray layout = "<?xml version=\"1.0\"?><KestrovanReport version=\"1\"><Report Name=\"R\" "
                              "DataPipeline=\"plX\"/></KestrovanReport>";
    for (const auto& c : cases)
        StoreQueryReport(sysdba, c.Name, c.Query, layout);
    sysdba.Commit();
    // A step of 0 reads the current value without moving the sequence.
    const QString sequence = QStringLiteral("SELECT GEN_ID(G_ZKO_KROKY, 0) AS G FROM RDB$DATABASE");
    const qint64 before = sysdba.Select(sequence).at(0)[QStringLiteral("G")].AsInt64();

    TacReports& reports = Model(QStringLiteral("SPRAVCE"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        const QStringList told = ToldRunning(reports, c.Name);
        // An empty list means that the report opened and ran with no message and no error.
        if (c.Step.isEmpty())
            EXPECT_EQ(told, QStringList());
        else
            EXPECT_TRUE(told.join(u'\n').contains(
                QStringLiteral("Dotaz \"X\" tiskové sestavy posouvá generátor (%1)").arg(c.Step)))
                << told.join(u'\n').toStdString();
    }
    // Sequences stand outside transactions: a step taken by a query that was rolled back later
    // would still show in this value.
    EXPECT_EQ(sysdba.Select(sequence).at(0)[QStringLiteral("G")].AsInt64(), before);

    if (!connection->transaction.InTransaction())
        connection->transaction.StartTransaction();
    int shipped = 0;
    // Takes the system reports from the test database and passes each of their queries through the
    // same check, which returns an empty text when nothing steps a sequence.
    for (const Row& report : sysdba.Select(
             QStringLiteral("SELECT NAME, REPORT_QUERIES FROM SYS$REPORTS WHERE SYSTEM_REPORT = 1"))) {
        for (const kis::report::ReportQuery& query :
             kis::report::ParseReportQueries(report[QStringLiteral("REPORT_QUERIES")].AsBytes())) {
            ++shipped;
            EXPECT_EQ(TacReportQuery::SequenceStep(connection->database, connection->transaction, query.SQL),
                      QString())
                << report[QStringLiteral("NAME")].AsString().toStdString() << ": " << query.SQL.toStdString();
        }
    }
    // Guards against a loop that found no queries and so passed without checking anything.
    EXPECT_GT(shipped, 20);
}
