/*
 * Exercises the letterhead informations kept for a company database, with their contacts, logos
 * and the contact types they refer to. The fixture registers two databases of one company, and a
 * test opens a model for one of their IDs, writes through it and in several cases loads another
 * model to see what was really stored. Refused writes come out as exceptions whose messages start
 * with a fixed heading, while failures during loading are logged or displayed, and the tests tell
 * these ways apart. The choice of the information valid at a moment is tested at the end on a
 * model filled by hand, without a database.
 */
#include "CentreTestSupport.h"

#include "../db/DbSession.h"

#include "appframe/models/ac_Companies.h"
#include "appframe/models/ac_CompanyInfos.h"

#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>

using kis::Variant;
using kis::test::DbSession;

namespace {

// The length is given because the bytes contain a zero: taken as a C string the array would end
// after 8 bytes instead of 10. A picture cut at the zero on its way through the database would
// therefore show in the comparison.
const QByteArray Picture("\x89PNG\r\n\x1a\n\x00\x01", 10);

// Gives the text fields different values, so that two swapped columns would show after a reload.
// The tests choose only the name and the first day of validity.
TacCompanyInfoRec Letterhead(const QString& businessName, QDate validFrom)
{
    TacCompanyInfoRec values;
    values.Address = QStringLiteral("Dlouhá 5");
    values.BusinessName = businessName;
    values.BusinessName2 = QStringLiteral("divize Jih");
    values.City = QStringLiteral("Žďár nad Sázavou");
    // The apostrophes belong to the value; pasted into the text of a statement instead of passed
    // as a parameter they would break it.
    values.Comment = QStringLiteral("'poznámka'");
    values.DIC = QStringLiteral("CZ12345678");
    values.ICO = QStringLiteral("12345678");
    values.PostCode = QStringLiteral("591 01");
    values.PrintText = QStringLiteral("Zapsáno v OR u KS v Brně");
    // A null date makes this an invalid time, which the test of refusals uses to have an
    // information turned down.
    values.ValidFrom = QDateTime(validFrom, QTime(0, 0));
    values.WWW = QStringLiteral("kestrovan.cz");
    return values;
}

// Passes only when the call throws E, or a type derived from it, with a message beginning with the
// given text. Other exceptions leave the function and fail the test. A start ending in a carriage
// return also demands that the heading is followed by the separator for the reason.
template <class E> void ExpectMessage(const std::function<void()>& call, const QString& start)
{
    try {
        call();
        ADD_FAILURE() << "no error, expected " << start.toStdString();
    } catch (const E& error) {
        EXPECT_TRUE(error.Message().startsWith(start)) << error.Message().toStdString();
    }
}

// Two company databases of one company in a settings database; SPRAVCE administers, NOVAK only
// reads.
class TacCompanyInfosTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        kis::test::GrantRoles(db, QStringLiteral("SPRAVCE"),
                              {QStringLiteral("USERS"), QStringLiteral("ADMINISTRATORS")});
        kis::test::GrantRoles(db, QStringLiteral("NOVAK"), {QStringLiteral("USERS")});
        // Needed only for the preparation; the local session is gone when SetUp returns.
        DbSession sysdba(db, QStringLiteral("SYSDBA"), {});
        const Variant company =
            sysdba.Execute(QStringLiteral("EXECUTE PROCEDURE PCOMPANY_INSERT('Kestrovan', 'K')"))["ID"];
        // Registers a path for the company above and returns its ID. The procedure gets the
        // company ID as the Variant it came in.
        const auto registered = [&](const QString& name) {
            return sysdba
                .Execute(QStringLiteral("EXECUTE PROCEDURE PCOMPANY_DATABASE_INSERT(:C, :N, NULL, 0)"),
                         {{"C", company}, {"N", name}})["ID"]
                .AsInt();
        };
        // Both databases belong to the same company, so the tests can show that informations are
        // kept by database and not by company.
        database = registered(QStringLiteral("/data/kestrovan.fdb"));
        otherDatabase = registered(QStringLiteral("/data/skolni.fdb"));
        // The models read through another connection and would not see uncommitted rows.
        sysdba.Commit();
        admin.emplace(db, QStringLiteral("SPRAVCE"));
    }

    // Returns an activated model for one company database. Several may be made on the same
    // connection, which lets a test read back what an earlier model wrote.
    std::unique_ptr<TacCompanyInfos> Model(TestConnection& connection, int databaseID)
    {
        auto model = std::make_unique<TacCompanyInfos>(nullptr, databaseID);
        model->setObjectName(QStringLiteral("CompanyInfos"));
        model->SetTransaction(&connection.transaction);
        model->SetActive(true);
        // A failing ASSERT could not stand here, since the function returns a value.
        EXPECT_TRUE(model->Active());
        return model;
    }

    kis::test::TestDatabase db{kis::fb::DatabaseKind::Settings};
    ShownErrors shown;
    std::optional<TestConnection> admin;
    int database = 0;
    int otherDatabase = 0;
};

