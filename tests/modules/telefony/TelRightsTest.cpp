// Who may read another user's own phone book, and who may move a payment on, in the telephony.
#include "TelDbTest.h"

using namespace teltest;

namespace {

using TelRightsTest = TelDbTest;

class TelPaymentStateRightsTest : public TelDbTest
{
protected:
    void SetUp() override
    {
        TelDbTest::SetUp();
        const int person = NewPerson(Sysdba(), "Plátce", "Petr");
        Sysdba().Commit();
        const int subject = SubjectOfPerson(person);
        Novak().Commit();
        m_payer = Sysdba()
                      .Execute("INSERT INTO TEL_PLATCI (ID_SUBJEKTA) VALUES (:S) RETURNING ID",
                               {{"S", subject}})["ID"]
                      .AsInt();
        const Row payment = Sysdba().Execute(
            "INSERT INTO TEL_PLATBY (ID_PLATCE, DATUM_OD, DATUM_DO) VALUES (:P, '2025-03-01', '2025-03-31') "
            "RETURNING ID, ID_REFERENCE",
            {{"P", m_payer}});
        m_payment = payment["ID"].AsInt();
        m_reference = payment["ID_REFERENCE"].AsInt();
        Sysdba().Commit();
    }

    // Novák's rights through the payments' tag: exactly these bits.
    void Grant(qint64 rights)
    {
        const QString tag = QStringLiteral("(SELECT ID_REFERENCE FROM SYS$RESOURCES "
                                           "WHERE NAME_KEY = 'MODULES.TELEFONY.TELEFONY.PLATBY')");
        // The payments' tag is given to Novák alone, without what every user holds from the start.
        Sysdba().Execute("DELETE FROM SYS$REFERENCES_RIGHTS WHERE (USER_NAME = 'NOVAK' OR ROLE_NAME = "
                         "'USERS') AND ID_REFERENCE = " +
                         tag);
        Sysdba().Execute(
            "INSERT INTO SYS$REFERENCES_RIGHTS (ID_REFERENCE, USER_NAME, ALLOW_RIGHTS) VALUES (" + tag +
                ", 'NOVAK', :R)",
            {{"R", rights}});
        Sysdba().Commit();
    }

    // Novák saves the payment in its editor, as it was read but for the state, confirmation and end
    // of its range; the error of the database, empty when it saved.
    QString SaveInEditor(int state, int confirmed, const QDate& to = QDate(2025, 3, 31))
    {
        const kis::Variant null = kis::Variant::Null();
        const Row read = Rows(Novak(), "P_TEL_PLATBY_READ",
                              {{"AID", m_payment}, {"P", null}, {"O", null}, {"K", null}, {"S", null}})
                             .at(0);
        // The editor passes the columns it read in the procedure's order: each input is "A" and the
        // column's name.
        Params inputs;
        for (const Row& parameter :
             Novak().Select("SELECT TRIM(RDB$PARAMETER_NAME) AS NAME FROM RDB$PROCEDURE_PARAMETERS "
                            "WHERE RDB$PROCEDURE_NAME = 'P_TEL_PLATBY_UPDATE' AND RDB$PARAMETER_TYPE = 0 "
                            "ORDER BY RDB$PARAMETER_NUMBER")) {
            const QString column = parameter["NAME"].AsString().mid(1);
            kis::Variant value = read[column];
            if (column == QLatin1String("STAV_ZAZNAMU"))
                value = state;
            else if (column == QLatin1String("SCHVALENO"))
                value = confirmed;
            else if (column == QLatin1String("DATUM_DO"))
                value = to;
            inputs.emplace_back(column, value);
        }
        return Outcome([&] { Call(Novak(), "P_TEL_PLATBY_UPDATE", inputs); });
    }

