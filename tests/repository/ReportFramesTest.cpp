/*
 * Exercises report parameter frames end to end: creating a frame by class name, filling its
 * controls, writing them back as named values, binding those values to the report's query and
 * keeping them in the user's settings. The fixture prepares a company database and connects to it
 * as an ordinary user, and its helpers add a report that names a frame or build a frame directly
 * on a host widget. GetParameters carries values into the controls and SetParameters carries them
 * back after checking them. Chosen rows travel between these steps as text such as "(12,15)". A
 * modal dialog blocks its caller, so its callback is registered before the call that opens it.
 */
#include "../appframe/CentreFixture.h"
#include "Artifacts.h"
#include "ModalDriver.h"
#include "TestEnvironment.h"

#include "repository/forms/rps_ClassCreator.h"
#include "repository/reportframes/rps_ReportFrame.h"
#include "repository/reportframes/rps_ReportFrameRegistry.h"
#include "repository/reports/rps_ReportExecutor.h"

#include "appframe/centre/ac_AppCentre.h"
#include "appframe/models/ac_Reports.h"
#include "appframe/models/ac_ppReport.h"
#include "appframe/runtime/ac_VarList.h"

#include "fb/Attachment.h"
#include "fb/Statement.h"
#include "fb/Transaction.h"
#include "report/Document.h"
#include "report/Report.h"
#include "ui/Grid.h"

#include "ui/DateEdit.h"
#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QDir>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimeEdit>

#include <gtest/gtest.h>

#include <memory>

using kis::Variant;

namespace {

const QString CompanyFile = QStringLiteral("Firma.fdb");

void SaveArtifact(QWidget& widget, const QString& name)
{
    // EXPECT records a failed save and lets the test go on, since the picture is only a
    // by-product.
    EXPECT_TRUE(kis::test::SaveArtifact(widget, name));
}

// A centre connected as an ordinary user to the settings database and a company database with three firms
// of its own and a report over them that takes the chosen firms from its frame.
class ReportFramesTest : public kis::test::CentreFixture
{
protected:
    void SetUp() override
    {
        CentreFixture::SetUp();
        // The number returned here identifies the company database when the centre connects to it
        // below.
        const int database = AddCompanyDatabase();
        int number = 900;
        // The numbers run from 901 to 903 because the counter is raised before use. The company
        // type comes from an existing row of GLO_TYPY_FIREM; if that table were empty, the
        // statement would insert nothing without raising an error.
        for (const char* name : {"Alfa", "Beta", "Gama"})
            Execute(CompanyFile,
                    QStringLiteral(
                        "INSERT INTO GLO_FIRMY (ID, ID_TYPU_FIRMY, CISLO_FIRMY, NAZEV, ICO, DIC, AKTIVNI) "
                        "SELECT FIRST 1 NEXT VALUE FOR G_GLO_FIRMY, ID, %1, 'Firma %2', '12345678', "
                        "'CZ12345678', 1 FROM GLO_TYPY_FIREM")
                        .arg(++number)
                        .arg(QLatin1String(name)));
        // The user must exist before the two connections below are made in its name, first to the
        // settings and then to the company database.
        AddOrdinaryUser(QStringLiteral("REFERENT"), CompanyFile);
        ASSERT_TRUE(centre->ConnectSettings({}, QStringLiteral("REFERENT"), {}, 0, false))
            << Errors().toStdString();
        ASSERT_TRUE(centre->ConnectBase({}, database, QStringLiteral("REFERENT"), {}, 0, false))
            << Errors().toStdString();
        // A fatal failure in SetUp keeps the test body from running, so tests may use Reports()
        // without checking it again.
        ASSERT_TRUE(centre->Reports() && centre->Reports()->Active());
    }

    int FirmID(const QString& name)
    {
        // The IDs come from a generator, so tests look them up by name instead of assuming values.
        return Query(QStringLiteral("SELECT ID FROM GLO_FIRMY WHERE NAZEV = 'Firma %1'").arg(name),
                     CompanyFile)
            .AsInt();
    }

