#pragma once

#include "repository/editors/rps_EditForm.h"

#include <memory>

namespace Ui {
class TGloEditOsobaUtvaru;
}

class TGloLookupList;

// A person of a unit for a time: the base of the editors of heads and responsible persons.
class TGloEditOsobaUtvaru : public TrpsEditForm
{
    Q_OBJECT
public:
    ~TGloEditOsobaUtvaru() override;

    Ui::TGloEditOsobaUtvaru& Form() const { return *m_ui; }
    TGloLookupList* Osoby() const { return m_persons; }

protected:
    // caption, security tag, the read procedure, the procedures' common part, the table, the
    // generator and the person's label.
    TGloEditOsobaUtvaru(QObject* owner, const TVarList* parameters, const TVarList* internalParameters,
                        const QString& caption, const QString& securityTag, const QString& read,
                        const QString& procedures, const QString& table, const QString& generator,
                        const QString& personLabel);

private:
    std::unique_ptr<Ui::TGloEditOsobaUtvaru> m_ui;
    TGloLookupList* m_persons;
};
