#pragma once

#include "repository/lists/rps_GridForm.h"

// The balance rows of one agenda's records, read only: the balance window hands the records
// behind its row over as "EDITEDRECORDS", and the list shows exactly those.
class TAgdGridBilance : public TrpsGridForm
{
    Q_OBJECT
public:
    // What sets one agenda's balance list apart.
    struct Description
    {
        QString Caption;
        QString SecurityTag;
        QString Procedure;
        QString ObjectField; // the vehicle or machine
        QString ObjectCaption;
        QString DateCaption;
        int HelpContext = 0;
    };

    TAgdGridBilance(const Description& description, QObject* owner, const TVarList* parameters,
                    const TVarList* internalParameters);

protected:
    void FilterDataset() override;
};
