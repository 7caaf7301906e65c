// The code lists as the demonstration data ships them, in the windows that edit them: NOVAK of the
// role USERS, who keeps the firm's code lists and so acts for others in the agendas, opens every
// code list of the main menu and the shipped rows of each in its editor, as he opens them: the row
// chosen with the keys, Enter.
#include "AgendaRoad.h"

#include "appframe/db/ac_Query.h"
#include "repository/controls/rps_Properties.h"
#include "repository/editors/rps_EditForm.h"
#include "repository/lists/rps_GridForm.h"

#include "data/DataSet.h"
#include "fb/Attachment.h"
#include "fb/Statement.h"
#include "fb/Transaction.h"
#include "ui/DataBinder.h"
#include "ui/Grid.h"
#include "ui/GridView.h"
#include "ui/LookupCombo.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QTest>

#include <cmath>
#include <optional>

using namespace kis::test;

namespace {

// A list of a code list (of a register): it names its table and keeps its records outside the
// accounting periods, where documents and logbooks keep theirs.
bool IsCodeList(const TrpsGridProperties& properties)
{
    return !properties.TableName.isEmpty() && !properties.AllowPeriods();
}

// A list of up to this many rows opens each of them; a longer one its first and its last.
constexpr int ciEveryRowUpTo = 4;

// A value as a number, where it is one (a check box's true is 1).
std::optional<double> Number(const kis::Variant& value)
{
    switch (value.Type()) {
    case kis::VariantType::Bool:
        return value.AsBool() ? 1 : 0;
    case kis::VariantType::Int:
    case kis::VariantType::Double:
    case kis::VariantType::Currency:
        return value.AsDouble();
    default:
        return std::nullopt;
    }
}

// What a control shows and what the database holds are the same: both nothing (an empty text is
// nothing), the same number, the same moment, or the same text but for the blanks that pad a
// fixed-length column.
bool SameValue(const kis::Variant& shown, const kis::Variant& stored)
{
    const auto nothing = [](const kis::Variant& value) {
        return value.IsEmptyOrNull() ||
               (value.Type() == kis::VariantType::Text && value.AsString().isEmpty());
    };
    if (nothing(shown) || nothing(stored))
        return nothing(shown) && nothing(stored);
    const std::optional<double> shownNumber = Number(shown);
    const std::optional<double> storedNumber = Number(stored);
    if (shownNumber || storedNumber)
        return shownNumber && storedNumber && std::abs(*shownNumber - *storedNumber) < 1e-9;
    if (stored.Type() == kis::VariantType::Date || stored.Type() == kis::VariantType::DateTime)
        return shown.AsDateTime() == stored.AsDateTime();
    if (stored.Type() == kis::VariantType::Time)
        return shown.AsTime() == stored.AsTime();
    QString text = stored.AsString();
    while (text.endsWith(u' '))
        text.chop(1);
    return shown.AsString() == text;
}

// The demonstration data as shipped, in a company database of its own: the roads of the other
// tests change the demo company's.
const QString Shipped = QStringLiteral("Dodana");

// The row of the table as the database holds it, by its columns' names.
QHash<QString, kis::Variant> StoredRow(const QString& table, int id)
{
    kis::fb::Attachment company;
    company.Attach(FirebirdServer::Shared().Params(Shipped));
    kis::fb::Transaction transaction(company);
    transaction.Start();
    kis::fb::Statement select(company, transaction);
    select.Prepare(QStringLiteral("SELECT * FROM %1 WHERE ID = :ID").arg(table));
    select.SetParam(QStringLiteral("ID"), id);
    select.Execute();
    QHash<QString, kis::Variant> row;
    if (select.Fetch())
        for (int column = 0; column < select.ColumnCount(); ++column)
            row.insert(select.Column(column).Alias, select.Value(column));
    return row;
}

// Where the editor's controls of its record show other than the database holds for the record:
// each control bound to a column of the record's table, and a choice from a list whose list lacks
// the chosen row.
QStringList ShownOtherwise(TrpsEditForm& editor, int id)
{
    const QString table = editor.GetMainTableName();
    const QHash<QString, kis::Variant> stored = StoredRow(table, id);
    if (stored.isEmpty())
        return {QStringLiteral("%1 %2 není v databázi").arg(table).arg(id)};
    QStringList otherwise;
    const kis::ui::DataBinder& binder = editor.Binder();
    for (QWidget* control : binder.Controls()) {
        const QString field = binder.DataFieldOf(control).toUpper();
        if (binder.DataSetOf(control) != editor.GetMainQuery() || !stored.contains(field))
            continue;
        const kis::Variant shown = binder.ShownValue(control);
        if (!SameValue(shown, stored.value(field)))
            otherwise << QStringLiteral("%1 (%2) ukazuje „%3“, databáze má „%4“")
                             .arg(field, control->objectName(), shown.AsString(),
                                  stored.value(field).AsString());
        const auto* lookup = qobject_cast<const kis::ui::LookupCombo*>(control);
        if (lookup && !shown.IsEmptyOrNull() && lookup->DisplayText().isEmpty())
            otherwise << QStringLiteral("%1 (%2): seznam nemá zvolený řádek %3")
                             .arg(field, control->objectName(), shown.AsString());
    }
    return otherwise;
}

} // namespace

