#pragma once

#include "tel_u_actsforothers.h"

#include "globalni/forms/glo_u_detail.h"

#include "tel_u_importhovoru.h"

#include "repository/editors/rps_MDEditForm.h"

#include <memory>

namespace Ui {
class TTelEditDatoveVyuctovani;
}

namespace kis::ui {
class Grid;
}

class TGloLookupList;

// An imported statement: its number, date, operator and description, and below its calls, which are
// only read here. Further calls are imported into it; choosing another operator deletes its calls
// once the user agrees.
class TTelEditDatoveVyuctovani : public TTelActingForOthersForm<TrpsMDEditForm>
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit TTelEditDatoveVyuctovani(QObject* owner = nullptr,
                                                  const TVarList* parameters = nullptr,
                                                  const TVarList* internalParameters = nullptr);
    ~TTelEditDatoveVyuctovani() override;

    Ui::TTelEditDatoveVyuctovani& Form() const { return *m_ui; }
    kis::ui::Grid* HovoryGrid() const;
    QAction* actTelHovoryImport() const { return m_actTelHovoryImport; }

    // How the statement file is chosen; the open-file dialog unless a caller puts another in place.
    TTelChooseFile ChooseFile = TelChooseFileByDialog;

    // Imports a statement file into this statement.
    void TelHovoryImport();
    // The operator of a statement with calls was changed: deletes its calls once the user agrees,
    // else returns the operator.
    void SmazaniHovoru();

protected:
    void BuildMenu() override;
    void BuildToolbars() override;
    void DoMainQueryAfterInsert(kis::data::DataSet& dataSet) override;
    void DataCancel() override;
    bool OnNewDetailRecordUpdate() const override { return false; }
    bool OnDuplicateDetailRecordUpdate() const override { return false; }
    bool OnDeleteDetailRecordUpdate() const override { return false; }

private:
    void FormAfterInit();
    bool CanImport() const;
    void UpdateImportAction();

    std::unique_ptr<Ui::TTelEditDatoveVyuctovani> m_ui;
    TGloLookupList* m_operators;
    TGloDetailParts m_calls;
    QAction* m_actTelHovoryImport;
    bool m_informationAllowed = false;
    bool m_deletingCalls = false;
    // Calls deleted with a change of operator that is not saved yet.
    bool m_callsDeleted = false;
};