TEST_F(TacCompanyInfosTest, InfoWithContactsAndLogosRoundTrips)
{
    {
        // The block destroys the writing model, so that what the checks below find can come only
        // from the database.
        auto model = Model(*admin, database);
        EXPECT_EQ(model->GetCount(), 0);
        TacContactTypes& types = model->ContactTypes();
        ASSERT_TRUE(types.NewContactType(QStringLiteral("Kancelář"), QStringLiteral("Jana Nová")));
        ASSERT_TRUE(types.NewContactType(QStringLiteral("Sklad"), QString()));
        // The information valid from 2021 is stored before the one from 2015, so the order found
        // after loading cannot be the order of insertion.
        TacCompanyInfo* info = model->NewInfo(Letterhead(QStringLiteral("Kestrovan s.r.o."), {2021, 1, 1}));
        ASSERT_NE(info, nullptr);
        ASSERT_NE(model->NewInfo(Letterhead(QStringLiteral("Kestrovan v. o. s."), {2015, 3, 1})), nullptr);

        // The contact alone exists only in memory; adding a phone, mail or fax to it is what
        // stores it. The test of refusals relies on that difference.
        TacCompanyInfoContact* office = info->Contacts().NewContact(types.GetContactType(0));
        ASSERT_NE(office->NewPhone(QStringLiteral("222 333 444"), QStringLiteral("+420")), nullptr);
        ASSERT_NE(office->NewMail(QStringLiteral("info@kestrovan.cz")), nullptr);
        ASSERT_NE(office->NewFax(QStringLiteral("222 333 445"), QStringLiteral("+420")), nullptr);
        TacCompanyInfoContact* store = info->Contacts().NewContact(types.GetContactType(1));
        // This contact gets a phone only, to see what the getters make of an empty national number
        // and of a missing mail and fax.
        ASSERT_NE(store->NewPhone(QStringLiteral("777 888 999"), QString()), nullptr);
        ASSERT_NE(info->Logos().NewLogo(QStringLiteral("hlavní"), Picture), nullptr);
        ASSERT_NE(info->Logos().NewLogo(QStringLiteral("malé"), QByteArray("GIF89a")), nullptr);
        EXPECT_FALSE(admin->transaction.InTransaction());
    }
    {
        // Another company database's informations stay apart.
        auto model = Model(*admin, otherDatabase);
        EXPECT_EQ(model->GetCount(), 0);
        // The contact types are shared by the databases, so both are found here although they were
        // made through the model of the other one.
        EXPECT_EQ(model->ContactTypes().GetCount(), 2);
    }

    auto model = Model(*admin, database);
    ASSERT_EQ(model->GetCount(), 2);
    // Read in the order of their validity.
    EXPECT_EQ(model->GetInfo(0)->BusinessName(), QStringLiteral("Kestrovan v. o. s."));
    // The information from 2021 was stored first but comes second, behind the one from 2015.
    const TacCompanyInfo* info = model->GetInfo(1);
    const TacCompanyInfoRec expected = Letterhead(QStringLiteral("Kestrovan s.r.o."), {2021, 1, 1});
    EXPECT_EQ(info->Address(), expected.Address);
    EXPECT_EQ(info->BusinessName2(), expected.BusinessName2);
    EXPECT_EQ(info->City(), expected.City);
    EXPECT_EQ(info->Comment(), expected.Comment);
    EXPECT_EQ(info->DIC(), expected.DIC);
    EXPECT_EQ(info->ICO(), expected.ICO);
    EXPECT_EQ(info->PostCode(), expected.PostCode);
    EXPECT_EQ(info->PrintText(), expected.PrintText);
    EXPECT_EQ(info->ValidFrom(), expected.ValidFrom);
    EXPECT_EQ(info->WWW(), expected.WWW);
    EXPECT_EQ(model->CompanyInfoByID(info->ID()), info);
    // A wrong index throws here and for contacts, whereas the list of logos answers it with null.
    // Callers have to treat the two kinds differently.
    EXPECT_THROW(model->GetInfo(2), std::out_of_range);

    ASSERT_EQ(info->Contacts().GetContactsCount(), 2);
    const TacCompanyInfoContact* office = info->Contacts().GetContact(0);
    EXPECT_EQ(office->GetTypeName(), QStringLiteral("Kancelář"));
    EXPECT_EQ(office->GetPersonName(), QStringLiteral("Jana Nová"));
    // The getter puts the national number, a blank and the number together, although they were
    // passed in the opposite order.
    EXPECT_EQ(office->GetPhoneNumber(), QStringLiteral("+420 222 333 444"));
    EXPECT_EQ(office->GetFaxNumber(), QStringLiteral("+420 222 333 445"));
    EXPECT_EQ(office->GetMailAddress(), QStringLiteral("info@kestrovan.cz"));
    // Finds the contact through the ID of its type, here the second type, and not through its
    // position.
    const TacCompanyInfoContact* store =
        info->Contacts().ContactByTypeID(model->ContactTypes().GetContactType(1)->ID());
    ASSERT_NE(store, nullptr);
    // An empty national number still leaves its blank; no mail or fax gives empty texts.
    EXPECT_EQ(store->GetPhoneNumber(), QStringLiteral(" 777 888 999"));
    EXPECT_EQ(store->GetMailAddress(), QString());
    EXPECT_EQ(store->GetFaxNumber(), QString());
    EXPECT_THROW(info->Contacts().GetContact(2), std::out_of_range);

    ASSERT_EQ(info->Logos().GetCount(), 2);
    EXPECT_EQ(info->Logos().GetLogo(0)->Name(), QStringLiteral("hlavní"));
    // Compares every byte, including the ones after the zero.
    EXPECT_EQ(info->Logos().GetLogo(0)->Picture(), Picture);
    EXPECT_EQ(info->Logos().GetLogo(-1), nullptr);
    EXPECT_EQ(info->Logos().GetLogo(2), nullptr);
    EXPECT_TRUE(shown.texts.isEmpty());
}

