#pragma once

#include "repository/editors/rps_EditForm.h"

#include <memory>

namespace Ui {
class TGloEditFirmy;
}

class TGloEmailField;
class TGloLookupList;

// The firm editor: number, names, IČ (eight digits), DIČ (upper case), firm type, the three
// e-mails behind one edit, web, logo and note. A new firm is of the type "s.r.o." when there is
// one and takes the next firm number from the database.
class TGloEditFirmy : public TrpsEditForm
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit TGloEditFirmy(QObject* owner = nullptr, const TVarList* parameters = nullptr,
                                       const TVarList* internalParameters = nullptr);
    ~TGloEditFirmy() override;

    Ui::TGloEditFirmy& Form() const { return *m_ui; }
    TGloEmailField& Email() const { return *m_email; }

protected:
    void DoMainQueryAfterInsert(kis::data::DataSet& dataSet) override;

private:
    void AfterInit();
    void NewRecord(kis::data::DataSet& dataSet);
    // Opens the firm types; failing, the editor reports it and closes.
    bool OpenFirmTypes();

    std::unique_ptr<Ui::TGloEditFirmy> m_ui;
    TGloEmailField* m_email = nullptr;
    TGloLookupList* m_firmTypes = nullptr;
};
