// What the procedures behind the payment reports give the connected user: an ordinary user his own
// calls and payments and those of the subjects he pays for, who acts for others everyone's.
#include "TelWindowsFixture.h"

#include "appframe/centre/ac_AppCentre.h"
#include "appframe/db/ac_DBComponents.h"

#include "fb/Statement.h"
#include "fb/Transaction.h"

namespace kis::test {
namespace {

class TelReportRightsTest : public TelWindowsFixture
{
protected:
    // Dvořáková pays Kučerová's calls: a payment of hers over the days of the demo calls counts them.
    void PrepareDemo() override
    {
        Execute(
            QStringLiteral("Demo.fdb"),
            QStringLiteral(
                "EXECUTE BLOCK AS DECLARE PLATBA INTEGER; BEGIN "
                "  INSERT INTO TEL_PLATBY (ID_PLATCE, STAV_ZAZNAMU, DATUM_OD, DATUM_DO, PLNE_CISLO_DOKLADU) "
                "    VALUES ((SELECT C.ID FROM TEL_PLATCI C JOIN GLO_SUBJEKTY S ON S.ID = C.ID_SUBJEKTA "
                "             JOIN GLO_OSOBY_VSECHNY O ON O.ID = S.ID_OSOBY WHERE O.PRIJMENI = 'Dvořáková'), "
                "            0, (SELECT CAST(MIN(DATUM_CAS) AS DATE) FROM TEL_HOVORY), "
                "            (SELECT CAST(MAX(DATUM_CAS) AS DATE) FROM TEL_HOVORY), 'TP-D') "
                "    RETURNING ID INTO :PLATBA; "
                "  EXECUTE PROCEDURE P_TEL_PREPOCET_PLATBY(:PLATBA); "
                "END"));
    }

    // The subject's name as the reports print it.
    QString Name(const QString& surname)
    {
        return DemoValue(
                   QStringLiteral("SELECT N.SUBJEKT FROM V_GLO_SUBJEKTY_NAZVY N JOIN GLO_OSOBY_VSECHNY O "
                                  "ON O.ID = N.ID_OSOBY WHERE O.PRIJMENI = '%1'")
                       .arg(surname))
            .AsString();
    }

    int PayerOf(const QString& surname)
    {
        return DemoInt(QStringLiteral("SELECT C.ID FROM TEL_PLATCI C JOIN V_GLO_SUBJEKTY_NAZVY N ON N.ID = "
                                      "C.ID_SUBJEKTA JOIN GLO_OSOBY_VSECHNY O ON O.ID = N.ID_OSOBY "
                                      "WHERE O.PRIJMENI = '%1'")
                           .arg(surname));
    }

    int PaymentOf(const QString& surname)
    {
        return DemoInt(
            QStringLiteral("SELECT MIN(ID) FROM TEL_PLATBY WHERE ID_PLATCE = %1").arg(PayerOf(surname)));
    }