TEST_F(TacCompanyInfosTest, UpdatesAndDeletesReachTheDatabase)
{
    auto model = Model(*admin, database);
    ASSERT_TRUE(model->ContactTypes().NewContactType(QStringLiteral("Kancelář"), QString()));
    TacCompanyInfo* info = model->NewInfo(Letterhead(QStringLiteral("Kestrovan"), {2020, 1, 1}));
    // The only purpose of this one is to be deleted, as with the spare logo below.
    TacCompanyInfo* old = model->NewInfo(Letterhead(QStringLiteral("Stará"), {2010, 1, 1}));
    TacCompanyInfoContact* office = info->Contacts().NewContact(model->ContactTypes().GetContactType(0));
    office->NewPhone(QStringLiteral("1"), QStringLiteral("+420"));
    office->NewMail(QStringLiteral("a@b.cz"));
    office->NewFax(QStringLiteral("2"), QStringLiteral("+420"));
    TacCompanyInfoLogo* logo = info->Logos().NewLogo(QStringLiteral("hlavní"), Picture);
    TacCompanyInfoLogo* spare = info->Logos().NewLogo(QStringLiteral("náhradní"), Picture);

    // Changes the name and the day together; the other fields are sent again with their old
    // values.
    TacCompanyInfoRec changed = Letterhead(QStringLiteral("Kestrovan a.s."), {2020, 7, 1});
    changed.ValidFrom.setTime(QTime(15, 30)); // the day is what counts
    EXPECT_TRUE(info->Update(changed));
    // The model cuts the time to midnight at once, without waiting for a reload.
    EXPECT_EQ(info->ValidFrom(), QDateTime(QDate(2020, 7, 1), QTime(0, 0)));
    EXPECT_TRUE(office->Phone()->Update(QStringLiteral("3"), QStringLiteral("+421")));
    EXPECT_TRUE(office->Mail()->Update(QStringLiteral("c@d.cz")));
    EXPECT_TRUE(office->Fax()->Update(QStringLiteral("4"), QString()));
    // Only the picture can be passed; the logo keeps its name, as the reload confirms.
    EXPECT_TRUE(logo->Update(QByteArray("nové")));
    EXPECT_EQ(logo->Picture(), QByteArray("nové"));
    // The fax goes; phone and mail stay.
    EXPECT_TRUE(office->DeleteFax());
    // Deleting the fax takes the object out of the contact, so a pointer to it fetched earlier
    // must not be used any more.
    EXPECT_EQ(office->Fax(), nullptr);
    // The phone shows both updated parts: "+421" and "3" give "+421 3".
    EXPECT_EQ(office->GetPhoneNumber(), QStringLiteral("+421 3"));
    EXPECT_TRUE(info->Logos().DeleteLogo(spare->ID()));
    EXPECT_TRUE(model->DeleteInfo(old->ID()));
    EXPECT_EQ(model->GetCount(), 1);
    EXPECT_FALSE(admin->transaction.InTransaction());

    // A second model beside the first, on the same connection: it has to load everything itself
    // and shares no objects with the first.
    auto reloaded = Model(*admin, database);
    ASSERT_EQ(reloaded->GetCount(), 1);
    const TacCompanyInfo* read = reloaded->GetInfo(0);
    EXPECT_EQ(read->BusinessName(), QStringLiteral("Kestrovan a.s."));
    EXPECT_EQ(read->ValidFrom(), QDateTime(QDate(2020, 7, 1), QTime(0, 0)));
    // The contact survived the loss of its fax, because its phone and mail are still stored.
    ASSERT_EQ(read->Contacts().GetContactsCount(), 1);
    const TacCompanyInfoContact* contact = read->Contacts().GetContact(0);
    EXPECT_EQ(contact->GetPhoneNumber(), QStringLiteral("+421 3"));
    EXPECT_EQ(contact->GetMailAddress(), QStringLiteral("c@d.cz"));
    EXPECT_EQ(contact->Fax(), nullptr);
    ASSERT_EQ(read->Logos().GetCount(), 1);
    EXPECT_EQ(read->Logos().GetLogo(0)->Name(), QStringLiteral("hlavní"));
    EXPECT_EQ(read->Logos().GetLogo(0)->Picture(), QByteArray("nové"));
    EXPECT_TRUE(shown.texts.isEmpty());
}

