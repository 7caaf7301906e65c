#pragma once

#include "vpr_Registers.h"

// The non-working flags: hourly and daily reasons of absence.
class TVprGridMimopracovniPriznaky : public TVprGridRegister
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit TVprGridMimopracovniPriznaky(QObject* owner = nullptr,
                                                      const TVarList* parameters = nullptr,
                                                      const TVarList* internalParameters = nullptr);
};

// Where work records come from (read only).
class TVprGridDatoveZdroje : public TVprGridRegister
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit TVprGridDatoveZdroje(QObject* owner = nullptr, const TVarList* parameters = nullptr,
                                              const TVarList* internalParameters = nullptr);
};

// The workers' hourly rates, each valid from a day.
class TVprGridSazbyPracovniku : public TVprGridRegister
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit TVprGridSazbyPracovniku(QObject* owner = nullptr,
                                                 const TVarList* parameters = nullptr,
                                                 const TVarList* internalParameters = nullptr);
};

// The workers' units and unit items, each from a day.
class TVprGridPrislusnostPracovniku : public TVprGridRegister
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit TVprGridPrislusnostPracovniku(QObject* owner = nullptr,
                                                       const TVarList* parameters = nullptr,
                                                       const TVarList* internalParameters = nullptr);
};

// The working-time patterns with the arrivals and departures of the weekdays.
class TVprGridPracovniDoba : public TVprGridRegister
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit TVprGridPracovniDoba(QObject* owner = nullptr, const TVarList* parameters = nullptr,
                                              const TVarList* internalParameters = nullptr);
};

// The patterns assigned to workers, each from a day.
class TVprGridPracovniDobaPracovniku : public TVprGridRegister
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit TVprGridPracovniDobaPracovniku(QObject* owner = nullptr,
                                                        const TVarList* parameters = nullptr,
                                                        const TVarList* internalParameters = nullptr);
};

// The logged-in worker's favourite activities for the timed activities.
class TVprGridCinnostiOblibene : public TVprGridRegister
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit TVprGridCinnostiOblibene(QObject* owner = nullptr,
                                                  const TVarList* parameters = nullptr,
                                                  const TVarList* internalParameters = nullptr);

protected:
    void FilterDataset() override;
};
