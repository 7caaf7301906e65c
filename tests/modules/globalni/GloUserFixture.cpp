/*
 * Prepares the demo database for tests that run as NOVAK. SetUp builds on the parent fixture,
 * writes the rows of NovakData, starts the program again and connects as that user, so the rows
 * are written before his session begins. Each later step relies on the earlier ones, and a failed
 * assertion ends the setup there.
 */
#include "GloUserFixture.h"

#include "TestEnvironment.h"

namespace kis::test {

namespace {

const QString Demo = QStringLiteral("Demo.fdb");

// Novák's number from 2020 on, his payer record and a payment of January 2024 that counts a call
// he pays and one the firm pays.
const char* const NovakData[] = {
    "UPDATE GLO_OSOBY_VSECHNY SET FUNKCE = 'Technik' WHERE USER_NAME = 'NOVAK'",
    "EXECUTE BLOCK AS "
    "DECLARE SUBJEKT INTEGER; DECLARE TELEFON INTEGER; DECLARE PARAM INTEGER; DECLARE PLATCE INTEGER; "
    "DECLARE PLATBA INTEGER; "
    "BEGIN "
    "  SELECT S.ID FROM GLO_SUBJEKTY S JOIN GLO_OSOBY_VSECHNY O ON O.ID = S.ID_OSOBY "
    "    WHERE O.USER_NAME = 'NOVAK' INTO :SUBJEKT; "
    "  INSERT INTO GLO_TELEFONY (ID_ZEME, TELEFON) "
    "    VALUES ((SELECT MIN(ID) FROM GLO_ZEME WHERE PREDVOLBA = '+420'), '603111222') RETURNING ID INTO "
    ":TELEFON; "
    "  INSERT INTO GLO_TELEFONY_FIREMNI (ID_TELEFONU) VALUES (:TELEFON); "
    "  INSERT INTO GLO_SUBJEKTY_TELEFONY (ID_TELEFONU, ID_SUBJEKTU, ID_TYPU_TELEFONU, DATUM_OD, PRIMARNI) "
    "    VALUES (:TELEFON, :SUBJEKT, (SELECT MIN(ID) FROM GLO_TYPY_TELEFONU), DATE '2020-01-01', 1); "
    "  INSERT INTO TEL_PARAM_VYUCT_HOVORU (ID_SUBJEKTA) VALUES (:SUBJEKT) "
    "    RETURNING ID INTO :PARAM; "
    "  INSERT INTO TEL_PLATCI (ID_SUBJEKTA) VALUES (:SUBJEKT) RETURNING ID INTO :PLATCE; "
    "  INSERT INTO TEL_PLATCI_OSOBY (ID_PLATCE, ID_PARAM_VYUCT_HOVORU, DATUM_OD) VALUES (:PLATCE, :PARAM, "
    "DATE '2024-01-01'); "
    "  INSERT INTO TEL_PLATBY (ID_PLATCE, STAV_ZAZNAMU, DATUM_OD, DATUM_DO, PLNE_CISLO_DOKLADU, "
    "POCET_HOVORU_F, CENA_F, "
    "    POCET_HOVORU_S, CENA_S, K_UHRADE) "
    "    VALUES (:PLATCE, 1, DATE '2024-01-01', DATE '2024-01-31', 'TP-2024/01', 1, 3.5, 1, 12.5, 12.5) "
    "    RETURNING ID INTO :PLATBA; "
    "  INSERT INTO TEL_HOVORY (ID_TYPU_HOVORU, ID_SMERU_HOVORU, DATUM_CAS, DELKA, CENA, VOLANO_Z_CISLA, "
    "VOLANO_NA_CISLO, "
    "    ID_VOLAJICIHO_SUBJEKTU, ID_TYPU_UHRADY, DUVOD_UHRADY, ID_PLATBY) "
    "    VALUES (3, 0, TIMESTAMP '2024-01-15 10:00:00', 125, 12.5, '+420603111222', '+420777000111', "
    ":SUBJEKT, 1, "
    "            'Soukromý hovor', :PLATBA); "
    "  INSERT INTO TEL_HOVORY (ID_TYPU_HOVORU, ID_SMERU_HOVORU, DATUM_CAS, DELKA, CENA, VOLANO_Z_CISLA, "
    "VOLANO_NA_CISLO, "
    "    ID_VOLAJICIHO_SUBJEKTU, ID_TYPU_UHRADY, DUVOD_UHRADY, ID_PLATBY) "
    "    VALUES (3, 0, TIMESTAMP '2024-01-16 09:30:00', 42, 3.5, '+420603111222', '+420222333444', :SUBJEKT, "
    "0, "
    "            'Firemní kontakt', :PLATBA); "
    "END",
};

} // namespace

void GloUserFixture::SetUp()
{
    GloWindowsFixture::SetUp();
    // A fatal assertion returns only from the function it stands in, so a failure in the parent's
    // SetUp would otherwise let this one run on with a half-built fixture.
    if (HasFatalFailure())
        return;
    // Adjacent literals join, so the array holds two statements and the whole EXECUTE BLOCK goes
    // out as one, its variables carrying each new ID to the rows that refer to it. The payment's
    // sums are literals and must be kept in step with its calls by hand: 12.5 for the call with
    // ID_TYPU_UHRADY 1, which is also K_UHRADE, and 3.5 for the one with 0.
    for (const char* statement : NovakData)
        Execute(Demo, QString::fromUtf8(statement));
    // The program started anew, and Novák logs in.
    StartAgain();
    ASSERT_TRUE(centre->ConnectSettings({}, QStringLiteral("NOVAK"), {}, 0, false)) << Errors().toStdString();
    ASSERT_TRUE(centre->ConnectBase({}, 70, QStringLiteral("NOVAK"), {}, 0, false)) << Errors().toStdString();
    // Modules are loaded only when the centre does not already know this one.
    if (!centre->GetModuleByName(QStringLiteral("globalni"))) {
        ASSERT_TRUE(centre->LoadModules()) << Errors().toStdString();
    }
    // The login name alone would not show that the user was matched to a person; the full name,
    // surname first, does.
    ASSERT_EQ(centre->UserFullName(), QStringLiteral("Novák Petr"));
    ASSERT_TRUE(centre->HelpFileExists());
}

} // namespace kis::test