TEST_F(TacCompanyInfosTest, RefusalsLeaveTheModelAsItWas)
{
    auto model = Model(*admin, database);
    ASSERT_TRUE(model->ContactTypes().NewContactType(QStringLiteral("Kancelář"), QString()));
    TacContactType* type = model->ContactTypes().GetContactType(0);
    TacCompanyInfo* info = model->NewInfo(Letterhead(QStringLiteral("Kestrovan"), {2020, 1, 1}));
    TacCompanyInfoContact* office = info->Contacts().NewContact(type);
    office->NewPhone(QStringLiteral("1"), QString());
    info->Logos().NewLogo(QStringLiteral("hlavní"), Picture);

    // Written out because the whole text is compared here: a name already in the list is refused
    // with the model's own message, without a reason from the database behind it.
    try {
        info->Logos().NewLogo(QStringLiteral("hlavní"), QByteArray("jiné"));
        ADD_FAILURE() << "no error";
    } catch (const ECompanyInfoException& error) {
        EXPECT_EQ(error.Message(), QStringLiteral("Název loga již existuje!"));
    }
    EXPECT_EQ(info->Logos().GetCount(), 1);
    // A contact holds at most one phone. The second is refused and the first keeps its number, as
    // the check below shows with " 1", the blank coming from the empty national number.
    ExpectMessage<ECompanyException>([&] { office->NewPhone(QStringLiteral("2"), QString()); },
                                     QStringLiteral("Telefon nenalezen!"));
    // Only a phone was added to this contact, so there is no mail and no fax to delete.
    ExpectMessage<ECompanyException>([&] { office->DeleteMail(); }, QStringLiteral("Mail nenalezen!"));
    ExpectMessage<ECompanyException>([&] { office->DeleteFax(); }, QStringLiteral("Fax nenalezen!"));
    EXPECT_EQ(office->GetPhoneNumber(), QStringLiteral(" 1"));
    // A type still used by a stored contact stays, in the database and in the list.
    ExpectMessage<EContactTypeException>([&] { model->ContactTypes().DeleteContactType(type->ID()); },
                                         QStringLiteral("Chyba při mazání typu kontaktu!\r"));
    // Compares the pointers: after the refusal the list still holds the same object, so references
    // to it remain usable.
    EXPECT_EQ(model->ContactTypes().ContactTypeByID(type->ID()), type);
    // An information without a date is refused by the database.
    ExpectMessage<ECompanyInfoException>([&] { model->NewInfo(Letterhead(QStringLiteral("Bez data"), {})); },
                                         QStringLiteral("Chyba při ukládání kontaktu!\r"));
    // The refused information was not left behind in the list.
    EXPECT_EQ(model->GetCount(), 1);
    // A null type is turned down with an exception and does not make a contact without a type.
    ExpectMessage<ECompanyInfoException>([&] { info->Contacts().NewContact(nullptr); },
                                         QStringLiteral("Chyba při ukládání kontaktu!"));
    // One type exists, so index 1 is just past the end; this list answers with its own exception
    // type and not with std::out_of_range.
    ExpectMessage<EContactTypeException>([&] { model->ContactTypes().GetContactType(1); },
                                         QStringLiteral("Chyba při ukládání změny typu kontaktu!\r"));
    EXPECT_FALSE(admin->transaction.InTransaction());

    // A type only a contact in memory uses can go; that contact keeps its type.
    ASSERT_TRUE(model->ContactTypes().NewContactType(QStringLiteral("Dočasný"), QStringLiteral("Petr")));
    TacContactType* temporary = model->ContactTypes().GetContactType(1);
    // No phone, mail or fax is added, so nothing in the database refers to the type and its
    // deletion succeeds.
    TacCompanyInfoContact* unsaved = info->Contacts().NewContact(temporary);
    EXPECT_TRUE(model->ContactTypes().DeleteContactType(temporary->ID()));
    EXPECT_EQ(model->ContactTypes().GetCount(), 1);
    // The contact can still name its type and person after the type has left the list, which only
    // holds if the deletion does not take the type away from it.
    EXPECT_EQ(unsaved->GetTypeName(), QStringLiteral("Dočasný"));
    EXPECT_EQ(unsaved->GetPersonName(), QStringLiteral("Petr"));
    EXPECT_TRUE(shown.texts.isEmpty());
}

