// Two users at one record: what the other saved while the editor was open stays, a field both
// changed is the user's choice, and a second editor cannot edit while the first one does.
#include "GloRoadFixture.h"

#include "repository/editors/rps_EditForm.h"

#include "appframe/db/ac_Query.h"

#include "fb/Attachment.h"
#include "fb/Error.h"
#include "fb/Transaction.h"

#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using kis::test::DialogAnswers;

class GloLostUpdateTest : public kis::test::GloRoadFixture
{
protected:
    void SetUp() override
    {
        GloRoadFixture::SetUp();
        if (HasFatalFailure())
            return;
        Execute(QStringLiteral("Demo.fdb"), QStringLiteral("GRANT USERS TO SVOBODA"));
        firm = DemoValue(QStringLiteral("SELECT ID FROM GLO_FIRMY WHERE NAZEV = 'Stavby Morava'")).AsInt();
    }

    // The other user, SVOBODA, saves a change in a program of his own, which does not wait for a
    // record another user edits: false when the record is locked.
    bool OtherUserSaves(const QString& sql)
    {
        kis::fb::ConnectionParams params;
        params.Database = DataFile(QStringLiteral("Demo.fdb"));
        params.User = QStringLiteral("SVOBODA");
        params.Role = QStringLiteral("USERS");
        kis::fb::Attachment database;
        database.Attach(params);
        kis::fb::Transaction transaction(database, {QStringLiteral("write"), QStringLiteral("read_committed"),
                                                    QStringLiteral("rec_version"), QStringLiteral("nowait")});
        transaction.Start();
        try {
            database.ExecuteImmediate(transaction, sql);
        } catch (const kis::fb::Error& error) {
            if (!error.IsLockConflict())
                throw;
            transaction.Rollback();
            return false;
        }
        transaction.Commit();
        return true;
    }

    QString FirmColumn(const char* column)
    {
        return DemoValue(QStringLiteral("SELECT %1 FROM GLO_FIRMY WHERE ID = %2")
                             .arg(QLatin1String(column))
                             .arg(firm))
            .AsString();
    }

    int firm = 0;
};

TEST_F(GloLostUpdateTest, WhatAnotherUserSavedMeanwhileStaysWhenTheEditorSaves)
{
    TrpsEditForm* editor = OpenRecord(QStringLiteral("TGloEditFirmy"), firm);
    ASSERT_NE(editor, nullptr);
    // Saved after the editor read the record, before the user starts typing.
    ASSERT_TRUE(OtherUserSaves(
        QStringLiteral("UPDATE GLO_FIRMY SET E_MAIL1 = 'novy@stavby-morava.cz' WHERE ID = %1").arg(firm)));
    ClickInto(editor->findChild<QPlainTextEdit*>(QStringLiteral("mePoznamka")));
    TypeOver(QStringLiteral("Stavba haly v Přerově"));
    // While the user edits, the record is his.
    EXPECT_FALSE(OtherUserSaves(
        QStringLiteral("UPDATE GLO_FIRMY SET WEB = 'www.nove-stavby.cz' WHERE ID = %1").arg(firm)));

    DialogAnswers answers;
    Press(QKeySequence(Qt::CTRL | Qt::Key_S));
    EXPECT_TRUE(answers.texts.isEmpty()) << answers.texts.join(u'\n').toStdString();
    EXPECT_TRUE(shown.texts.isEmpty()) << Errors().toStdString();
    EXPECT_EQ(FirmColumn("POZNAMKA"), QStringLiteral("Stavba haly v Přerově"));
    EXPECT_EQ(FirmColumn("E_MAIL1"), QStringLiteral("novy@stavby-morava.cz"));
    EXPECT_EQ(editor->findChild<QLineEdit*>(QStringLiteral("edEmail"))->text(),
              QStringLiteral("novy@stavby-morava.cz"));
    EXPECT_TRUE(OtherUserSaves(
        QStringLiteral("UPDATE GLO_FIRMY SET WEB = 'www.nove-stavby.cz' WHERE ID = %1").arg(firm)));
}

