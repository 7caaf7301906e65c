/*
 * Measures how long a change saved in an editor takes to reach the list it was opened from. One
 * statement fills a new company database with numbered firms, then the list and the editor are
 * opened as windows over the same firm. Each timed round saves a new name and runs the event loop
 * until the list shows it.
 */
#include "RegisterListBench.h"

#include "BenchCompany.h"
#include "BenchSupport.h"

#include "repository/editors/rps_EditForm.h"
#include "repository/lists/rps_GridForm.h"

#include "appframe/db/ac_Query.h"
#include "appframe/runtime/ac_VarList.h"
#include "data/DataSet.h"
#include "data/Field.h"
#include "ui/Grid.h"

#include <QCoreApplication>

#include <functional>

namespace {

// Firms "Firma 000001" onwards, each with its subject, of the first firm type.
QString Filling(int firms)
{
    // The zeros put in front make the order of the names the order of the numbers: 'Firma 000010'
    // comes after 'Firma 000009'.
    return QStringLiteral("EXECUTE BLOCK AS "
                          "DECLARE I INTEGER = 0; DECLARE TYP INTEGER; "
                          "BEGIN "
                          "  SELECT FIRST 1 ID FROM GLO_TYPY_FIREM ORDER BY ID INTO TYP; "
                          "  WHILE (I < %1) DO BEGIN "
                          "    I = I + 1; "
                          "    INSERT INTO GLO_FIRMY (ID_TYPU_FIRMY, NAZEV, ICO, AKTIVNI) "
                          "      VALUES (:TYP, 'Firma ' || LPAD(:I, 6, '0'), LPAD(:I, 8, '0'), 1); "
                          "  END "
                          "END")
        .arg(firms);
}

} // namespace

double kis::bench::RegisterSavedRowShown(int firms)
{
    const BenchCompany company({QStringLiteral("globalni")},
                               [firms](const QString& base) { RunStatement(base, Filling(firms)); });
    auto* list = CreateWindow<TrpsGridForm>("TGloGridFirmy");
    list->FetchAllRows();
    // With 1 000 firms this is row 900. The rows are fetched first, so that one so far down is
    // there to focus.
    list->Grid()->SetFocusedSourceRow(firms * 9 / 10);
    const int id = list->GetCurrentRecordID();
    auto* editor = CreateWindow<TrpsEditForm>("TGloEditFirmy", [&](TVarList& parameters) {
        parameters.PutValue(QLatin1String(csEditMode), static_cast<int>(emOpen));
        parameters.PutValue(QLatin1String(csCallClassName), QStringLiteral("TGloGridFirmy"));
        parameters.PutValue(QLatin1String(csEditedRecords), id);
    });
    const QString before = editor->qMain()->FieldByName(QStringLiteral("NAZEV")).AsString();
    const kis::data::DataSet* shown = list->GetCurrentDataSet();
    const int name = shown->FieldByName(QStringLiteral("NAZEV")).FieldNo();
    int saves = 0;
    // The counter gives each round a new text. With the same text again, the wait below would end
    // at once on the row already shown.
    const double time = BestOf(20, [&] {
        // The name keeps the firm at its place in the list's order.
        const QString text = QStringLiteral("%1 č. %2").arg(before).arg(++saves);
        editor->qMain()->Edit();
        editor->qMain()->FieldByName(QStringLiteral("NAZEV")).SetValue(text);
        if (!editor->DataPost())
            qFatal("the firm was not saved");
        // The list refreshes through events, so they must run while waiting. The record is
        // compared first: the name is read from the focused row, which must still be this firm's.
        while (list->GetCurrentRecordID() != id ||
               shown->ValueAt(list->FocusedRow(), name).AsString() != text)
            QCoreApplication::processEvents();
    });
    // Both windows go before the company, which is destroyed last, at the end of the function.
    delete editor;
    delete list;
    return time;
}
