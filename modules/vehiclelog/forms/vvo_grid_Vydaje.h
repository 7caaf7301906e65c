#pragma once

#include "agenda/agd_GridForm.h"

#include <memory>

class TCcsImportPrompts;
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
    // Imports the statement file and refreshes the list on success (the open dialog asks for the
    // file when the name is empty).
    bool ImportCcs(const QString& fileName = {});
    // What the import tells and asks (message boxes unless replaced).
    void SetPrompts(std::unique_ptr<TCcsImportPrompts> prompts);

protected:
    void BuildMenu() override;
    void BuildToolbars() override;

private:
    QAction* m_actImportCcs;
    TacTransaction* m_importTransaction = nullptr;
    std::unique_ptr<TCcsImportPrompts> m_prompts;
};