    // Novák founds April's payment of the payer in the payment editor, in the state and confirmation
    // given; the error of the database, empty when it was stored.
    QString FoundInEditor(int state, int confirmed)
    {
        return Outcome([&] {
            kis::test::CallNamed(Novak(), "P_TEL_PLATBY_INSERT",
                                 {{"AID", kis::test::NextKey(Novak(), "G_TEL_PLATBY")},
                                  {"ASTAV_ZAZNAMU", state},
                                  {"ASCHVALENO", confirmed},
                                  {"AID_PLATCE", m_payer},
                                  {"ADATUM_OD", QDate(2025, 4, 1)},
                                  {"ADATUM_DO", QDate(2025, 4, 30)}});
        });
    }

    // The payments stored for April: state and confirmation of each.
    QStringList April()
    {
        QStringList payments;
        for (const Row& row : Sysdba().Select(
                 "SELECT STAV_ZAZNAMU, SCHVALENO FROM TEL_PLATBY WHERE DATUM_OD = '2025-04-01' ORDER BY ID"))
            payments
                << QStringLiteral("%1/%2").arg(row["STAV_ZAZNAMU"].AsInt()).arg(row["SCHVALENO"].AsInt());
        Sysdba().Commit();
        return payments;
    }

    // Novák moves the payment to the state from its list (the state-change wizard's procedure);
    // the reason it gives, empty when it moved.
    QString MoveInList(int state)
    {
        const Row result =
            Novak()
                .Select(
                    "SELECT REC_UPDATED, EXCEPTION_TEXT FROM P_SYS$STATES_UPDATE_RECORDS(:S, :R, NULL, NULL)",
                    {{"S", state}, {"R", QString::number(m_reference)}})
                .at(0);
        if (result["REC_UPDATED"].AsInt() == 1) {
            Novak().Commit();
            return {};
        }
        Novak().Rollback();
        return result["EXCEPTION_TEXT"].AsString();
    }

    QString Outcome(const std::function<void()>& call)
    {
        try {
            call();
            Novak().Commit();
            return {};
        } catch (const kis::fb::Error& error) {
            Novak().Rollback();
            return error.ExceptionName() + u' ' + error.ExceptionMessage();
        }
    }

    // The payment as stored: state, confirmation and end of its range.
    QString Stored()
    {
        const Row row = Sysdba()
                            .Select("SELECT STAV_ZAZNAMU, SCHVALENO, DATUM_DO FROM TEL_PLATBY WHERE ID = :I",
                                    {{"I", m_payment}})
                            .at(0);
        Sysdba().Commit();
        return QStringLiteral("%1/%2/%3")
            .arg(row["STAV_ZAZNAMU"].AsInt())
            .arg(row["SCHVALENO"].AsInt())
            .arg(row["DATUM_DO"].AsDate().toString(Qt::ISODate));
    }

    static constexpr qint64 Bit(int n) { return qint64(1) << n; }
    // Open, write and delete.
    static constexpr qint64 Write = 0x7;

    int m_payer = 0;
    int m_payment = 0;
    int m_reference = 0;
};

} // namespace

// A user who does not act for others (an administrator, or a user holding bit 32 of the module)
// asking for another user's own phone book gets his own.
TEST_F(TelRightsTest, AnotherUsersPhoneBookIsReadOnlyByWhoActsForOthers)
{
    NewPerson(Sysdba(), "Správcova", "Známá", {{"VLASTNI", 1}, {"USER_NAME", "SYSDBA"}});
    Sysdba().Commit();
    NewPerson(Novak(), "Novákova", "Známá", {{"VLASTNI", 1}, {"USER_NAME", "NOVAK"}});
    Novak().Commit();
    const auto surnames = [](DbSession& s, const char* owner) {
        QStringList names;
        for (const Row& row : s.Select(
                 "SELECT PRIJMENI FROM P_TEL_MOJE_OSOBY_R(NULL, NULL, NULL, NULL, NULL, :U)", {{"U", owner}}))
            names << row["PRIJMENI"].AsString();
        s.Commit();
        return names;
    };
    EXPECT_EQ(surnames(Novak(), "SYSDBA"), QStringList{QStringLiteral("Novákova")});
    EXPECT_EQ(surnames(Sysdba(), "SYSDBA"), QStringList{QStringLiteral("Správcova")});
}