// Both changed the note after the editor's lock ended with its transaction (as when a detail row
// is saved on its own): the user is told what the other saved and chooses.
TEST_F(GloLostUpdateTest, AFieldBothChangedIsTheUsersChoice)
{
    const struct
    {
        const char* Answer;
        const char* Stored;
        bool Saved;
    } answers[] = {
        {"Yes", "Verze uživatele", true}, {"No", "Verze kolegy", true}, {"Cancel", "Verze kolegy", false}};
    for (const auto& answer : answers) {
        SCOPED_TRACE(answer.Answer);
        TrpsEditForm* editor = OpenRecord(QStringLiteral("TGloEditFirmy"), firm);
        ASSERT_NE(editor, nullptr);
        ClickInto(editor->findChild<QPlainTextEdit*>(QStringLiteral("mePoznamka")));
        TypeOver(QStringLiteral("Verze uživatele"));
        editor->Transaction()->CommitRetaining();
        ASSERT_TRUE(OtherUserSaves(
            QStringLiteral(
                "UPDATE GLO_FIRMY SET POZNAMKA = 'Verze kolegy', WEB = 'www.kolega.cz' WHERE ID = %1")
                .arg(firm)));
        DialogAnswers dialog([&](const QString&) { return QLatin1String(answer.Answer); });
        Press(QKeySequence(Qt::CTRL | Qt::Key_S));
        ASSERT_EQ(dialog.texts.size(), 1);
        EXPECT_TRUE(dialog.texts[0].startsWith(
            QStringLiteral("Jiný uživatel mezitím uložil jiné hodnoty polí, která jste také změnili:")));
        EXPECT_TRUE(dialog.texts[0].contains(
            QStringLiteral("Poznámka: uloženo „Verze kolegy“, vaše hodnota „Verze uživatele“")))
            << dialog.texts[0].toStdString();
        EXPECT_FALSE(dialog.texts[0].contains(QStringLiteral("Web")));
        EXPECT_EQ(FirmColumn("POZNAMKA"), QString::fromUtf8(answer.Stored));
        EXPECT_EQ(FirmColumn("WEB"), QStringLiteral("www.kolega.cz"));
        EXPECT_EQ(editor->qMain()->State(),
                  answer.Saved ? kis::data::DataSetState::Browse : kis::data::DataSetState::Edit);
        EXPECT_TRUE(shown.texts.isEmpty()) << Errors().toStdString();
        if (!answer.Saved) {
            // The user gives up his change: the record is free for others again.
            ClickInto(editor->findChild<QPlainTextEdit*>(QStringLiteral("mePoznamka")));
            DialogAnswers yes;
            Press(QKeySequence(Qt::Key_Escape));
            EXPECT_EQ(yes.texts, QStringList{QStringLiteral("Zrušit provedené změny záznamu?")});
            EXPECT_EQ(editor->qMain()->State(), kis::data::DataSetState::Browse);
        }
        editor->close();
        ASSERT_TRUE(OtherUserSaves(
            QStringLiteral("UPDATE GLO_FIRMY SET POZNAMKA = NULL, WEB = NULL WHERE ID = %1").arg(firm)));
    }
}

// A person, behind the view GLO_OSOBY, in two editors: the second one is refused in Czech while the
// first edits, and edits once the first saved, starting from what it saved.
TEST_F(GloLostUpdateTest, ASecondEditorIsRefusedWhileTheFirstEditsTheRecord)
{
    const int person =
        DemoValue(QStringLiteral("SELECT ID FROM GLO_OSOBY WHERE PRIJMENI = 'Kučerová'")).AsInt();
    TrpsEditForm* first = OpenRecord(QStringLiteral("TGloEditOsoby"), person);
    TrpsEditForm* second = OpenRecord(QStringLiteral("TGloEditOsoby"), person);
    ASSERT_TRUE(first && second);
    ASSERT_NE(first->MDISubWindow(), second->MDISubWindow());

    first->MDISubWindow()->mdiArea()->setActiveSubWindow(first->MDISubWindow());
    ClickInto(first->findChild<QLineEdit*>(QStringLiteral("edJmeno")));
    TypeOver(QStringLiteral("Lenka Marie"));
    EXPECT_TRUE(shown.texts.isEmpty()) << Errors().toStdString();

    second->MDISubWindow()->mdiArea()->setActiveSubWindow(second->MDISubWindow());
    auto* secondEmail = second->findChild<QLineEdit*>(QStringLiteral("edEmail"));
    ClickInto(secondEmail);
    // The first key is refused (the user reads why and stops).
    QTest::keyClick(secondEmail, Qt::Key_X);
    ASSERT_EQ(shown.texts.size(), 1);
    EXPECT_TRUE(
        shown.texts[0].startsWith(QStringLiteral("Záznam nelze upravit, právě jej upravuje jiný uživatel!")));
    EXPECT_TRUE(shown.texts[0].endsWith(QStringLiteral("Záznam právě upravuje jiný uživatel.")))
        << shown.texts[0].toStdString();
    EXPECT_EQ(second->qMain()->State(), kis::data::DataSetState::Browse);
    EXPECT_EQ(secondEmail->text(), QStringLiteral("lenka.kucerova@ukazka.cz"));
    shown.texts.clear();

    first->MDISubWindow()->mdiArea()->setActiveSubWindow(first->MDISubWindow());
    ClickInto(first->findChild<QLineEdit*>(QStringLiteral("edJmeno")));
    Press(QKeySequence(Qt::CTRL | Qt::Key_S));
    EXPECT_EQ(first->qMain()->State(), kis::data::DataSetState::Browse);

    second->MDISubWindow()->mdiArea()->setActiveSubWindow(second->MDISubWindow());
    ClickInto(secondEmail);
    TypeOver(QStringLiteral("lenka@jinde.cz"));
    EXPECT_EQ(second->findChild<QLineEdit*>(QStringLiteral("edJmeno"))->text(),
              QStringLiteral("Lenka Marie"));
    Press(QKeySequence(Qt::CTRL | Qt::Key_S));
    EXPECT_TRUE(shown.texts.isEmpty()) << Errors().toStdString();
    EXPECT_EQ(
        DemoValue(QStringLiteral("SELECT JMENO || ' ' || E_MAIL1 FROM GLO_OSOBY WHERE ID = %1").arg(person))
            .AsString(),
        QStringLiteral("Lenka Marie lenka@jinde.cz"));
}

} // namespace
