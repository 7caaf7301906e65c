// What the user types is what is stored, and what a window shows is what the database holds: every
// editor of the main menu takes the numbers, dates and times typed after a click into a field left
// empty, a new firm shows itself active, the contract price follows the record, the work records
// say where each was entered and the export's footer sums the rows it writes.
#include "AgendaRoad.h"

#include "FileDialogs.h"
#include "ModalDriver.h"

#include "repository/editors/rps_EditForm.h"
#include "repository/lists/rps_GridForm.h"

#include "appframe/db/ac_Query.h"

#include "data/DataSet.h"
#include "data/Field.h"
#include "fb/Statement.h"
#include "fb/Transaction.h"
#include "ui/DataBinder.h"
#include "ui/DateEdit.h"
#include "ui/Grid.h"
#include "ui/GridView.h"
#include "ui/GroupingProxy.h"
#include "ui/LookupCombo.h"
#include "ui/TypedEdit.h"

#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QDateTimeEdit>
#include <QDoubleSpinBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QPointer>
#include <QRegularExpression>
#include <QSpinBox>
#include <QTabWidget>
#include <QTemporaryDir>

#include <cmath>

using namespace kis::test;

namespace {

// A field where a number, a date or a time is typed and that may be left empty.
bool MayBeLeftEmpty(QWidget* control)
{
    if (qobject_cast<QDateTimeEdit*>(control))
        return true; // the binder gives it its blank
    if (auto* number = qobject_cast<QAbstractSpinBox*>(control))
        return !number->specialValueText().isEmpty();
    return qobject_cast<kis::ui::DateEdit*>(control) || qobject_cast<kis::ui::TypedEdit*>(control);
}

QString ShownText(QWidget* control)
{
    if (auto* spin = qobject_cast<QAbstractSpinBox*>(control))
        return spin->text();
    if (auto* edit = qobject_cast<QLineEdit*>(control))
        return edit->text();
    return {};
}

// The value as the user types it: a number without the unit the field shows beside it.
QString TypedText(QWidget* control)
{
    QString text = ShownText(control);
    if (const auto* number = qobject_cast<QDoubleSpinBox*>(control))
        text = text.mid(number->prefix().size()).chopped(number->suffix().size());
    else if (const auto* whole = qobject_cast<QSpinBox*>(control))
        text = text.mid(whole->prefix().size()).chopped(whole->suffix().size());
    return text.trimmed();
}

// A field the user clicks into and types into.
bool Writable(QWidget* control)
{
    return control->isEnabled() && control->focusPolicy() != Qt::NoFocus &&
           !control->property("readOnly").toBool() &&
           !control->testAttribute(Qt::WA_TransparentForMouseEvents);
}

// The page of the editor's pages that holds the control comes to the front, as its tab's click
// brings it.
void ShowPageOf(TrpsEditForm& editor, QWidget* control)
{
    for (QTabWidget* pages : editor.findChildren<QTabWidget*>())
        for (int page = 0; page < pages->count(); ++page)
            if (pages->widget(page)->isAncestorOf(control) && pages->isTabVisible(page))
                pages->setCurrentIndex(page);
}

// The first row of the list that its user may change: no approved one.
int ChangeableRecord(TrpsGridForm& list)
{
    const kis::data::DataSet* rows = list.GetCurrentDataSet();
    if (!rows || !rows->Active())
        return -1;
    const kis::data::Field* id = rows->FindField(QStringLiteral("ID"));
    const kis::data::Field* approved = rows->FindField(QStringLiteral("SCHVALENO"));
    for (int row = 0; id && row < rows->RecordCount(); ++row)
        if (!approved || rows->ValueAt(row, approved->FieldNo()).AsInt() != 1)
            return rows->ValueAt(row, id->FieldNo()).AsInt();
    return -1;
}

// Each number, date and time field of the editor's record that holds a value is emptied, clicked
// into in its middle and its value typed again, as the user does; the names of the fields typed
// into, and what went wrong on the way.
QStringList TypeEachFieldAgain(TrpsEditForm& editor, QStringList& wrong)
{
    QStringList typed;
    kis::ui::DataBinder& binder = editor.Binder();
    // The record is being changed, as the first key typed makes it: what it then locks (a number
    // its book gives) is typed into by nobody.
    editor.GetMainQuery()->Edit();
    for (QWidget* control : binder.Controls()) {
        const kis::data::Field* field = binder.FieldOf(control);
        if (!MayBeLeftEmpty(control) || binder.DataSetOf(control) != editor.GetMainQuery() || !field ||
            field->ReadOnly() || field->IsNull() || control->objectName().isEmpty())
            continue;
        ShowPageOf(editor, control);
        if (!control->isVisible() || !Writable(control))
            continue;
        const QString before = ShownText(control);
        const QString text = TypedText(control);
        ClickMiddle(control);
        QTest::keyClick(Focused(), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(Focused(), Qt::Key_Delete);
        QTest::keyClick(Focused(), Qt::Key_Tab);
        QCoreApplication::processEvents();
        if (!ShownText(control).trimmed().isEmpty()) {
            wrong << QStringLiteral("%1: not emptied").arg(control->objectName());
            continue;
        }
        ClickMiddle(control);
        QTest::keyClicks(Focused(), text);
        QTest::keyClick(Focused(), Qt::Key_Tab);
        QCoreApplication::processEvents();
        if (ShownText(control) != before)
            wrong << QStringLiteral("%1: typed \"%2\", shows \"%3\"")
                         .arg(control->objectName(), text, ShownText(control));
        typed << control->objectName();
    }
    return typed;
}

} // namespace

// In every editor of the main menu's lists, NOVAK empties each number, date and time field of a
// record, clicks into its middle and types its value again: saved and read again, the record holds
// what he typed (a blank shown by an empty field once turned "12,5" into 2.51).
TEST_F(AgendaRoad, EveryEditorStoresWhatIsTypedAfterAClickIntoAnEmptyField)
{
    // He may change what others entered, in every agenda.
    const auto billing = BillFirmsCalls();
    const auto agendas =
        ActForOthers({QStringLiteral("WORKREPORTS"), QStringLiteral("VEHICLELOG"), QStringLiteral("MACHINELOG")});
    Start(QStringLiteral("NOVAK"), NovakPassword);
    ASSERT_FALSE(HasFatalFailure());
    QStringList failed;
    int editors = 0;
    int fields = 0;
    for (QAction* item : ModuleItems()) {
        const QString where = item->text().remove(u'&');
        shown.texts.clear();
        DialogAnswers answers;
        item->trigger();
        const QPointer<TrpsGridForm> list = qobject_cast<TrpsGridForm*>(Front());
        // What a list says as it opens (the payments offer a recalculation that earlier tests made
        // due) is no word on what is typed.
        answers.texts.clear();
        shown.texts.clear();
        const int id = list ? ChangeableRecord(*list) : -1;
        TrpsEditForm* editor = nullptr;
        if (id > 0 && list->LocateRecord(id)) {
            list->Grid()->View()->setFocus();
            QCoreApplication::processEvents();
            list->UpdateActions();
            if (list->actEditRecord->isEnabled()) {
                list->actEditRecord->trigger();
                editor = qobject_cast<TrpsEditForm*>(Front());
            }
        }
        if (editor && !editor->BrowsingMode()) {
            ++editors;
            QStringList wrong;
            const QStringList typed = TypeEachFieldAgain(*editor, wrong);
            fields += int(typed.size());
            // What the fields show as the record is saved (a field typed into may empty another one,
            // as hours typed empty the times).
            QMap<QString, QString> saving;
            for (const QString& name : typed)
                saving.insert(name, ShownText(editor->findChild<QWidget*>(name)));
            const QStringList said = answers.texts + (typed.isEmpty() ? QStringList() : Save());
            Close(editor);
            if (!said.isEmpty() || !shown.texts.isEmpty())
                wrong << (said + shown.texts).join(u' ');
            else if (TrpsEditForm* again = typed.isEmpty() ? nullptr : OpenAgain(*list, id)) {
                if (again->GetMainEditedRecordID() != id)
                    wrong << QStringLiteral("record %1 not read again").arg(id);
                // The record read again from the database shows each field as it was saved.
                for (auto it = saving.cbegin(); it != saving.cend(); ++it) {
                    QWidget* control = again->findChild<QWidget*>(it.key());
                    const QString stored = control ? ShownText(control) : QString();
                    if (stored != it.value())
                        wrong << QStringLiteral("%1: saved \"%2\", stored \"%3\"")
                                     .arg(it.key(), it.value(), stored);
                }
                Close(again);
            }
            for (const QString& fault : std::as_const(wrong))
                failed << where + QStringLiteral(" ") + fault;
        } else if (editor) {
            Close(editor);
        }
        if (list)
            list->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    EXPECT_EQ(failed, QStringList());
    EXPECT_GT(editors, 20);
    EXPECT_GT(fields, 40);
}

// A new firm shows itself active, as the database stores it. The contract price of a machine's
// entry is the product the record holds: changes cancelled by "Zrušit změny" take it back with them.
TEST_F(AgendaRoad, ANewFirmShowsItselfActiveAndTheContractPriceFollowsACancel)
{
    TrpsGridForm* firms = OpenAsWorker("globalni", "TGloGridFirmy");
    ASSERT_NE(firms, nullptr);
    TrpsEditForm* firm = NewRecord(*firms);
    ASSERT_NE(firm, nullptr);
    auto* active = Control<QCheckBox>(firm, "chAktivni");
    ASSERT_NE(active, nullptr);
    EXPECT_TRUE(active->isChecked());
    Type(Control<QWidget>(firm, "edNazev"), QStringLiteral("Firma Dvorak"));
    Type(Control<QWidget>(firm, "edIco"), QStringLiteral("12345678"));
    const int firmId = SaveNew(*firm);
    ASSERT_GT(firmId, 0);
    EXPECT_EQ(Stored(Demo, QStringLiteral("SELECT AKTIVNI FROM GLO_FIRMY WHERE ID = %1").arg(firmId)),
              QStringLiteral("1"));
    EXPECT_TRUE(active->isChecked());
    Close(firm);

    TrpsGridForm* entries = OpenList("machinelog", "TVstGridMachinelog");
    ASSERT_NE(entries, nullptr);
    TrpsEditForm* entry = NewRecord(*entries);
    ASSERT_NE(entry, nullptr);
    Choose(Control<kis::ui::LookupCombo>(entry, "edID_STROJE"), QStringLiteral("Sv"));
    if (auto* operatorLookup = Control<kis::ui::LookupCombo>(entry, "edID_OBSLUHY");
        operatorLookup && operatorLookup->isEnabled())
        Choose(operatorLookup, QStringLiteral("Nov"));
    QTest::keyClick(Focused(), Qt::Key_PageDown, Qt::ControlModifier);
    Type(Control<QWidget>(entry, "edSC_JEDNOTKOVA_CENA"), QStringLiteral("12,5"));
    Type(Control<QWidget>(entry, "edSC_POCET"), QStringLiteral("4"));
    auto* price = Control<QLabel>(entry, "lblCena");
    ASSERT_NE(price, nullptr);
    const int entryId = SaveNew(*entry);
    ASSERT_GT(entryId, 0);
    const QString stored =
        QStringLiteral("SELECT SC_POCET * SC_JEDNOTKOVA_CENA FROM VST_VYKAZ_STROJU WHERE ID = %1")
            .arg(entryId);
    EXPECT_EQ(Stored(Demo, stored).toDouble(), 50.0);
    EXPECT_EQ(price->text(), QStringLiteral("50"));
    Type(Control<QWidget>(entry, "edSC_POCET"), QStringLiteral("10"));
    EXPECT_EQ(price->text(), QStringLiteral("125"));
    EXPECT_EQ(Click(entry, "actCancelRecord").size(), 1); // the question, answered Yes
    EXPECT_EQ(TextOf(entry, "edSC_POCET"), QStringLiteral("4,00"));
    EXPECT_EQ(price->text(), QStringLiteral("50"));

    // A new entry cancelled empties both fields, and the price with them.
    Close(entry);
    entry = NewRecord(*entries);
    ASSERT_NE(entry, nullptr);
    QTest::keyClick(Focused(), Qt::Key_PageDown, Qt::ControlModifier);
    Type(Control<QWidget>(entry, "edSC_JEDNOTKOVA_CENA"), QStringLiteral("12,5"));
    Type(Control<QWidget>(entry, "edSC_POCET"), QStringLiteral("12,5"));
    price = Control<QLabel>(entry, "lblCena");
    ASSERT_NE(price, nullptr);
    EXPECT_EQ(price->text(), QStringLiteral("156.25"));
    Click(entry, "actCancelRecord");
    EXPECT_EQ(TextOf(entry, "edSC_POCET").trimmed(), QString());
    EXPECT_EQ(price->text(), QString());
    Close(entry);
    EXPECT_EQ(shown.texts, QStringList());
}

// The manager's work records say for each row where it was entered, as the database's links of the
// row tell, in the column "Zdroj zadání" wherever the list's columns stand. A marked row exported
// to a text file comes with a footer that sums that row, not all of them. His record editor offers
// the approval, which he may give.
TEST_F(AgendaRoad, TheWorkRecordsShowWhereEachWasEnteredAndTheExportsFooterSumsItsRows)
{
    const auto manager = ActForOthers({QStringLiteral("WORKREPORTS")});
    TrpsGridForm* list = OpenAsWorker("workreports", "TVprGridWorkreports");
    ASSERT_NE(list, nullptr);
    // The manager approves records: his editor offers it.
    if (TrpsEditForm* editor = NewRecord(*list)) {
        EXPECT_TRUE(Control<QCheckBox>(editor, "chbSchvaleno")->isEnabled());
        Close(editor);
    }
    auto* periods = list->findChild<QComboBox*>(QStringLiteral("cbPeriods"));
    ASSERT_NE(periods, nullptr);
    ClickInto(periods);
    while (periods->currentIndex() > 0)
        QTest::keyClick(periods, Qt::Key_Up);
    QCoreApplication::processEvents();
    list->FetchAllRows();
    kis::ui::Grid& grid = *list->Grid();
    ASSERT_GT(grid.RecordCount(), 0);

    QMap<QString, QString> sources; // ID -> the entry source of its form links
    for (const QStringList& row : StoredRows(
             Demo, QStringLiteral("SELECT ID, ID_VPR_VYKAZ_M_P, ID_VPR_VYKAZ_D_P FROM VPR_WORKREPORTS")))
        sources.insert(row[0], !row[1].isEmpty()   ? QStringLiteral("Měsíční výkaz práce")
                               : !row[2].isEmpty() ? QStringLiteral("Průběžný výkaz práce")
                                                   : QStringLiteral("Záznamy výkazu práce/stopky"));
    const kis::data::DataSet& rows = *list->GetCurrentDataSet();
    const int idField = rows.FieldByName(QStringLiteral("ID")).FieldNo();
    const int sourceColumn = grid.ColumnOfField(QStringLiteral("ID_VPR_VYKAZ_M_P"));
    ASSERT_GE(sourceColumn, 0);
    QStringList wrong;
    QSet<QString> seen;
    kis::ui::GroupingProxy& shownRows = *grid.GroupModel();
    for (int row = 0; row < shownRows.rowCount(); ++row) {
        const QModelIndex cell = shownRows.index(row, sourceColumn);
        const QString id = rows.ValueAt(grid.SourceRowOf(cell), idField).AsString();
        seen << cell.data().toString();
        if (cell.data().toString() != sources.value(id))
            wrong << id + u':' + cell.data().toString();
    }
    EXPECT_EQ(wrong, QStringList());
    EXPECT_TRUE(seen.contains(QStringLiteral("Měsíční výkaz práce")))
        << seen.values().join(u'|').toStdString();

    // One row marked by a click, exported.
    const QModelIndex first = shownRows.index(0, grid.ColumnOfField(QStringLiteral("POCET_HODIN")));
    grid.View()->scrollTo(first);
    QTest::mouseClick(grid.View()->viewport(), Qt::LeftButton, {}, grid.View()->visualRect(first).center());
    ASSERT_EQ(grid.SelectedCount(), 1);
    const QString hours = first.data().toString();
    const QString id = rows.ValueAt(grid.SourceRowOf(first), idField).AsString();
    const double stored =
        Stored(Demo,
               QStringLiteral("SELECT POCET_HODIN * 24 * 60 FROM VPR_WORKREPORTS WHERE ID = %1").arg(id))
            .toDouble();
    // Hours and minutes of a text ("04:00", "Suma: 4:00"); -1 for none.
    const auto minutesOf = [](const QString& text) {
        const QRegularExpressionMatch hm = QRegularExpression(QStringLiteral("(\\d+):(\\d\\d)$")).match(text);
        return hm.hasMatch() ? hm.captured(1).toInt() * 60 + hm.captured(2).toInt() : -1;
    };
    EXPECT_EQ(minutesOf(hours), int(std::lround(stored))) << hours.toStdString();
    const QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("vykaz.txt"));
    WhenModal([path](QWidget* files) { ChooseFile(files, path); });
    list->actExportToTXT->trigger();
    EXPECT_TRUE(QTest::qWaitFor([] { return pendingModalSteps == 0; }, 10000));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromUtf8(file.readAll()).split(u'\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 3) << lines.join(u'\n').toStdString(); // captions, the row, the footer
    const int hoursColumn = lines.first().split(u'\t').indexOf(QStringLiteral("Počet hodin"));
    ASSERT_GE(hoursColumn, 0);
    EXPECT_EQ(lines[1].split(u'\t').value(hoursColumn), hours);
    const QString footer = lines[2].split(u'\t').value(hoursColumn);
    EXPECT_TRUE(footer.startsWith(QStringLiteral("Suma: "))) << footer.toStdString();
    EXPECT_EQ(minutesOf(footer), minutesOf(hours)) << footer.toStdString();
    EXPECT_EQ(shown.texts, QStringList());
}
