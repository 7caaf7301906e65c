#pragma once

#include "vpr_Registers.h"

#include "repository/editors/rps_MDEditForm.h"

#include <memory>

namespace Ui {
class TVprEditMimopracovniPriznaky;
class TVprEditSazbyPracovniku;
class TVprEditPrislusnostPracovniku;
class TVprEditPracovniDobaPracovniku;
class TVprEditCinnostiOblibene;
class TVprEditPracovniDoba;
} // namespace Ui

namespace kis::ui {
class Grid;
}

// A non-working flag: its mark, description and type (hourly, or daily booked from the working time).
class TVprEditMimopracovniPriznaky : public TVprEditRegister
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit TVprEditMimopracovniPriznaky(QObject* owner = nullptr,
                                                      const TVarList* parameters = nullptr,
                                                      const TVarList* internalParameters = nullptr);
    ~TVprEditMimopracovniPriznaky() override;
    Ui::TVprEditMimopracovniPriznaky& Form() const { return *m_ui; }

protected:
    void DoMainQueryAfterInsert(kis::data::DataSet& dataSet) override;

private:
    std::unique_ptr<Ui::TVprEditMimopracovniPriznaky> m_ui;
};

// A worker's hourly rate from a day.
class TVprEditSazbyPracovniku : public TVprEditRegister
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit TVprEditSazbyPracovniku(QObject* owner = nullptr,
                                                 const TVarList* parameters = nullptr,
                                                 const TVarList* internalParameters = nullptr);
    ~TVprEditSazbyPracovniku() override;
    Ui::TVprEditSazbyPracovniku& Form() const { return *m_ui; }

protected:
    void DoMainQueryAfterInsert(kis::data::DataSet& dataSet) override;

private:
    std::unique_ptr<Ui::TVprEditSazbyPracovniku> m_ui;
};

// A worker's unit (and item) from a day.
class TVprEditPrislusnostPracovniku : public TVprEditRegister
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit TVprEditPrislusnostPracovniku(QObject* owner = nullptr,
                                                       const TVarList* parameters = nullptr,
                                                       const TVarList* internalParameters = nullptr);
    ~TVprEditPrislusnostPracovniku() override;
    Ui::TVprEditPrislusnostPracovniku& Form() const { return *m_ui; }

protected:
    void DoMainQueryAfterInsert(kis::data::DataSet& dataSet) override;

private:
    std::unique_ptr<Ui::TVprEditPrislusnostPracovniku> m_ui;
};

// A worker's working-time pattern from a day; the caption names the worker.
class TVprEditPracovniDobaPracovniku : public TVprEditRegister
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit TVprEditPracovniDobaPracovniku(QObject* owner = nullptr,
                                                        const TVarList* parameters = nullptr,
                                                        const TVarList* internalParameters = nullptr);
    ~TVprEditPracovniDobaPracovniku() override;
    Ui::TVprEditPracovniDobaPracovniku& Form() const { return *m_ui; }

    void SetFormCaption(const QString& caption) override;

protected:
    void OpenLookups() override;

private:
    std::unique_ptr<Ui::TVprEditPracovniDobaPracovniku> m_ui;
    TGloLookupList* m_patterns;
};

// A favourite activity of the logged-in worker; the every-day ones join his activities each day.
class TVprEditCinnostiOblibene : public TVprEditRegister
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit TVprEditCinnostiOblibene(QObject* owner = nullptr,
                                                  const TVarList* parameters = nullptr,
                                                  const TVarList* internalParameters = nullptr);
    ~TVprEditCinnostiOblibene() override;
    Ui::TVprEditCinnostiOblibene& Form() const { return *m_ui; }

protected:
    void DoMainQueryAfterInsert(kis::data::DataSet& dataSet) override;

private:
    std::unique_ptr<Ui::TVprEditCinnostiOblibene> m_ui;
};

// A working-time pattern: its name, the hours of a day (booked to the nearest half hour), and the
// days of the week, each chosen from the list of days, with the spans of arrival and departure.
class TVprEditPracovniDoba : public TrpsMDEditForm
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit TVprEditPracovniDoba(QObject* owner = nullptr, const TVarList* parameters = nullptr,
                                              const TVarList* internalParameters = nullptr);
    ~TVprEditPracovniDoba() override;
    Ui::TVprEditPracovniDoba& Form() const { return *m_ui; }
    kis::ui::Grid* DaysGrid() const { return m_days; }

private:
    void RoundLength();

    std::unique_ptr<Ui::TVprEditPracovniDoba> m_ui;
    kis::ui::Grid* m_days = nullptr;
};

// The texts of the days of the week as the patterns number them (1 Sunday, 2 Monday .. 7 Saturday).
const std::vector<std::pair<int, QString>>& VprWeekDayTexts();
