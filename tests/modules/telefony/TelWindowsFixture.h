#pragma once

#include "../globalni/GloWindowsFixture.h"

#include "appframe/ui/ac_ProgressManager.h"

#include <QStringList>

class QAction;
class QDate;
class TrpsGridForm;

namespace kis::test {

// The progress window as a long run of the module feeds it: which entries were marked done.
class ProgressProbe : public TacProgressManager
{
public:
    QStringList completed;

protected:
    void ActionCompleted(TacProgressAction* action) override
    {
        TacProgressManager::ActionCompleted(action);
        completed << action->ProgressName();
    }
};

// The demo company's telephony as a user works in it. The ordinary user NOVAK is the company's
// person Procházka here: he has a firm number and pays his own calls; Dvořáková pays those of
// Kučerová. SYSDBA is the administrator who acts for everybody.
class TelWindowsFixture : public GloWindowsFixture
{
protected:
    explicit TelWindowsFixture(QString userName = QStringLiteral("NOVAK"))
        : GloWindowsFixture(std::move(userName))
    {}

    void SetUp() override;
    QStringList Modules() const override { return {QStringLiteral("globalni"), QStringLiteral("telefony")}; }

    // Clicks the action's button on the window's tool bar, as a user does.
    static void ClickToolButton(QWidget* form, QAction* action);
    // Keys of the letters, Czech ones too, as the keyboard sends them.
    static void Type(QWidget* target, const QString& text);
    // Chooses the lookup's row whose shown text starts with the letters, as typed into the closed
    // list.
    static void Choose(QWidget* form, const char* lookup, const QString& letters);
    // The user becomes the company's person of the surname (the only one who has it) and starts the
    // program anew.
    void LogInAs(const QString& surname);
    // Grants the user the module's bit 32 (acting for others); the program sees it at its next start.
    void GrantActingForOthers();
    // Grants it and starts the program anew for him.
    void ActForOthers();
    // Grants the user every bit of the telephony's tags ("IMPORT_Z_USTREDNY", ...), those a new
    // database withholds from ordinary users too, and starts the program anew for him.
    void GrantTags(const QStringList& tags);
    // The list's item of its print menu by the action's name; null when there is none.
    static QAction* PrintMenuItem(TrpsGridForm& list, const char* name);
    // Types the date into the dialog's date edit, its old text replaced.
    static void TypeDate(QWidget* dialog, const char* name, const QDate& date);
    // The first value of the select on the company database.
    int DemoInt(const QString& sql) { return DemoValue(sql).AsInt(); }

    static constexpr char ProchazkaNumber[] = "602100101";
    static constexpr char KucerovaNumber[] = "602100102";

private:
    // The program started anew, and the user logs in.
    void StartAgainLoggedIn();
};

} // namespace kis::test
