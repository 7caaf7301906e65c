#pragma once

#include "agenda/agd_EditForm.h"

class QLabel;

// An expense of a vehicle. "Celkem:" shows the price of the units rounded to hundredths plus the
// rounding difference; an imported expense says so and cannot be marked otherwise.
class TVvoEditVydaje : public TAgdEditForm
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit TVvoEditVydaje(QObject* owner = nullptr, const TVarList* parameters = nullptr,
                                        const TVarList* internalParameters = nullptr);

    QLabel* TotalLabel() const { return m_total; }

private:
    void ShowTotal();

    QLabel* m_total;
};
