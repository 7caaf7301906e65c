#pragma once

#include "globalni/forms/glo_edit_CustomOsoby.h"

// A contact of the user's own book, public when entered for another user; its numbers are the
// owner's own numbers.
class TTelEditMojeOsoby : public TGloEditCustomOsoby
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit TTelEditMojeOsoby(QObject* owner = nullptr, const TVarList* parameters = nullptr,
                                           const TVarList* internalParameters = nullptr);

protected:
    void DoMainQueryAfterInsert(kis::data::DataSet& dataSet) override;

private:
    bool HasOwner();
};