TEST_F(TacCompanyInfosTest, NonAdministratorReadsButCannotWrite)
{
    {
        // The administrator prepares the data in a block of its own, so that NOVAK's model has to
        // read it from the database.
        auto model = Model(*admin, database);
        model->ContactTypes().NewContactType(QStringLiteral("Kancelář"), QString());
        model->NewInfo(Letterhead(QStringLiteral("Kestrovan"), {2020, 1, 1}))
            ->Logos()
            .NewLogo(QStringLiteral("hlavní"), Picture);
    }
    // Declared before the model using it and therefore destroyed after it.
    TestConnection novak(db, QStringLiteral("NOVAK"));
    auto model = Model(novak, database);
    ASSERT_EQ(model->GetCount(), 1);
    TacCompanyInfo* info = model->GetInfo(0);
    // The logo arrives as well, so a plain user reads the nested lists and not only the
    // informations.
    EXPECT_EQ(info->Logos().GetCount(), 1);

    ExpectMessage<ECompanyInfoException>(
        [&] {
            model->NewInfo(Letterhead(QStringLiteral("Cizí"), {2022, 1, 1}));
        },
        QStringLiteral("Chyba při ukládání kontaktu!\r"));
    // Each kind of write has its own heading, and the carriage return shows that a reason follows
    // it.
    ExpectMessage<ECompanyInfoException>(
        [&] {
            info->Update(Letterhead(QStringLiteral("Cizí"), {2022, 1, 1}));
        },
        QStringLiteral("Chyba při ukládání změny infa firmy!\r"));
    ExpectMessage<ECompanyInfoException>([&] { info->Logos().NewLogo(QStringLiteral("cizí"), Picture); },
                                         QStringLiteral("Chyba při ukládání loga!\r"));
    ExpectMessage<EContactTypeException>(
        [&] { model->ContactTypes().NewContactType(QStringLiteral("Cizí"), QString()); },
        QStringLiteral("Chyba při ukládání typu kontaktu!\r"));
    EXPECT_EQ(model->GetCount(), 1);
    // The refused update did not touch the values in memory; together with the unchanged counts
    // this shows the model as it was loaded.
    EXPECT_EQ(info->BusinessName(), QStringLiteral("Kestrovan"));
    EXPECT_EQ(info->Logos().GetCount(), 1);
    EXPECT_EQ(model->ContactTypes().GetCount(), 1);
    EXPECT_FALSE(novak.transaction.InTransaction());
}

