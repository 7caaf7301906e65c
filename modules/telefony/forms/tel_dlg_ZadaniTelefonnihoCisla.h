#pragma once

#include "repository/forms/rps_DialogForm.h"

class QComboBox;
class TacQuery;
class TacTransaction;

// Asks for the company number a statement is for when the statement does not say: one of the
// company's numbers, or any number typed. "Potvrdit" hands it back as the parameter "CISLO".
class TTelDlgZadaniTelefonnihoCisla : public TrpsDialogForm
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit TTelDlgZadaniTelefonnihoCisla(QObject* owner = nullptr,
                                                       const TVarList* parameters = nullptr,
                                                       const TVarList* internalParameters = nullptr);

    QComboBox* lcbxCislo() const { return m_cislo; }

private:
    void FormAfterInit();

    QComboBox* m_cislo;
    TacTransaction* m_transaction;
    TacQuery* m_numbers;
};