    // The sample list of firms restricted to the firms of the parameter "Firmy", which its script
    // binds to the query.
    int FirmsReport(const QString& frameName)
    {
        TacReports& reports = *centre->Reports();
        TacReport* sample = reports.Items(reports.IndexOfFullName(QStringLiteral("Registry.SeznamFirem")));
        kis::report::Report layout;
        // The layout is copied through its saved template, so the parameter and script added below
        // go into the copy and the sample report stays as it was.
        layout.LoadTemplate(sample->GetSourcePPReport().SaveTemplate());
        sample->ClearSourcePPReport();
        kis::report::ReportParameter firmy;
        firmy.Name = QStringLiteral("Firmy");
        firmy.Caption = QStringLiteral("Vybrané firmy");
        layout.Template().Parameters.push_back(firmy);
        // Before the data is opened, the script passes the report parameter "Firmy" to the query
        // parameter FIRMY. A value "(5,9)" therefore arrives as one bound text, which
        // P_SYS$ID_LIST_PARSE turns into the rows 5 and 9 for the IN condition.
        layout.Template().BeforeOpenDataPipelines =
            QStringLiteral("PipeLineParam(plFirmy, 'FIRMY', GetParameter(Report.Parameters, 'Firmy'));");
        const QByteArray queries =
            "[REPORT_QUERIES]\r\nFirmy=SELECT F.TYP_FIRMY, F.CISLO_FIRMY, F.NAZEV, F.ICO, F.DIC, "
            "F.AKTUALNI_TELEFONY FROM P_GLO_FIRMY_REPORT(NULL) F WHERE F.ID IN (SELECT L.ID FROM "
            "P_SYS$ID_LIST_PARSE(:FIRMY) L) ORDER BY F.TYP_FIRMY, F.NAZEV, F.ID\r\n";
        kis::fb::ConnectionParams params;
        params.Database = DataFile(CompanyFile);
        // The report is inserted over a connection of its own, separate from the one the centre
        // holds.
        kis::fb::Attachment database;
        database.Attach(params);
        kis::fb::Transaction transaction(database, {"write", "read_committed", "rec_version", "nowait"});
        transaction.Start();
        kis::fb::Statement insert(
            database, transaction,
            QStringLiteral("EXECUTE PROCEDURE P_SYS$REPORT_INSERT(:NAME, :CAPTION, -1, -1, "
                           ":FOLDER, :FRAME, 0, NULL, :REPORT, :QUERIES)"));
        // The frame's name is part of the report's name, so a test can insert several reports with
        // different frames.
        insert.SetParam(QStringLiteral("NAME"), QStringLiteral("Vybrane") + frameName);
        insert.SetParam(QStringLiteral("CAPTION"), QStringLiteral("Vybrané firmy"));
        // The new report goes into the sample's folder. The sample pointer belongs to the model's
        // list and is not used after the reload below.
        insert.SetParam(QStringLiteral("FOLDER"), sample->IDFolder);
        insert.SetParam(QStringLiteral("FRAME"), frameName);
        insert.SetParam(QStringLiteral("REPORT"), Variant(layout.SaveTemplate()));
        insert.SetParam(QStringLiteral("QUERIES"), Variant(queries));
        insert.Execute();
        // The new ID is the first output value of the procedure and is read before the transaction
        // ends.
        const int id = insert.Value(0).AsInt();
        // The commit has to come before the reload, because another connection cannot see
        // uncommitted rows.
        transaction.Commit();
        // The model reads the new report.
        reports.SetActive(false);
        reports.SetActive(true);
        return id;
    }

    // A frame made as the parameter dialog makes it, on a widget of the test.
    template <class T = TrpsReportFrame> T* NewFrame(const QString& className, const QString& reportName = {})
    {
        // Without a report name the variable is left out altogether, which gives the frame
        // settings that are not tied to a report.
        TVarList internal;
        if (!reportName.isEmpty())
            internal.PutValue(QStringLiteral("ReportName"), reportName);
        // The cast yields null both when no frame was made and when it is of another type. EXPECT
        // is used because a function that returns a value cannot use ASSERT, so callers check the
        // pointer themselves.
        auto* frame = qobject_cast<T*>(CreateReportFrame(className, &host, internal));
        EXPECT_TRUE(frame) << className.toStdString() << ": " << Errors().toStdString();
        return frame;
    }

    QString Stored(const QString& name)
    {
        // The name is converted to upper case in the query, so callers can write the key in its
        // readable mixed case.
        return Query(QStringLiteral("SELECT \"VALUE\" FROM USER_SETTINGS WHERE NAME_KEY = UPPER('%1') AND "
                                    "USER_NAME = 'REFERENT'")
                         .arg(name))
            .AsString();
    }

    // Parent of the frames the tests make. A frame held by a unique_ptr is deleted earlier and
    // removes itself from its parent; the others go with the host.
    QWidget host;
};

} // namespace

