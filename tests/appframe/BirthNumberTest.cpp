#include "appframe/runtime/ac_Utils.h"

#include <gtest/gtest.h>

TEST(BirthNumber, ValidityAndBirthday)
{
    struct Case
    {
        const char* number;
        bool valid;
        QDate birthday; // null when the number gives none
    };
    const Case cases[] = {
        {"7801231240", true, QDate(1978, 1, 23)},  // man
        {"7851231234", true, QDate(1978, 1, 23)},  // woman, month + 50
        {"7801231241", false, QDate(1978, 1, 23)}, // wrong check digit
        {"7851231235", false, QDate(1978, 1, 23)},
        {"0523151233", true, QDate(2005, 3, 15)}, // man since 2004, month + 20
        {"1073151233", true, QDate(2010, 3, 15)}, // woman since 2004, month + 70
        {"0323151235", false, QDate()},           // + 20 before 2004
        {"8573151230", false, QDate()},           // + 70 before 2004
        {"0452291235", true, QDate(2004, 2, 29)},
        {"0002291234", true, QDate(2000, 2, 29)},
        {"8502301236", false, QDate()},           // 30 February
        {"7813011232", false, QDate()},           // month 13
        {"6001651238", true, QDate(1960, 1, 15)}, // day + 50
        {"7001010050", true, QDate(1970, 1, 1)},  // remainder 10, check digit 0, before 1985
        {"8412310050", true, QDate(1984, 12, 31)},
        {"8501010090", false, QDate(1985, 1, 1)}, // remainder 10 no longer allowed
        {"9001010030", false, QDate(1990, 1, 1)},
        {"7001010051", false, QDate(1970, 1, 1)}, // remainder 10 needs the digit 0
        {"530101123", true, QDate(1953, 1, 1)},   // nine digits, before 1954
        {"125315123", true, QDate(1912, 3, 15)},  // nine digits, woman
        {"600101123", false, QDate(1860, 1, 1)},  // nine digits from 54 on: 19th century
        {"531301123", false, QDate()},
        {"78012312", false, QDate(1878, 1, 23)}, // too short to be valid
        {"78a1231240", false, QDate()},
        {"", false, QDate()},
    };
    for (const Case& c : cases) {
        const QString number = QString::fromLatin1(c.number);
        EXPECT_EQ(ValidateRodCis(number), c.valid) << c.number;
        EXPECT_EQ(BirthdayFromRC(number, false), c.birthday) << c.number;
    }
}

TEST(BirthNumber, SlashAndFutureCorrection)
{
    EXPECT_EQ(BirthdayFromRC(QStringLiteral("780123/1240"), false), QDate(1978, 1, 23));
    EXPECT_EQ(BirthdayFromRC(QStringLiteral("7855101234"), false), QDate(1978, 5, 10));
    EXPECT_EQ(BirthdayFromRC(QStringLiteral("5005101234"), false), QDate(2050, 5, 10));
    EXPECT_EQ(BirthdayFromRC(QStringLiteral("5005101234"), true), QDate(1950, 5, 10));
    EXPECT_TRUE(ValidateRodCis(QStringLiteral(" 7801231240 ")));
}