TEST_F(TacCompanyInfosTest, LoadingSkipsLogosWithoutPictureAndFollowsTheDatabaseID)
{
    {
        auto model = Model(*admin, database);
        TacCompanyInfo* info = model->NewInfo(Letterhead(QStringLiteral("Kestrovan"), {2020, 1, 1}));
        info->Logos().NewLogo(QStringLiteral("prázdné"), Picture);
        info->Logos().NewLogo(QStringLiteral("hlavní"), Picture);
        // Starts on the same day as the first one; the checks below expect the first one at index
        // 0.
        model->NewInfo(Letterhead(QStringLiteral("Druhá"), {2020, 1, 1}));
    }
    DbSession sysdba(db, QStringLiteral("SYSDBA"), {});
    // Removes the picture behind the model's back, since the test has no call of the model that
    // would do it. VALUE is a keyword in Firebird and has to be quoted to serve as a column name.
    sysdba.Execute(QStringLiteral("UPDATE COMPANY_LOGOS SET \"VALUE\" = NULL WHERE NAME = 'prázdné'"));
    sysdba.Commit();

    auto model = Model(*admin, database);
    ASSERT_EQ(model->GetCount(), 2);
    // Of the two stored logos only the one with a picture is taken over; the other is passed over
    // and the loading goes on.
    ASSERT_EQ(model->GetInfo(0)->Logos().GetCount(), 1);
    EXPECT_EQ(model->GetInfo(0)->Logos().GetLogo(0)->Name(), QStringLiteral("hlavní"));

    // The same ID changes nothing; another one reloads an active model.
    model->SetDatabaseID(database);
    EXPECT_EQ(model->GetCount(), 2);
    // The new ID takes effect at once on an active model: it stays active and now shows the other
    // database, which has no informations.
    model->SetDatabaseID(otherDatabase);
    EXPECT_TRUE(model->Active());
    EXPECT_EQ(model->GetCount(), 0);
    model->SetActive(false);
    // On an inactive model the ID is only kept. The count stays 0 until the activation below loads
    // both informations of that database.
    model->SetDatabaseID(database);
    EXPECT_FALSE(model->Active());
    EXPECT_EQ(model->GetCount(), 0);
    // The contact types have an active state of their own, which the deactivation of the
    // informations leaves alone.
    EXPECT_EQ(model->ContactTypes().Active(), true);
    model->SetActive(true);
    EXPECT_EQ(model->GetCount(), 2);
}