TEST_F(ReportFramesTest, TheParameterDialogShowsTheFrameTheReportNamesWithTheCallersSelection)
{
    const int id = FirmsReport(QStringLiteral("TfraFirmy"));
    TacReports& reports = *centre->Reports();
    // Beta is left out, so a frame that selected every row would give 3 instead of 2.
    const QString chosen =
        QStringLiteral("(%1,%2)").arg(FirmID(QStringLiteral("Alfa"))).arg(FirmID(QStringLiteral("Gama")));
    TVarList params;
    // The caller writes the name in capitals while the report calls it "Firmy"; the selection must
    // arrive all the same.
    params.PutValue(QStringLiteral("FIRMY"), chosen);

    QString frameClass;
    // The value -1 tells a callback that never ran apart from one that found nothing selected.
    int selected = -1;
    QString applied;
    kis::test::WhenModal([&](QWidget* dialog) {
        dialog->resize(540, 400);
        SaveArtifact(*dialog, QStringLiteral("report_frame_dialog_firmy.png"));
        auto* frame = qobject_cast<TrpsReportFrame*>(reports.ParameterFrame());
        ASSERT_TRUE(frame);
        frameClass = QLatin1String(frame->metaObject()->className());
        selected = frame->ListGrid(0)->SelectedCount();
        // The second callback waits for the preview and is registered while the parameter dialog
        // is still open, before the click that brings the preview up.
        kis::test::WhenModal(
            [&](QWidget* preview) {
                // The value has to be read while the preview is open, since the output report is
                // emptied later. The inner window is then closed before the outer one.
                applied = reports.OutputPPReport()->Parameters().at(0).Value.AsString();
                preview->close();
                dialog->close();
            },
            dialog);
        dialog->findChild<QPushButton*>(QStringLiteral("btnPreview"))->click();
    });
    reports.DirectOpenReport(id, &params, true);
    EXPECT_EQ(frameClass, QStringLiteral("TfraFirmy"));
    EXPECT_EQ(selected, 2);
    // The text went from the caller into the grid's selection and back into the report's parameter
    // unchanged.
    EXPECT_EQ(applied, chosen);
    // Closing the dialog empties the output report.
    EXPECT_FALSE(reports.OutputPPReport()->Report());
    EXPECT_TRUE(shown.texts.isEmpty()) << Errors().toStdString();
}

TEST_F(ReportFramesTest, AClassThatIsNoReportFrameIsRefusedWithAMessageAndTheDialogHasNoFrame)
{
    TacReports& reports = *centre->Reports();
    // A known frame class that is not registered for reports, and a name nothing has.
    for (const QString& name : {QStringLiteral("TrpsFrame"), QStringLiteral("TfraNeznamy")}) {
        // Messages of the previous round are dropped so that each name can be expected to cause
        // exactly one.
        shown.texts.clear();
        const int id = FirmsReport(name);
        // Starting from true makes the test fail if the dialog never appears, because only the
        // callback can set it to false.
        bool frameShown = true;
        kis::test::WhenModal([&](QWidget* dialog) {
            frameShown = reports.ParameterFrame() != nullptr;
            dialog->close();
        });
        reports.DirectOpenReport(id, nullptr, true);
        EXPECT_FALSE(frameShown) << name.toStdString();
        ASSERT_EQ(shown.texts.size(), 1) << name.toStdString();
        EXPECT_TRUE(shown.texts[0].contains(
            QStringLiteral("„%1“, který není registrován jako rámec parametrů").arg(name)))
            << shown.texts[0].toStdString();
    }
    // Being a known class is not enough; the class must also be registered as a report frame.
    EXPECT_FALSE(IsReportFrame(FindClass(QStringLiteral("TrpsFrame"))));
    EXPECT_TRUE(IsReportFrame(FindClass(QStringLiteral("TfraUtvarPolozka"))));
}