// The administrator's own book: a contact and a number. Novák may neither read it nor store into
// it; once he holds bit 32 of the telephony module, he does both.
TEST_F(TelRightsTest, Bit32OfTheModuleOpensAnotherUsersBook)
{
    const int admin = NewPerson(Sysdba(), "Správce", "Jan", {{"USER_NAME", "SYSDBA"}});
    NewPerson(Sysdba(), "Správcova", "Známá", {{"VLASTNI", 1}, {"USER_NAME", "SYSDBA"}});
    Sysdba().Commit();
    Sysdba().Execute("EXECUTE PROCEDURE P_GLO_TELEFONY_VLASTNI_INSERT(NULL, '777000111', "
                     "(SELECT ID FROM GLO_ZEME WHERE ZEME = 'Česká republika'), :O)",
                     {{"O", admin}});
    Sysdba().Commit();
    const auto numbers = [&] {
        const int count =
            Novak()
                .Select("SELECT COUNT(*) AS N FROM P_GLO_TELEFONY_VLASTNI_READ(NULL, :O)", {{"O", admin}})
                .at(0)["N"]
                .AsInt();
        Novak().Commit();
        return count;
    };
    const auto storeContact = [&] {
        Novak().Execute(
            "EXECUTE PROCEDURE P_TEL_MOJE_OSOBY_I(NULL, 'Cizí', NULL, NULL, NULL, NULL, NULL, NULL, "
            "NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, "
            "NULL, NULL, 1, 0, 0, 1, 1, :O)",
            {{"O", admin}});
        Novak().Commit();
    };
    const auto contacts = [&] {
        const std::vector<Row> rows =
            Novak().Select("SELECT PRIJMENI FROM P_TEL_MOJE_OSOBY_R(NULL, 1, NULL, NULL, NULL, 'SYSDBA')");
        Novak().Commit();
        return rows.size();
    };
    EXPECT_EQ(contacts(), 0u);
    EXPECT_EQ(numbers(), 0);
    EXPECT_EQ(kis::test::ErrorOf(storeContact).ExceptionName(), "E_SYS$NO_RIGHT");
    Novak().Rollback();

    ActForOthers();
    EXPECT_EQ(numbers(), 1);
    EXPECT_EQ(contacts(), 1u);
    storeContact();
    EXPECT_EQ(contacts(), 2u);
    EXPECT_EQ(Sysdba()
                  .Select("SELECT USER_NAME FROM GLO_OSOBY WHERE PRIJMENI = 'Cizí' AND VLASTNI = 1")
                  .at(0)["USER_NAME"]
                  .AsString(),
              QStringLiteral("SYSDBA"));
}

// Who imports the calls acts for others; even he stores no price or length out of the bounds
// within which every read of the calls still sums them, and the refusal names the field.
TEST_F(TelRightsTest, AnImportedCallKeepsItsPriceAndLengthWithinBounds)
{
    ActForOthers();
    const struct
    {
        double Length;
        double Price;
        const char* Refusal;
    } cases[] = {
        {3, 9e14, "Hodnota pole \"Cena\" hovoru musí být mezi -99 999 999,9999 a 99 999 999,9999."},
        {1e300, 36.25, "Hodnota pole \"Délka\" hovoru musí být mezi 0 a 1 000 000 000."},
        {3, 36.25, nullptr},
    };
    for (const auto& c : cases) {
        const auto insert = [&] {
            Novak().Execute("EXECUTE PROCEDURE P_TEL_HOVORY_INSERT(NULL, NULL, 3, '2025-03-03 08:00:00', :L, "
                            "NULL, :C, NULL, '+420603000003', '+420777000001')",
                            {{"L", c.Length}, {"C", c.Price}});
        };
        if (c.Refusal)
            EXPECT_EQ(kis::test::ErrorOf(insert).ExceptionMessage(), QString::fromUtf8(c.Refusal));
        else
            insert();
        Novak().Rollback();
    }
}

