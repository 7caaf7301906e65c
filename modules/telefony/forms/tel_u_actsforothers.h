#pragma once

class QObject;
class TrpsForm;

// Whether the connected user acts for others in the telephony (bit 32 of the module's rights, read
// at login): he then sees, imports and bills every user's calls. `form` is a window of the module.
bool TelActsForOthers(const QObject& form);

// Takes the write and delete rights of the form's class from a user who does not act for others,
// before the form reads its rights: the database refuses him every write of the registers that
// decide who pays whose calls. True when they were taken.
bool TelWithholdWritesFromOthers(TrpsForm& form);

// A window of such a register (billing rules, payers, statements and their calls, exchanges with
// their lines and branches).
template <class Form> class TTelActingForOthersForm : public Form
{
public:
    using Form::Form;

protected:
    void SetRights() override
    {
        const bool withheld = TelWithholdWritesFromOthers(*this);
        Form::SetRights();
        // Enter then opens a row read-only.
        if (withheld)
            this->SetRightEdit(false);
    }
};