TEST_F(ReportFramesTest, TheFramesSelectionReachesTheReportsQueryAsABoundParameter)
{
    const int id = FirmsReport(QStringLiteral("TfraFirmy"));
    TacReports& reports = *centre->Reports();
    TrpsReportFrame* frame = NewFrame(QStringLiteral("TfraFirmy"));
    ASSERT_TRUE(frame);
    // The list is written with a space after the comma, which must be accepted as well.
    frame->Parameters().PutValue(
        QStringLiteral("Firmy"),
        QStringLiteral("(%1, %2)").arg(FirmID(QStringLiteral("Beta"))).arg(FirmID(QStringLiteral("Gama"))));
    // Puts the value into the frame's grid as a selection; OpenReport then takes its parameters
    // from the frame.
    frame->GetParameters();
    ASSERT_TRUE(reports.OpenReport(id, frame));
    const QString text = reports.OutputPPReport()->Run()->PageText(0);
    EXPECT_TRUE(text.contains(QStringLiteral("Firma Beta"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Firma Gama")));
    EXPECT_FALSE(text.contains(QStringLiteral("Firma Alfa")));

    // Nothing chosen: the empty list, and no firm at all.
    frame->ListGrid(0)->ClearSelection();
    // Only the grid was changed, not the parameters. The empty value below shows that OpenReport
    // reads the controls again and doesn't reuse the old text.
    ASSERT_TRUE(reports.OpenReport(id, frame));
    EXPECT_EQ(frame->Parameters().GetValue(QStringLiteral("Firmy")).AsString(), QString());
    // "Firma " with its space begins the names of all three firms, so its absence rules out each
    // of them.
    EXPECT_FALSE(reports.OutputPPReport()->Run()->PageText(0).contains(QStringLiteral("Firma ")));
}

// The base frame passes grid selections as bracketed ID lists: a list selects exactly its rows,
// one that is not a list changes nothing, and the selection or all rows come back as comma text.
TEST_F(ReportFramesTest, GridSelectionsTravelAsBracketedIDLists)
{
    TrpsReportFrame* frame = NewFrame(QStringLiteral("TfraFirmy"));
    ASSERT_TRUE(frame);
    kis::ui::Grid* grid = frame->ListGrid(0);
    ASSERT_NE(grid, nullptr);
    const QString alfa = QString::number(FirmID(QStringLiteral("Alfa")));
    const QString gama = QString::number(FirmID(QStringLiteral("Gama")));
    const auto selected = [grid] {
        // Empty parts are skipped so that no selection gives an empty list and not one empty key.
        // Sorting removes any dependence on the order of rows in the grid.
        QStringList keys = TrpsFrame::GetRecordsAsCommaText(grid, true).split(u',', Qt::SkipEmptyParts);
        keys.sort();
        return keys;
    };
    QStringList expected{alfa, gama};
    // Both sides are sorted as text, so keys of different lengths still compare equal.
    expected.sort();

    // The keys are given in reverse to show that their order has no influence on what is selected.
    TrpsFrame::SelectRecordsInGrid(QStringLiteral("(%1,%2)").arg(gama, alfa), grid);
    EXPECT_EQ(selected(), expected);
    EXPECT_EQ(grid->SelectedCount(), 2);
    // Empty brackets, a missing bracket on either side and text after the closing one all count as
    // "not a list". The two rows chosen above must stay selected each time, so "()" does not clear
    // the selection.
    for (const QString& broken : {QStringLiteral("()"), QStringLiteral("(%1").arg(alfa),
                                  QStringLiteral("%1)").arg(alfa), QStringLiteral("(%1)x").arg(alfa)}) {
        TrpsFrame::SelectRecordsInGrid(broken, grid);
        EXPECT_EQ(selected(), expected) << broken.toStdString();
    }
    // A valid list replaces the selection: Gama was chosen before and is not any more.
    TrpsFrame::SelectRecordsInGrid(QStringLiteral("(%1)").arg(alfa), grid);
    EXPECT_EQ(selected(), QStringList{alfa});

    QStringList all;
    // With false the list takes every row of the grid, not just the selected ones, hence the
    // comparison with the record count.
    TrpsFrame::FillRecordsToList(grid, &all, false);
    EXPECT_EQ(all.size(), grid->RecordCount());
    EXPECT_TRUE(all.contains(alfa) && all.contains(gama));
    // Bracketing the comma text gives back the form SelectRecordsInGrid accepts, so a selection
    // can make the whole round.
    EXPECT_EQ(TrpsFrame::BracketStr(TrpsFrame::GetRecordsAsCommaText(grid, true), true),
              QStringLiteral("(%1)").arg(alfa));
    EXPECT_TRUE(Errors().isEmpty()) << Errors().toStdString();
}

TEST_F(ReportFramesTest, TheUsersLastValuesAreKeptPerReportAndAZeroTimeAsText)
{
    const QString cas = QStringLiteral("TfraDatumOdDoTelefonCas");
    const QDate from(2026, 3, 1);
    const QDate to(2026, 3, 31);
    {
        // The inner block destroys the first frame before anything is checked, so what the later
        // frames show has to come from the stored settings.
        std::unique_ptr<TrpsReportFrame> frame(NewFrame(cas, QStringLiteral("Mesicni")));
        ASSERT_TRUE(frame);
        frame->findChild<kis::ui::DateEdit*>(QStringLiteral("cxDatumOd"))->setDate(from);
        frame->findChild<kis::ui::DateEdit*>(QStringLiteral("cxDatumDo"))->setDate(to);
        frame->findChild<QTimeEdit*>(QStringLiteral("cxCasOd"))->setTime(QTime(0, 0));
        frame->findChild<QTimeEdit*>(QStringLiteral("cxCasDo"))->setTime(QTime(17, 30));
    }
    // A key is made of the class, the report and the field, for example
    // "Frames.TfraDatumOdDoTelefonCas.Mesicni.FraSet.CasOd".
    const QString domain = QStringLiteral("Frames.") + cas + QStringLiteral(".Mesicni.");
    EXPECT_EQ(Stored(domain + QStringLiteral("FraSet.DatumOd")), QStringLiteral("01.03.2026"));
    // Midnight is a real value and must be stored as "00:00:00", not as an empty text.
    EXPECT_EQ(Stored(domain + QStringLiteral("FraSet.CasOd")), QStringLiteral("00:00:00"));
    EXPECT_EQ(Stored(domain + QStringLiteral("FraSet.CasDo")), QStringLiteral("17:30:00"));

    // The same report gets them back; another report and the frame without one keep their own.
    std::unique_ptr<TrpsReportFrame> again(NewFrame(cas, QStringLiteral("Mesicni")));
    ASSERT_TRUE(again);
    EXPECT_EQ(again->findChild<kis::ui::DateEdit*>(QStringLiteral("cxDatumOd"))->date(), from);
    EXPECT_EQ(again->findChild<kis::ui::DateEdit*>(QStringLiteral("cxDatumDo"))->date(), to);
    EXPECT_EQ(again->findChild<QTimeEdit*>(QStringLiteral("cxCasDo"))->time(), QTime(17, 30));
    // A report with no stored values and a frame without a report both start from the defaults,
    // today and the end of the day, and not from what was saved for "Mesicni".
    for (const QString& report : {QStringLiteral("Tydenni"), QString()}) {
        std::unique_ptr<TrpsReportFrame> other(NewFrame(cas, report));
        ASSERT_TRUE(other);
        EXPECT_EQ(other->findChild<kis::ui::DateEdit*>(QStringLiteral("cxDatumOd"))->date(),
                  QDate::currentDate());
        EXPECT_EQ(other->findChild<QTimeEdit*>(QStringLiteral("cxCasDo"))->time(), QTime(23, 59, 59));
    }
    // Without a report its part of the key is dropped together with its dot. The default end time
    // is stored too, although nobody typed it.
    EXPECT_EQ(Stored(QStringLiteral("Frames.") + cas + QStringLiteral(".FraSet.CasDo")),
              QStringLiteral("23:59:59"));
}

TEST_F(ReportFramesTest, RangesAreCheckedBeforeAnyValueIsWritten)
{
    std::unique_ptr<TrpsReportFrame> frame(NewFrame(QStringLiteral("TfraDatumOdDoTelefonCas")));
    ASSERT_TRUE(frame);
    auto* od = frame->findChild<kis::ui::DateEdit*>(QStringLiteral("cxDatumOd"));
    auto* dO = frame->findChild<kis::ui::DateEdit*>(QStringLiteral("cxDatumDo"));
    auto* casOd = frame->findChild<QTimeEdit*>(QStringLiteral("cxCasOd"));
    auto* casDo = frame->findChild<QTimeEdit*>(QStringLiteral("cxCasDo"));
    struct Case
    {
        QDate From, To;
        QTime TimeFrom, TimeTo;
        QString Warning; // empty: accepted
    };
    const QDate day(2026, 5, 10);
    // The limits are inclusive. In the first case 9 May lies before 10 May and is refused; in the
    // second both ends are equal and accepted; in the third the dates are in order, but 11:00 to
    // 10:00 is still refused.
    const Case cases[] = {
        {day, day.addDays(-1), QTime(8, 0), QTime(9, 0), QStringLiteral("Datum \"od\" nesmí být pozdější")},
        {day, day, QTime(8, 0), QTime(8, 0), {}},
        // The times are compared by themselves, whatever the dates.
        {day, day.addDays(3), QTime(11, 0), QTime(10, 0),
         QStringLiteral("Začátek intervalu nesmí být pozdější")},
    };
    for (const Case& c : cases) {
        // Starting from an empty list lets the count of 0 after a refusal prove that no value was
        // written, not even one that was valid by itself.
        frame->Parameters().Clear();
        od->setDate(c.From);
        dO->setDate(c.To);
        casOd->setTime(c.TimeFrom);
        casDo->setTime(c.TimeTo);
        // Made anew for each case and before the check runs, so it holds just the messages of this
        // one call.
        kis::test::DialogAnswers answers;
        const bool accepted = frame->SetParameters();
        EXPECT_EQ(accepted, c.Warning.isEmpty()) << c.Warning.toStdString();
        if (c.Warning.isEmpty()) {
            EXPECT_TRUE(answers.texts.isEmpty());
            EXPECT_EQ(frame->Parameters().GetValue(QStringLiteral("DatumDo")).AsDate(), c.To);
            EXPECT_EQ(frame->Parameters().GetValue(QStringLiteral("CasOd")).AsTime(), c.TimeFrom);
            // No phone is chosen, and this frame writes that as empty text, unlike the frame with
            // phones or branches, which writes "(-1)".
            EXPECT_EQ(frame->Parameters().GetValue(QStringLiteral("Telefon")).AsString(), QString());
            EXPECT_EQ(frame->Parameters().GetValue(QStringLiteral("SeznamTelCisel")).AsString(), QString());
        } else {
            ASSERT_EQ(answers.texts.size(), 1);
            EXPECT_TRUE(answers.texts[0].contains(c.Warning)) << answers.texts[0].toStdString();
            EXPECT_EQ(frame->Parameters().GetCount(), 0);
        }
    }
}

// The report's dates and times are typed after a click into the middle of each field: a date into
// the field emptied first, a time over the day's start or end it shows.
TEST_F(ReportFramesTest, DatesAndTimesTypedAfterAClickAreTheReportsParameters)
{
    std::unique_ptr<TrpsReportFrame> frame(NewFrame(QStringLiteral("TfraDatumOdDoTelefonCas")));
    ASSERT_TRUE(frame);
    host.resize(520, 420);
    frame->resize(host.size());
    host.show();
    // Keystrokes go to the focused widget, and there is one only while the window is active, so
    // the test waits for activation first.
    host.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&host));
    // The first date is typed without leading zeros and the second with them; the day comes first,
    // so "1.2.2026" is 1 February.
    const struct
    {
        const char* Field;
        bool Emptied;
        const char* Typed;
    } fields[] = {{"cxDatumOd", true, "1.2.2026"},
                  {"cxDatumDo", true, "28.02.2026"},
                  {"cxCasOd", false, "06:45:00"},
                  {"cxCasDo", false, "17:30:00"}};
    for (const auto& f : fields) {
        auto* field = frame->findChild<QWidget*>(QLatin1String(f.Field));
        ASSERT_NE(field, nullptr) << f.Field;
        const QPoint middle = field->rect().center();
        // The click should land on whatever lies in the middle of the field, such as an inner
        // editor; childAt returns null when there is none, and then the field itself is used. The
        // point is converted to the coordinates of the widget that receives it.
        QWidget* target = field->childAt(middle) ? field->childAt(middle) : field;
        QTest::mouseClick(target, Qt::LeftButton, {}, target->mapFrom(field, middle));
        if (f.Emptied) {
            // Select all, delete and leave the field, so that the empty value is taken over. The
            // second click then enters a field that is already empty.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Delete);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QTest::mouseClick(target, Qt::LeftButton, {}, target->mapFrom(field, middle));
        }
        QTest::keyClicks(QApplication::focusWidget(), QLatin1String(f.Typed));
        // Leaving the field finishes the entry before the next field is clicked.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }
    kis::test::DialogAnswers answers;
    // The messages collected so far explain a refusal, for example a text that was read as the
    // wrong date.
    ASSERT_TRUE(frame->SetParameters()) << answers.texts.join(u'\n').toStdString();
    const TVarList& p = frame->Parameters();
    EXPECT_EQ(p.GetValue(QStringLiteral("DatumOd")).AsDate(), QDate(2026, 2, 1));
    EXPECT_EQ(p.GetValue(QStringLiteral("DatumDo")).AsDate(), QDate(2026, 2, 28));
    EXPECT_EQ(p.GetValue(QStringLiteral("CasOd")).AsTime(), QTime(6, 45));
    EXPECT_EQ(p.GetValue(QStringLiteral("CasDo")).AsTime(), QTime(17, 30));
}

TEST_F(ReportFramesTest, SelectionsAreWrittenAsEachFrameAsks)
{
    // Phones or branches: the level of the mode is written, "(-1)" when nothing is chosen.
    std::unique_ptr<TrpsReportFrame> pob(NewFrame(QStringLiteral("TfraDatumOdDoTelefonPocetPob")));
    ASSERT_TRUE(pob);
    ASSERT_TRUE(pob->SetParameters()) << Errors().toStdString();
    // A reference to the frame's own list, so the checks after the second SetParameters see the
    // new values.
    TVarList& p = pob->Parameters();
    // In mode 0 the phones are written and the branches stay empty. After the switch to mode 1 it
    // is the other way round, so the value of the level no longer in use has to be cleared.
    EXPECT_EQ(p.GetValue(QStringLiteral("PobTel")).AsInt(), 0);
    EXPECT_EQ(p.GetValue(QStringLiteral("Telefon")).AsString(), QStringLiteral("(-1)"));
    EXPECT_EQ(p.GetValue(QStringLiteral("Pobocka")).AsString(), QString());
    EXPECT_EQ(p.GetValue(QStringLiteral("PocetZaznamu")).AsInt(), 10);
    pob->findChild<QRadioButton*>(QStringLiteral("rbPobocky"))->click();
    // The frame itself is never shown, so isVisible would be false for both grids; isVisibleTo
    // asks whether a grid would appear if the frame did.
    EXPECT_FALSE(pob->ListGrid(0)->isVisibleTo(pob.get()));
    EXPECT_TRUE(pob->ListGrid(1)->isVisibleTo(pob.get()));
    ASSERT_TRUE(pob->SetParameters());
    EXPECT_EQ(p.GetValue(QStringLiteral("PobTel")).AsInt(), 1);
    EXPECT_EQ(p.GetValue(QStringLiteral("Telefon")).AsString(), QString());
    EXPECT_EQ(p.GetValue(QStringLiteral("Pobocka")).AsString(), QStringLiteral("(-1)"));
    EXPECT_EQ(p.GetValue(QStringLiteral("SeznamPobocek")).AsString(), QString());

    // Persons: the chosen person and the names the list procedure makes of it; "Specialni" as a number.
    std::unique_ptr<TrpsReportFrame> osoby(NewFrame(QStringLiteral("TfraDatumOdDoOsoby")));
    ASSERT_TRUE(osoby);
    osoby->Parameters().PutValue(QStringLiteral("Osoba"), QStringLiteral("(1)"));
    // The value goes into the grid as a selection and SetParameters writes it back, so "(1)" has
    // to survive the round trip.
    osoby->GetParameters();
    ASSERT_TRUE(osoby->SetParameters()) << Errors().toStdString();
    EXPECT_EQ(osoby->Parameters().GetValue(QStringLiteral("Osoba")).AsString(), QStringLiteral("(1)"));
    EXPECT_TRUE(osoby->Parameters()
                    .GetValue(QStringLiteral("SeznamOsob"))
                    .AsString()
                    .contains(QStringLiteral("Správce")))
        << osoby->Parameters().GetValue(QStringLiteral("SeznamOsob")).AsString().toStdString();
    EXPECT_EQ(osoby->Parameters().GetValue(QStringLiteral("Specialni")).AsInt(), 0);

    // Units without a choice take every unit of the list.
    std::unique_ptr<TrpsReportFrame> utvar(NewFrame(QStringLiteral("TfraUtvar")));
    ASSERT_TRUE(utvar);
    ASSERT_TRUE(utvar->SetParameters()) << Errors().toStdString();
    QStringList all;
    // The keys are read from the first column of the source model, and the number of them is
    // compared with the number of keys the frame wrote.
    for (int row = 0; row < utvar->ListGrid(0)->SourceModel()->rowCount(); ++row)
        all << utvar->ListGrid(0)->SourceModel()->index(row, 0).data(Qt::EditRole).toString();
    EXPECT_EQ(
        TrpsReportFrame::ParseSelection(utvar->Parameters().GetValue(QStringLiteral("Utvar")).AsString())
            .size(),
        all.size());
    EXPECT_FALSE(utvar->Parameters().GetValue(QStringLiteral("Specialni")).AsBool());
    // None of the three frames may have raised a message on the way.
    EXPECT_TRUE(shown.texts.isEmpty()) << Errors().toStdString();
}

TEST(ReportFrameSelection, OnlyABracketedListSelects)
{
    struct Case
    {
        QString Text;
        QStringList Keys;
    };
    // Spaces around a key are trimmed, so "( 7 )" gives "7". The text must be one bracketed list
    // from its first character to its last: a second group or anything after the bracket makes the
    // whole text select nothing, and the leading "(1)" is not taken from it.
    const Case cases[] = {
        {QStringLiteral("(12,15,20)"), {QStringLiteral("12"), QStringLiteral("15"), QStringLiteral("20")}},
        {QStringLiteral("( 7 )"), {QStringLiteral("7")}},
        {QStringLiteral("()"), {}},
        {QStringLiteral("12,15"), {}},
        {QStringLiteral("(1)(2)"), {}},
        {QStringLiteral("(1); DELETE FROM GLO_FIRMY"), {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TrpsReportFrame::ParseSelection(c.Text), c.Keys) << c.Text.toStdString();
}

TEST_F(ReportFramesTest, EveryFrameOpensItsListsAndRendersForALook)
{
    // Each frame is made without a report and with nothing chosen by the test.
    for (const char* name :
         {"TfraDatumMoje", "TfraDatumOdDatumDo", "TfraDatumOdDatumDoMoje", "TfraDatumOdDatumDoPocet",
          "TfraDatumOdDatumDoSub", "TfraDatumOdDatumDoSubjekt", "TfraDatumOdDatumDoTelefon",
          "TfraDatumOdDatumDoTelefonPocet", "TfraDatumOdDoTelefonCas", "TfraDatumOdDoTelefonPob",
          "TfraDatumOdDoTelefonPocetPob", "TfraDatumOdDoUtvar", "TfraDatumOdDoOsoby", "TfraFirmy",
          "TfraMojeKontakty", "TfraOsoby", "TfraUtvar", "TfraUtvarPolozka"}) {
        const QString className = QLatin1String(name);
        std::unique_ptr<TrpsReportFrame> frame(NewFrame(className));
        ASSERT_TRUE(frame);
        frame->resize(540, 360);
        SaveArtifact(*frame, QStringLiteral("report_frame_%1.png").arg(className));
        // Accepting the defaults untouched must work in every frame; a message from opening its
        // lists would show up in the check below.
        EXPECT_TRUE(frame->SetParameters()) << name;
        EXPECT_TRUE(shown.texts.isEmpty()) << name << ": " << Errors().toStdString();
    }
}

TEST_F(ReportFramesTest, TheExecutorShowsTheDialogOfTheReportItNamesOrSaysWhatIsMissing)
{
    QString caption;
    // Registered before the module is created, because the module opens the dialog by itself.
    kis::test::WhenModal([&](QWidget* dialog) {
        caption = dialog->windowTitle();
        dialog->close();
    });
    TrpsClassCreator creator;
    ASSERT_TRUE(creator.SetClassName(QStringLiteral("TrpsReportExecutorDataModule"), false));
    // The name is in lower case while the report is "Registry.SeznamFirem", so the executor must
    // find it regardless of case.
    creator.Parameters().PutValue(QLatin1String(csReportNameParam), QStringLiteral("registry.seznamfirem"));
    // The module deletes itself when it is done; a QPointer turns null at that moment, where a
    // plain pointer would dangle.
    QPointer<QObject> module(creator.CreateClass());
    ASSERT_TRUE(module);
    EXPECT_TRUE(kis::test::WaitFor([&] {
        // Deferred deletions are normally carried out when control returns to the event loop that
        // was running when they were posted. The test has no such loop, so it sends them itself.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return module.isNull();
    }));
    // The title begins with a space and carries the report's caption, not the name it was looked
    // up by.
    EXPECT_EQ(caption, QStringLiteral(" Parametry tiskové sestavy [ Seznam firem podle typu ]"));

    ASSERT_TRUE(creator.SetClassName(QStringLiteral("TrpsReportExecutorDataModule"), false));
    // This time no report name is put in, and the error expected below shows that the one from the
    // first run is not carried over.
    module = creator.CreateClass();
    EXPECT_TRUE(kis::test::WaitFor([&] {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return module.isNull();
    }));
    // The list must hold this single message, which also proves that the successful first run
    // raised none.
    EXPECT_EQ(shown.texts, QStringList{QStringLiteral("Chybí očekávaný parametr \"REPORTNAME\"!")});
}
