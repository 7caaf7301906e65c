/*
 * Turns a parsed fuel-card statement into expense rows within one database transaction. The file
 * is parsed first, then the cards and activities are read into memory, the file's fingerprint is
 * registered, and each line is matched to a vehicle and inserted. Registration and rows share the
 * transaction, so they are committed or rolled back together. Lines whose card has no vehicle are
 * counted, and that count decides at the end whether to commit, give up or ask the user.
 */
#include "vvo_u_ccs_import.h"

#include "vvo_u_ccs_data.h"

#include "appframe/ui/ac_Dialogs.h"
#include "appframe/ui/ac_ModalResult.h"

#include "fb/Error.h"
#include "fb/Statement.h"
#include "fb/Transaction.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>

#include <optional>

using kis::Variant;

namespace {

// Compared with ExceptionName() in the last handler, so it must equal the name of the exception in
// the database; otherwise a repeated statement gets the general error message.
const QString StatementImportedAlready = QStringLiteral("E_VVO_IMPORT_CCS_OPAKOVANY");
// How many lines go in between two reports of the progress.
constexpr int ProgressStep = 200;

// The user stopped the import.
struct TImportStopped
{};

// A card with the vehicle it is assigned to. Vehicle is null for an unassigned card, and Fuel
// comes from the vehicle's own row through the left join, so it is then null as well.
struct TCard
{
    QString Number;
    Variant Vehicle;
    Variant Fuel;
};

struct TActivity
{
    Variant Id;
    Variant SystemValue;
};

// Finds the row of the value, trying the row found last first (a statement lists one card's
// purchases one after another).
template <class Row, class Match>
const Row* FindFrom(const std::vector<Row>& rows, std::size_t& current, Match matches)
{
    // The bounds check also covers an empty list, where the starting position 0 is already out of
    // range.
    if (current < rows.size() && matches(rows[current]))
        return &rows[current];
    // A miss leaves the remembered position as it was, so one unknown card between two purchases
    // of a known one costs no second search for the known one.
    for (std::size_t i = 0; i < rows.size(); ++i)
        if (matches(rows[i])) {
            current = i;
            return &rows[i];
        }
    return nullptr;
}

// The hash covers the bytes of the file, not its name: a renamed copy gives the same digest, while
// any changed byte gives another.
QString FileDigest(const QString& fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QCryptographicHash hash(QCryptographicHash::Sha256);
    hash.addData(&file);
    return QString::fromLatin1(hash.result().toHex());
}

} // namespace

void TCcsMessageBoxPrompts::Error(const QString& text)
{
    acMessageDlg(text, mtError, {mbOK}, 0);
}

void TCcsMessageBoxPrompts::Information(const QString& text)
{
    acMessageDlg(text, mtInformation, {mbOK}, 0);
}

bool TCcsMessageBoxPrompts::Confirm(const QString& text)
{
    return acMessageDlg(text, mtConfirmation, {mbYes, mbNo}, 0) == mrYes;
}