    // The texts of the select's first column on the program's own connection, each once, sorted.
    QStringList Read(const QString& sql)
    {
        kis::fb::Attachment& database = *centre->BaseDatabase();
        kis::fb::Transaction transaction(database,
                                         {QStringLiteral("read"), QStringLiteral("read_committed")});
        transaction.Start();
        kis::fb::Statement statement(database, transaction);
        statement.Prepare(sql);
        statement.Execute();
        QStringList texts;
        while (statement.Fetch())
            texts << statement.Value(0).AsString();
        transaction.Commit();
        texts.removeDuplicates();
        texts.sort();
        return texts;
    }
};

} // namespace

// Procházka pays his own calls, Dvořáková those of Kučerová. Each of the two reads through every
// procedure his own calls and the payments he makes or is paid by; Procházka acting for others
// (bit 32 of the module) reads everybody's.
TEST_F(TelReportRightsTest, EachUserReadsHisOwnCallsAndPaymentsWhoActsForOthersEverybodys)
{
    const QString prochazka = Name(QStringLiteral("Procházka")), kucerova = Name(QStringLiteral("Kučerová")),
                  dvorakova = Name(QStringLiteral("Dvořáková"));
    const int prochazkaPayer = PayerOf(QStringLiteral("Procházka")),
              dvorakovaPayer = PayerOf(QStringLiteral("Dvořáková"));
    const int prochazkaPayment = PaymentOf(QStringLiteral("Procházka")),
              dvorakovaPayment = PaymentOf(QStringLiteral("Dvořáková"));
    ASSERT_TRUE(prochazkaPayer > 0 && dvorakovaPayer > 0 && prochazkaPayment > 0 && dvorakovaPayment > 0);
    ASSERT_GT(
        DemoInt(QStringLiteral("SELECT COUNT(*) FROM TEL_HOVORY WHERE ID_PLATBY = %1").arg(dvorakovaPayment)),
        0);
    // Every subject whose outgoing calls the reports bill, as the administrator reads them.
    QStringList callers =
        DemoValue(QStringLiteral(
                      "SELECT LIST(DISTINCT N.SUBJEKT, '|') FROM TEL_HOVORY H JOIN V_GLO_SUBJEKTY_NAZVY N "
                      "ON N.ID = H.ID_VOLAJICIHO_SUBJEKTU WHERE H.ID_SMERU_HOVORU = 0 "
                      "AND (H.ID_DUPLICITNIHO_HOVORU IS NULL OR H.ID_VYUCTOVANI IS NOT NULL)"))
            .AsString()
            .split(u'|');
    callers.sort();
    ASSERT_TRUE(callers.contains(prochazka) && callers.contains(kucerova))
        << callers.join(u',').toStdString();

    struct Case
    {
        QString Select;
        QStringList Prochazka, Kucerova, Everybody;
    };
    const std::vector<Case> cases{
        {QStringLiteral("SELECT SUBJEKT FROM P_TEL_REP_UHRADY(NULL, NULL, NULL, 0)"),
         {prochazka},
         {kucerova},
         callers},
        // Another subject chosen in the frame gives nothing more.
        {QStringLiteral("SELECT SUBJEKT FROM P_TEL_REP_UHRADY(NULL, NULL, '(%1)', 1)")
             .arg(DemoInt(
                 QStringLiteral("SELECT ID FROM V_GLO_SUBJEKTY_NAZVY WHERE SUBJEKT = '%1'").arg(kucerova))),
         {},
         {kucerova},
         {kucerova}},
        {QStringLiteral("SELECT PLATCE FROM P_TEL_REP_PLATBY(NULL, NULL, NULL, NULL)"),
         {prochazka},
         {dvorakova},
         {dvorakova, prochazka}},
        {QStringLiteral("SELECT PLATCE FROM P_TEL_REP_PLATBY(NULL, NULL, NULL, %1)").arg(dvorakovaPayer),
         {},
         {dvorakova},
         {dvorakova}},
        {QStringLiteral("SELECT PLATCE FROM P_TEL_REP_PLATCI(NULL)"),
         {prochazka},
         {dvorakova},
         {dvorakova, prochazka}},
        {QStringLiteral("SELECT SUBJEKT FROM P_TEL_REP_PLATCE_SUBJEKTY(%1, NULL, NULL)").arg(prochazkaPayer),
         {prochazka},
         {},
         {prochazka}},
        {QStringLiteral("SELECT SUBJEKT FROM P_TEL_REP_PLATCE_SUBJEKTY(%1, NULL, NULL)").arg(dvorakovaPayer),
         {},
         {kucerova},
         {kucerova}},
        {QStringLiteral("SELECT VOLAJICI FROM P_TEL_REP_PLATBA_HOVORY(%1)").arg(prochazkaPayment),
         {prochazka},
         {},
         {prochazka}},
        {QStringLiteral("SELECT VOLAJICI FROM P_TEL_REP_PLATBA_HOVORY(%1)").arg(dvorakovaPayment),
         {},
         {kucerova},
         {kucerova}},
    };
    const auto check = [&](const char* who, QStringList Case::*expected) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(who) + ": " + c.Select.toStdString());
            try {
                EXPECT_EQ(Read(c.Select), c.*expected);
            } catch (const std::exception& error) {
                ADD_FAILURE() << error.what();
            }
        }
    };
    check("Procházka", &Case::Prochazka);
    LogInAs(QStringLiteral("Kučerová"));
    ASSERT_FALSE(HasFatalFailure());
    check("Kučerová", &Case::Kucerova);
    LogInAs(QStringLiteral("Procházka"));
    ActForOthers();
    ASSERT_FALSE(HasFatalFailure());
    check("acting for others", &Case::Everybody);
}

} // namespace kis::test
