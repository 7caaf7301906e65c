#pragma once

#include "CentreTestSupport.h"

#include "../db/DbSession.h"

#include <gtest/gtest.h>

// A company database with the user NOVAK in the role USERS and one region, the record that the
// tests attach documents and notations to; what error dialogs would show is kept in `shown`.
class RegionFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        kis::test::GrantRoles(db, QStringLiteral("NOVAK"), {QStringLiteral("USERS")});
        region =
            sysdba
                .Execute(QStringLiteral(
                    "INSERT INTO GLO_KRAJE (NAZEV) VALUES ('Vysočina') RETURNING ID"))[QStringLiteral("ID")]
                .AsInt();
        sysdba.Commit();
    }

    kis::test::TestDatabase db{kis::fb::DatabaseKind::Base};
    kis::test::DbSession sysdba{db, QStringLiteral("SYSDBA"), {}};
    ShownErrors shown;
    int region = 0;
};