// Every code list of the main menu opens its shipped rows (a long list its first and last row) in
// the editor its declaration names, which shows each row as the database holds it and closes
// without a question; a list that declares no editor opens none. Nothing is said on the way.
TEST_F(AgendaRoad, EveryCodeListOpensItsShippedRowsInItsEditorAsTheDatabaseHoldsThem)
{
    if (!QFile::exists(QDir(FirebirdServer::Shared().DataDir()).filePath(Shipped)))
        AddCompanyDatabase(Shipped, true);
    const auto keeper = ActForOthers({QStringLiteral("TELEFONY"), QStringLiteral("WORKREPORTS"),
                                      QStringLiteral("VEHICLELOG"), QStringLiteral("MACHINELOG")},
                                     Shipped);
    Start(QStringLiteral("NOVAK"), NovakPassword, Shipped);
    ASSERT_FALSE(HasFatalFailure());
    QStringList faults;
    QStringList withoutEditor;
    int codeLists = 0;
    int opened = 0;
    for (QAction* item : ModuleItems()) {
        shown.texts.clear();
        DialogAnswers answers;
        item->trigger();
        auto* list = qobject_cast<TrpsGridForm*>(Front());
        if (!list || !IsCodeList(*list->GridProperties())) {
            if (QWidget* other = Front())
                other->close();
            continue;
        }
        ++codeLists;
        const QString listClass = QLatin1String(list->metaObject()->className());
        const QString editClass = list->GridProperties()->GetEditClassName();
        list->FetchAllRows();
        const int rows = list->Grid()->View()->model()->rowCount();
        if (editClass.isEmpty())
            withoutEditor << listClass;
        for (int row = 0; row < rows; ++row) {
            if (rows > ciEveryRowUpTo && row > 0 && row < rows - 1)
                continue;
            FocusOn(list->Grid()->View());
            QTest::keyClick(Focused(), row == 0          ? Qt::Key_Home
                                       : row == rows - 1 ? Qt::Key_End
                                                         : Qt::Key_Down);
            const int id = list->GetCurrentRecordID();
            const QString where = QStringLiteral("%1 %2: ").arg(listClass).arg(id);
            QTest::keyClick(Focused(), Qt::Key_Return);
            QWidget* front = Front();
            if (editClass.isEmpty()) {
                if (front != list)
                    faults << where + QStringLiteral("otevřel okno bez editoru");
                continue;
            }
            auto* editor = qobject_cast<TrpsEditForm*>(front);
            if (!editor || editor->metaObject()->className() != editClass) {
                faults << where + QStringLiteral("neotevřel %1: %2").arg(editClass, shown.texts.join(u' '));
                continue;
            }
            ++opened;
            if (editor->GetMainEditedRecordID() != id)
                faults << where +
                              QStringLiteral("editor ukazuje záznam %1").arg(editor->GetMainEditedRecordID());
            for (const QString& field : ShownOtherwise(*editor, id))
                faults << where + field;
            DialogAnswers no([](const QString&) { return QStringLiteral("No"); });
            editor->close();
            QCoreApplication::processEvents();
            if (!no.texts.isEmpty())
                faults << where + QStringLiteral("zavřen se ptá: ") + no.texts.join(u' ');
        }
        if (!shown.texts.isEmpty() || !answers.texts.isEmpty())
            faults << listClass + QStringLiteral(": ") + (shown.texts + answers.texts).join(u' ');
        list->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    EXPECT_EQ(faults, QStringList());
    EXPECT_GT(codeLists, 50);
    std::printf("%d code lists, %d rows opened in editors, without editor: %s\n", codeLists, opened,
                qPrintable(withoutEditor.join(u' ')));
}
