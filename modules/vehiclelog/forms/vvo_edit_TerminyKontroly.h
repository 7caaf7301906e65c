#pragma once

#include "agenda/agd_EditForm.h"

// An inspection or deadline date of a vehicle or of a person (never both: choosing one empties the
// other). A person's deadline has no odometer; the repeat fields are open only for a repeated
// deadline, the km fields only where the odometer is used.
class TVvoEditTerminyKontroly : public TAgdEditForm
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit TVvoEditTerminyKontroly(QObject* owner = nullptr,
                                                 const TVarList* parameters = nullptr,
                                                 const TVarList* internalParameters = nullptr);

protected:
    void AfterInit() override;

private:
    void SubjectChanged(const QString& chosen, const QString& other);
    void UpdateEnabling();
};
