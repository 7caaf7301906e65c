#pragma once

#include "agenda/agd_GridForm.h"

class TacTransaction;

// The vehicles' expenses, with the import of a fuel-card statement.
class TVvoGridVydaje : public TAgdGridForm
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit TVvoGridVydaje(QObject* owner = nullptr, const TVarList* parameters = nullptr,
                                        const TVarList* internalParameters = nullptr);
    ~TVvoGridVydaje() override;

    QAction* actImportCcs() const { return m_actImportCcs; }
    // Asks for the statement file, imports it with the progress shown and refreshes the list on
    // success.
    bool ImportCcs();
    // The window stays open while an import runs (the import is stopped from its progress).
    bool CloseQuery() override;

protected:
    void BuildMenu() override;
    void BuildToolbars() override;

private:
    QAction* m_actImportCcs;
    TacTransaction* m_importTransaction = nullptr;
    bool m_importing = false;
};
