#pragma once

#include "tel_u_importhovoru.h"

#include "repository/forms/rps_DialogForm.h"

class QAction;
class TacQuery;
class TacTransaction;

namespace kis::ui {
class LookupCombo;
}

// What both import windows share: the import action on the first button (Ctrl+I), Cancel and help
// buttons, and a list to choose from read in the window's own transaction. An error while reading
// it is told and closes the window.
class TTelImportDialog : public TrpsDialogForm
{
    Q_OBJECT
public:
    QAction* actImportHovoru() const { return m_actImportHovoru; }
    QPushButton* btnHelp() const { return m_btnHelp; }

    // How the file is chosen; the open-file dialog unless a caller puts another in place.
    TTelChooseFile ChooseFile = TelChooseFileByDialog;

protected:
    TTelImportDialog(QObject* owner, const TVarList* parameters, const TVarList* internalParameters,
                     int image);
    ~TTelImportDialog() override;

    // The lookup's rows from the select; key ID, shown the field, sorted by it.
    void AttachList(kis::ui::LookupCombo& lookup, const QString& sql, const QString& shownField);
    // Reads the lists; false (the window closing) after an error.
    bool OpenLists();
    TacTransaction& Transaction() const { return *m_transaction; }
    TacQuery& List() const { return *m_list; }
    // The key of the lookup's choice; -1 for none.
    static int ChosenId(const kis::ui::LookupCombo& lookup);

    virtual bool CanImport() const = 0;
    virtual void ImportHovoru() = 0;
    // The import action follows the controls: call when one of them changes.
    void UpdateImportAction();

private:
    QAction* m_actImportHovoru;
    QPushButton* m_btnHelp;
    TacTransaction* m_transaction;
    TacQuery* m_list;
};
