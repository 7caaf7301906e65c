#pragma once

#include "globalni/forms/glo_edit_CustomTelefony.h"

// A number of the user's own book with the own contacts it is assigned to.
class TTelEditMojeTelefony : public TGloEditCustomTelefony
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit TTelEditMojeTelefony(QObject* owner = nullptr, const TVarList* parameters = nullptr,
                                              const TVarList* internalParameters = nullptr);

protected:
    void DoMainQueryAfterInsert(kis::data::DataSet& dataSet) override;

private:
    kis::Variant Owner();
};