// Writing a payment does not move it on: each target state and the confirmation take their own
// right on the payments' tag, in the editor and in the list alike, and a refused change leaves the
// payment as it was. A user holding the right moves it.
TEST_F(TelPaymentStateRightsTest, EachStateAndTheConfirmationTakeTheirOwnRight)
{
    const QString refused = QStringLiteral("E_SYS$NO_RIGHT K této operaci nemáte oprávnění: ");
    Grant(Write);
    // The range alone is his to change.
    EXPECT_EQ(SaveInEditor(0, 0, QDate(2025, 3, 30)), QString());
    EXPECT_EQ(Stored(), QStringLiteral("0/0/2025-03-30"));
    EXPECT_EQ(SaveInEditor(1, 0), refused + QStringLiteral("změna stavu platby na \"Zařazeno\"."));
    EXPECT_EQ(SaveInEditor(0, 1), refused + QStringLiteral("schválení platby."));
    EXPECT_EQ(MoveInList(1), QStringLiteral("K této operaci nemáte oprávnění."));
    EXPECT_EQ(Stored(), QStringLiteral("0/0/2025-03-30"));

    // Registering is granted, checking is not.
    Grant(Write | Bit(11));
    EXPECT_EQ(SaveInEditor(1, 0), QString());
    EXPECT_EQ(Stored(), QStringLiteral("1/0/2025-03-31"));
    EXPECT_EQ(SaveInEditor(2, 0), refused + QStringLiteral("změna stavu platby na \"Kontrolováno\"."));
    EXPECT_EQ(MoveInList(2), QStringLiteral("K této operaci nemáte oprávnění."));
    EXPECT_EQ(Stored(), QStringLiteral("1/0/2025-03-31"));
    // Back to the first state takes the write right.
    EXPECT_EQ(MoveInList(0), QString());
    EXPECT_EQ(Stored(), QStringLiteral("0/0/2025-03-31"));

    Grant(Write | Bit(11) | Bit(12) | Bit(17));
    EXPECT_EQ(MoveInList(2), QString());
    EXPECT_EQ(SaveInEditor(2, 1), QString());
    EXPECT_EQ(Stored(), QStringLiteral("2/1/2025-03-31"));
    // Without the write right nothing is saved, state or not.
    Grant(Bit(0) | Bit(11) | Bit(12) | Bit(17));
    EXPECT_EQ(SaveInEditor(1, 1), refused + QStringLiteral("zápis platby."));
    EXPECT_EQ(Stored(), QStringLiteral("2/1/2025-03-31"));
}

// A payment founded in its editor is stored in the state and with the confirmation it is given only
// by who holds the rights to move it there and confirm it; anyone else founds it in state 0
// unconfirmed.
TEST_F(TelPaymentStateRightsTest, ANewPaymentTakesTheRightsOfTheStateAndConfirmationItIsStoredWith)
{
    const QString refused = QStringLiteral("E_SYS$NO_RIGHT K této operaci nemáte oprávnění: ");
    Grant(Write);
    EXPECT_EQ(FoundInEditor(6, 1), refused + QStringLiteral("změna stavu platby na \"Uzavřeno\"."));
    EXPECT_EQ(FoundInEditor(0, 1), refused + QStringLiteral("schválení platby."));
    EXPECT_EQ(April(), QStringList());
    EXPECT_EQ(FoundInEditor(0, 0), QString());
    EXPECT_EQ(April(), QStringList{QStringLiteral("0/0")});

    Grant(Write | Bit(16) | Bit(17));
    Sysdba().Execute("DELETE FROM TEL_PLATBY WHERE DATUM_OD = '2025-04-01'");
    Sysdba().Commit();
    EXPECT_EQ(FoundInEditor(6, 1), QString());
    EXPECT_EQ(April(), QStringList{QStringLiteral("6/1")});
}