bool ImportCcsDataFromCvs(const QString& fileName, kis::fb::Attachment& database,
                          kis::fb::Transaction& transaction, TCcsImportPrompts& prompts)
{
    if (!QFileInfo::exists(fileName))
        return false;
    TCCSData statement;
    // One bad line is enough to refuse the statement, and this happens before the transaction is
    // touched.
    if (!statement.LoadFromCSVFile(fileName)) {
        prompts.Error(QStringLiteral("Soubor se nepodařilo načíst\n%1").arg(statement.FirstError()));
        return false;
    }
    // The transaction may arrive active, for instance after an earlier run that ended on a failed
    // card or activity query. Its pending work is dropped here so that Start() begins afresh.
    if (transaction.IsActive())
        transaction.Rollback();
    transaction.Start();

    std::vector<TCard> cards;
    try {
        kis::fb::Statement query(database, transaction);
        query.Prepare(QStringLiteral(
            "SELECT K.CISLO_KARTY, K.ID_VOZIDLA, V.ID_PHM FROM P_VVO_VOZIDLA_KARTY_READ(NULL) K "
            "LEFT JOIN VVO_VOZIDLA V ON (V.ID = K.ID_VOZIDLA)"));
        query.Execute();
        while (query.Fetch())
            cards.push_back({query.Value(0).AsString(), query.Value(1), query.Value(2)});
    } catch (const std::exception&) {
        prompts.Error(QStringLiteral("Nepodařilo se načíst seznam karet"));
        return false;
    }
    std::vector<TActivity> activities;
    try {
        kis::fb::Statement query(database, transaction);
        query.Prepare(QStringLiteral("SELECT ID, ID_SYS_HODNOTY FROM P_VVO_AKTIVITY_VOZIDEL_READ(NULL)"));
        query.Execute();
        while (query.Fetch())
            activities.push_back({query.Value(0), query.Value(1)});
    } catch (const std::exception&) {
        prompts.Error(QStringLiteral("Nepodařilo se načíst seznam aktivit"));
        return false;
    }

    int unmatched = 0;
    try {
        // The statement's fingerprint: the same file twice is refused by the database.
        kis::fb::Statement imported(database, transaction);
        // Registering comes before the first expense, so a repeated file is refused without
        // inserting anything. A rollback further down removes the registration too, which lets a
        // stopped, failed or declined statement be imported again.
        imported.Prepare(
            QStringLiteral("EXECUTE PROCEDURE P_VVO_IMPORTY_CCS_INSERT(:AOTISK, :ANAZEV_SOUBORU, :APOCET)"));
        imported.SetParam(QStringLiteral("AOTISK"), FileDigest(fileName));
        imported.SetParam(QStringLiteral("ANAZEV_SOUBORU"), QFileInfo(fileName).fileName().left(255));
        imported.SetParam(QStringLiteral("APOCET"), statement.Count());
        imported.Execute();

        kis::fb::Statement insert(database, transaction);
        insert.Prepare(QStringLiteral(
            "EXECUTE PROCEDURE P_VVO_VYDAJE_INSERT(:AID, :AID_OBDOBI, :AID_VOZIDLA, :AIMPORTOVANO, :ADATUM, "
            ":APOCET_JEDNOTEK, :ACENA_MJ, :AHALEROVE_VYROVNANI, :ADPH, :AID_AKTIVITY, :AID_PHM, "
            ":APLNA_NADRZ, "
            ":AMISTO_NAKUPU, :ASTAV_TACHOMETRU, :APOPIS)"));
        // These two stay null for every row, so they are set once outside the loop; the loop sets
        // all the other parameters anew for each line.
        insert.SetParam(QStringLiteral("AID"), Variant::Null());
        insert.SetParam(QStringLiteral("AID_OBDOBI"), Variant::Null());
        std::size_t card = 0;
        std::size_t activity = 0;
        for (int i = 0; i < statement.Count(); ++i) {
            if (i % ProgressStep == 0 && !prompts.Progress(i, statement.Count()))
                throw TImportStopped();
            const TCCSRecord& record = statement.Items(i);
            const TCard* found =
                FindFrom(cards, card, [&](const TCard& row) { return row.Number == record.CardNumber; });
            // This test precedes the product code check, so a line without a vehicle is only
            // counted, even if its product code is not a number.
            if (!found || found->Vehicle.IsNull()) {
                ++unmatched;
                continue;
            }
            bool isInteger = false;
            const int productCode = record.ProductCode.trimmed().toInt(&isInteger);
            // Unlike an unknown card, a bad product code ends the whole import, and the rows
            // inserted so far are not kept.
            if (!isInteger)
                throw kis::fb::Error(QStringLiteral("Řádek %1: kód produktu „%2“ není celé číslo.")
                                         .arg(record.LineNumber)
                                         .arg(record.ProductCode));
            // Product code 18 gives system value 1, code 57 gives 8, and a code missing from the
            // table gives 9. The row with that system value supplies the activity's ID; if there
            // is none, 0 is passed below.
            const int systemValue = CcsActivityOfProduct(productCode);
            const TActivity* booked = FindFrom(activities, activity, [&](const TActivity& row) {
                return !row.SystemValue.IsNull() && row.SystemValue.AsInt() == systemValue;
            });
            // The difference is taken from the units and price as stored, so that the stored
            // expense gives the statement's total to the haléř.
            const double quantity = CcsStoredAmount(record.Quantity);
            const double unitPrice = CcsStoredAmount(record.UnitPrice);
            insert.SetParam(QStringLiteral("AID_VOZIDLA"), found->Vehicle);
            insert.SetParam(QStringLiteral("AIMPORTOVANO"), 1);
            insert.SetParam(QStringLiteral("ADATUM"), record.Date);
            insert.SetParam(QStringLiteral("APOCET_JEDNOTEK"), quantity);
            insert.SetParam(QStringLiteral("ACENA_MJ"), unitPrice);
            // With 40.1234 units at 35.90 and a total of 1440.50, the stored units are 40.123, the
            // product 1440.4157 rounds to 1440.42 and the difference is 0.08. The unrounded units
            // would give 1440.43 and 0.07, a haléř off.
            insert.SetParam(QStringLiteral("AHALEROVE_VYROVNANI"),
                            CcsRoundingDifference(record.TotalPrice, unitPrice, quantity));
            insert.SetParam(QStringLiteral("ADPH"), record.Vat);
            insert.SetParam(QStringLiteral("AID_AKTIVITY"), booked ? booked->Id : Variant(0));
            insert.SetParam(QStringLiteral("AID_PHM"), found->Fuel);
            insert.SetParam(QStringLiteral("APLNA_NADRZ"), 0);
            insert.SetParam(QStringLiteral("AMISTO_NAKUPU"), record.PlaceOfPurchase);
            insert.SetParam(QStringLiteral("ASTAV_TACHOMETRU"), record.Odometer);
            insert.SetParam(QStringLiteral("APOPIS"), record.ProductName);
            insert.Execute();
        }
        // The last chance to stop: the rows are all inserted but not yet committed.
        if (!prompts.Progress(statement.Count(), statement.Count()))
            throw TImportStopped();
        if (unmatched == 0) {
            transaction.Commit();
            prompts.Information(QStringLiteral("Výdaje byly úspěšně naimportovány do databáze."));
            return true;
        }
        // Rolling back also drops the fingerprint, so the same file can be tried again once its
        // cards are assigned to vehicles.
        if (unmatched == statement.Count()) {
            prompts.Information(
                QStringLiteral("Žádný z výdajů se nepodařilo naimportovat do databáze, protože číslo karty "
                               "neodpovídalo žádnému přiřazení k vozidlu."));
            transaction.Rollback();
            return false;
        }
        // The transaction stays open while the question is shown. Yes commits the fingerprint with
        // the matched rows, so the same file is refused afterwards and the unmatched lines cannot
        // be added by importing it again.
        if (prompts.Confirm(
                QStringLiteral("Výdaje byly úspěšně naimportovány do databáze, avšak %1 z nich se "
                               "přidat nepodařilo, jelikož číslo karty neodpovídalo žádnému "
                               "přiřazení k vozidlu. Přejete si uložit alespoň povedené záznamy?")
                    .arg(unmatched))) {
            transaction.Commit();
            return true;
        }
        transaction.Rollback();
        return false;
    } catch (const TImportStopped&) {
        // TImportStopped does not derive from std::exception, so the handler below would not catch
        // it.
        transaction.Rollback();
        prompts.Information(QStringLiteral("Import výdajů byl přerušen, do databáze se nic neuložilo."));
        return false;
    } catch (const std::exception& error) {
        if (transaction.IsActive())
            transaction.Rollback();
        const auto* databaseError = dynamic_cast<const kis::fb::Error*>(&error);
        if (databaseError && databaseError->ExceptionName() == StatementImportedAlready)
            prompts.Error(QStringLiteral("Tento výpis již byl do databáze naimportován."));
        else
            prompts.Error(QStringLiteral("Při importu výdajů do databáze došlo k chybě\n%1")
                              .arg(QString::fromUtf8(error.what())));
        return false;
    }
}
