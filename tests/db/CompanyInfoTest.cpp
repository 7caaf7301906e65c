/*
 * Builds a company with its database, letterhead data, contacts and a logo, then reads everything
 * back and compares it with what was written. The rows depend on one another, so each key returned
 * by an insert feeds the next call. After the commit the test provokes refusals on the same data,
 * rolls them back, and finally deletes the company database to see that the dependent data goes
 * too.
 */
#include "DbSession.h"

#include <gtest/gtest.h>

using namespace kis;
using namespace kis::test;

TEST(CompanyInfoTest, InfoWithContactsAndLogosRoundTrips)
{
    TestDatabase db(fb::DatabaseKind::Settings);
    GrantRoles(db, "SPRAVCE", {"USERS", "ADMINISTRATORS"});
    DbSession admin(db, "SPRAVCE");
    // Every write shares the administrator's one transaction, so later calls see rows that are not
    // committed yet. An insert returns its new key in the column ID.
    const auto call = [&](const QString& sql, const Params& params) { return admin.Execute(sql, params); };

    const Variant company =
        call("EXECUTE PROCEDURE PCOMPANY_INSERT(:N, :S)", {{"N", "Kestrovan"}, {"S", "K"}})["ID"];
    const Variant database =
        call("EXECUTE PROCEDURE PCOMPANY_DATABASE_INSERT(:C, :N, :D, :DEMO)",
             {{"C", company}, {"N", "k.fdb"}, {"D", Variant::Null()}, {"DEMO", 1}})["ID"];
    // The letterhead data belongs to the database, not directly to the company, so it is later
    // read by the database's key. The quotes inside the comment value are part of the data and
    // must come back unchanged.
    const Variant info =
        call("EXECUTE PROCEDURE PCOMPANY_INFO_INSERT(:DB, :BN, :BN2, :ADDR, :PSC, :CITY, :ICO, :DIC, :WWW, "
             ":COMMENT, :PRINT, :VALID)",
             {{"DB", database},
              {"BN", "Kestrovan s.r.o."},
              {"BN2", Variant::Null()},
              {"ADDR", "Dlouhá 5"},
              {"PSC", "110 00"},
              {"CITY", "Praha"},
              {"ICO", "12345678"},
              {"DIC", "CZ12345678"},
              {"WWW", "kestrovan.cz"},
              {"COMMENT", "'pozn.'"},
              {"PRINT", "Zapsáno v OR"},
              {"VALID", QDate(2021, 1, 1)}})["ID"];
    const Variant office =
        call("EXECUTE PROCEDURE PCONTACT_TYPES_INSERT(:T, :P)", {{"T", "Kancelář"}, {"P", "Jana"}})["ID"];
    // Phone and mail are tied to the same pair of letterhead data and contact type, which is what
    // makes them one contact when read.
    const Variant phone = call("EXECUTE PROCEDURE PPHONES_INSERT(:I, :T, :N, :NN)",
                               {{"I", info}, {"T", office}, {"N", "222 333 444"}, {"NN", "+420"}})["ID"];
    call("EXECUTE PROCEDURE PMAILS_INSERT(:I, :T, :M)",
         {{"I", info}, {"T", office}, {"M", "info@kestrovan.cz"}});
    // The length is given because the data ends in a zero byte: measured as a C string it would
    // have 8 bytes, not 9, and the round trip would not cover the zero.
    const QByteArray picture("\x89PNG\r\n\x1a\n\x00", 9);
    call("EXECUTE PROCEDURE PCOMPANY_LOGOS_INSERT(:I, :N, :V)",
         {{"I", info}, {"N", "hlavní"}, {"V", picture}});
    // Ends the transaction of the valid data, so the rollback further down undoes nothing of it.
    admin.Commit();

    const std::vector<Row> infos =
        admin.Select("SELECT * FROM PCOMPANY_INFO_READ(NULL, :DB)", {{"DB", database}});
    ASSERT_EQ(infos.size(), 1u);
    EXPECT_EQ(infos[0]["ID"], info);
    EXPECT_EQ(infos[0]["COMMENT"].AsString(), "'pozn.'");
    EXPECT_EQ(infos[0]["VALID_FROM"].AsDate(), QDate(2021, 1, 1));

    const std::vector<Row> contacts =
        admin.Select("SELECT * FROM PCOMPANY_INFO_CONTACTS_READ(NULL, :DB)", {{"DB", database}});
    // The phone and the mail share one row, with the contact type as its key. No fax was stored
    // for it, so that part of the row is NULL.
    ASSERT_EQ(contacts.size(), 1u);
    EXPECT_EQ(contacts[0]["CONTACT_ID_CONTACT_TYPE"], office);
    EXPECT_EQ(contacts[0]["PHONE_ID"], phone);
    EXPECT_EQ(contacts[0]["PHONE_NATIONAL_NUMBER"].AsString(), "+420");
    EXPECT_EQ(contacts[0]["MAIL_ADDRESS"].AsString(), "info@kestrovan.cz");
    EXPECT_TRUE(contacts[0]["FAX_ID"].IsNull());

    const std::vector<Row> logos =
        admin.Select("SELECT * FROM PCOMPANY_INFO_LOGOS_READ(NULL, :DB)", {{"DB", database}});
    ASSERT_EQ(logos.size(), 1u);
    EXPECT_EQ(logos[0]["VALUE"].AsBytes(), picture);

    // A second logo of the same name, and a second phone of one contact, are refused.
    EXPECT_EQ(ErrorOf([&] {
                  call("EXECUTE PROCEDURE PCOMPANY_LOGOS_INSERT(:I, :N, :V)",
                       {{"I", info}, {"N", "hlavní"}, {"V", picture}});
              }).ExceptionName(),
              "E_COMPANY_LOGO_NAME_EXISTS");
    // The number differs from the stored one; the refusal comes from the letterhead data and
    // contact type, which already have a phone.
    EXPECT_TRUE(ErrorOf([&] {
                    call("EXECUTE PROCEDURE PPHONES_INSERT(:I, :T, :N, :NN)",
                         {{"I", info}, {"T", office}, {"N", "1"}, {"NN", Variant::Null()}});
                }).HasCode(fb::gds::UniqueKey));
    // A contact type still in use stays.
    EXPECT_TRUE(ErrorOf([&] {
                    // Both the phone and the mail stored above still point to this type.
                    call("EXECUTE PROCEDURE PCONTACT_TYPES_DELETE(:ID)", {{"ID", office}});
                }).HasCode(fb::gds::ForeignKey));
    admin.Rollback();

    // Unregistering the company database takes its letterhead data with it.
    call("EXECUTE PROCEDURE PCOMPANY_DATABASE_DELETE(:ID)", {{"ID", database}});
    admin.Commit();
    // With both filters NULL the procedures would return the rows of any database, so empty
    // results mean that nothing is left at all.
    EXPECT_TRUE(admin.Select("SELECT * FROM PCOMPANY_INFO_READ(NULL, NULL)").empty());
    EXPECT_TRUE(admin.Select("SELECT * FROM PCOMPANY_INFO_LOGOS_READ(NULL, NULL)").empty());
}
