#pragma once

#include "core/Variant.h"

#include <QString>

#include <functional>
#include <initializer_list>
#include <utility>

class TacTransaction;
class TrpsForm;

// The work of the unit dialogs: their own read-committed no-wait transaction on the company
// database, each step a procedure called with bound parameters, committed together or not at all.
class TGloUnitsWork
{
public:
    explicit TGloUnitsWork(TrpsForm& form);
    ~TGloUnitsWork();
    TGloUnitsWork(const TGloUnitsWork&) = delete;
    TGloUnitsWork& operator=(const TGloUnitsWork&) = delete;

    TacTransaction& Transaction() const { return *m_transaction; }
    // Runs the steps and commits; a failure rolls back and is shown after the text. False when the
    // database is not connected or a step failed.
    bool Run(const QString& failureText, const std::function<void()>& steps);
    // "execute procedure <name>(:A, :B)" with the parameters bound in order.
    void Execute(const QString& procedure,
                 std::initializer_list<std::pair<const char*, kis::Variant>> params);

private:
    TrpsForm& m_form;
    TacTransaction* m_transaction;
};

class QAction;
class QComboBox;
class TrpsDialogForm;

// The templates of unit items into the combo, by name with the ID as data, none chosen. A failure
// is shown and the dialog closes.
void GloFillTemplates(TrpsDialogForm& dialog, TGloUnitsWork& work, QComboBox& combo);
// The chosen template's ID, -1 when none is chosen.
int GloChosenTemplate(const QComboBox& combo);
// A template is chosen: the combo shows a text.
bool GloTemplateChosen(const QComboBox& combo);
// The dialog's "&OK" and "Sto&rno" buttons; OK runs the action.
QAction* GloDialogOkAction(TrpsDialogForm& dialog, const std::function<void()>& execute);