TEST_F(TacCompanyInfosTest, AFailedLoadKeepsWhatWasReadAndShowsOnlyABrokenContact)
{
    // A value longer than the reading procedure gives out fails the row it stands in, and every
    // row after it.
    DbSession sysdba(db, QStringLiteral("SYSDBA"), {});
    // The columns are widened to 80 characters so that the tables accept the long value, while the
    // reading procedures keep their narrower outputs and fail on it.
    for (const char* widen : {"ALTER TABLE COMPANY_INFO ALTER CITY TYPE VARCHAR(80)",
                              "ALTER TABLE PHONES ALTER PHONE_NUMBER TYPE VARCHAR(80)",
                              "ALTER TABLE COMPANY_LOGOS DROP CONSTRAINT UQ_COMPANY_LOGOS_NAME",
                              "ALTER TABLE COMPANY_LOGOS ALTER NAME TYPE VARCHAR(80)"})
        sysdba.Execute(QString::fromLatin1(widen));
    // Firebird carries out changes to the tables at the commit, so the models must not be used
    // before it.
    sysdba.Commit();
    {
        auto model = Model(*admin, database);
        TacContactTypes& types = model->ContactTypes();
        ASSERT_TRUE(types.NewContactType(QStringLiteral("Kancelář"), QString()));
        ASSERT_TRUE(types.NewContactType(QStringLiteral("Sklad"), QString()));
        // Every information gets two contacts and two logos, so an undisturbed load would give 2
        // and 2 for each of the three years. The cases below are measured against that.
        for (int year : {2018, 2019, 2020}) {
            TacCompanyInfo* info = model->NewInfo(Letterhead(QString::number(year), {year, 1, 1}));
            for (int type = 0; type < 2; ++type)
                info->Contacts()
                    .NewContact(types.GetContactType(type))
                    ->NewPhone(QStringLiteral("1"), QString());
            info->Logos().NewLogo(QStringLiteral("hlavní"), Picture);
            info->Logos().NewLogo(QStringLiteral("malé"), Picture);
        }
    }
    // Sixty characters fit into the widened columns but not into what the reading procedures give
    // out.
    const QString tooLong(60, u'x');

    struct Case
    {
        const char* breakRow; // :V is the long value
        const char* mendRow;
        // Whether the model counts as active after the load, although something in it could not be
        // read.
        bool active;
        QStringList infos;   // business names of the infos held afterwards
        QList<int> contacts; // of each info held
        QList<int> logos;    // of each info held
        int shown;           // exception dialogs
        const char* logged;  // the failure logged, none for a model that stands
    };
    // In the second case the broken phone is the one with the highest ID of 2018, so the first
    // contact of that year is read, the second fails, and 2019 and 2020 get none: 1, 0, 0. In the
    // third the second logo of 2018 fails, so that year keeps both contacts and one logo, and the
    // later years are missing altogether.
    const Case cases[] = {
        // The third information cannot be read: the first two stay, with all they have.
        {"UPDATE COMPANY_INFO SET CITY = :V WHERE BUSINESS_NAME = '2020'",
         "UPDATE COMPANY_INFO SET CITY = 'Brno' WHERE BUSINESS_NAME = '2020'",
         false,
         {"2018", "2019"},
         {2, 2},
         {2, 2},
         0,
         "Chyba při aktivaci infa firmy!"},
        // A contact that cannot be read is shown and ends the contacts; logos and the model stand.
        {"UPDATE PHONES P SET PHONE_NUMBER = :V WHERE P.ID = (SELECT MAX(ID) FROM PHONES WHERE "
         "ID_COMPANY_INFO = (SELECT ID FROM COMPANY_INFO WHERE BUSINESS_NAME = '2018'))",
         "UPDATE PHONES SET PHONE_NUMBER = '1'",
         true,
         {"2018", "2019", "2020"},
         {1, 0, 0},
         {2, 2, 2},
         1,
         nullptr},
        // A logo that cannot be read ends the loading; what was read before it stays.
        {"UPDATE COMPANY_LOGOS SET NAME = :V WHERE NAME = 'malé' AND ID_COMPANY_INFO = (SELECT ID FROM "
         "COMPANY_INFO WHERE BUSINESS_NAME = '2018')",
         "UPDATE COMPANY_LOGOS SET NAME = 'malé' WHERE CHAR_LENGTH(NAME) > 50",
         false,
         {"2018"},
         {2},
         {1},
         0,
         "Chyba při přidání loga!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.breakRow);
        sysdba.Execute(QString::fromUtf8(c.breakRow), {{"V", tooLong}});
        // The model reads through another connection, so the broken value has to be committed
        // before the load.
        sysdba.Commit();
        // Cleared for each case, and the log is collected anew, so the counts below belong to this
        // load alone.
        shown.texts.clear();
        LoggedLines log;

        // Built by hand, because the helper of the fixture expects every activation to succeed.
        TacCompanyInfos model(nullptr, database);
        model.SetTransaction(&admin->transaction);
        model.SetActive(true);
        EXPECT_EQ(model.Active(), c.active);
        // A load that breaks off has to end its transaction like a complete one.
        EXPECT_FALSE(admin->transaction.InTransaction());
        QStringList infos;
        QList<int> contacts;
        QList<int> logos;
        // Collects the counts into lists, so that a mismatch reports the whole state of the model
        // at once.
        for (int i = 0; i < model.GetCount(); ++i) {
            infos << model.GetInfo(i)->BusinessName();
            contacts << model.GetInfo(i)->Contacts().GetContactsCount();
            logos << model.GetInfo(i)->Logos().GetCount();
        }
        EXPECT_EQ(infos, c.infos);
        EXPECT_EQ(contacts, c.contacts);
        EXPECT_EQ(logos, c.logos);
        EXPECT_EQ(shown.texts.size(), c.shown) << shown.texts.join(u'|').toStdString();
        // Picks out the lines that report an exception; other lines in the log do not matter here.
        const QStringList failures = log.lines.filter(QStringLiteral("Nastala výjimka!"));
        EXPECT_EQ(failures.size(), c.logged ? 1 : 0) << log.lines.join(u'\n').toStdString();
        // The second condition keeps the index below in range when the expected line is missing, a
        // case the check above has already reported.
        if (c.logged && !failures.isEmpty()) {
            EXPECT_TRUE(failures[0].contains(QString::fromUtf8(c.logged))) << failures[0].toStdString();
        }

        // Makes the rows readable again before the next case. The city need not return to its
        // first value, because the test compares only names and counts.
        sysdba.Execute(QString::fromUtf8(c.mendRow));
        sysdba.Commit();
    }
}

// The choice depends only on the starts of validity: the latest one not after the moment wins, and
// the first added of several equal ones.
TEST(TacCompanyInfoByDate, TheLatestStartNotAfterTheMoment)
{
    // Never activated and without a transaction; the informations are handed over directly.
    TacCompanyInfos model(nullptr, 1);
    const QDate starts[] = {{2020, 1, 1}, {2021, 1, 1}, {2021, 1, 1}};
    // The IDs run from 1 to 3, so 0 is free to mean that nothing was found. IDs 2 and 3 start on
    // the same day.
    for (int i = 0; i < 3; ++i)
        model.AddInfo(
            std::make_unique<TacCompanyInfo>(&model, i + 1, Letterhead(QString::number(i + 1), starts[i])));
    struct Case
    {
        QDateTime moment;
        int expectedID; // 0: none
    };
    // 30 June 2021 lies after all the starts; 2 and 3 share the latest, and 2 was added first. The
    // last minute of 2019 comes before every start and finds nothing. The last minute of 2020
    // still belongs to 1, and midnight of 1 January 2020 already does, so a start counts from its
    // own first moment.
    const Case cases[] = {
        {QDateTime(QDate(2021, 6, 30), QTime(0, 0)), 2}, {QDateTime(QDate(2019, 12, 31), QTime(23, 59)), 0},
        {QDateTime(QDate(2021, 1, 1), QTime(12, 0)), 2}, {QDateTime(QDate(2020, 12, 31), QTime(23, 59)), 1},
        {QDateTime(QDate(2020, 1, 1), QTime(0, 0)), 1},
    };
    for (const Case& c : cases) {
        const TacCompanyInfo* info = model.CompanyInfoByDate(c.moment);
        EXPECT_EQ(info ? info->ID() : 0, c.expectedID) << c.moment.toString(Qt::ISODate).toStdString();
    }
    // A model without informations answers with null as well, so callers have to check the result.
    EXPECT_EQ(TacCompanyInfos(nullptr, 1).CompanyInfoByDate(QDateTime::currentDateTime()), nullptr);
}

} // namespace
