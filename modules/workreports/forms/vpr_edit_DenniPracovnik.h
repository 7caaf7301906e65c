#pragma once

#include "vpr_edit_Formular.h"

#include <QDate>
#include <QTime>

#include <memory>

namespace Ui {
class TVprEditDenniPracovnik;
}

namespace kis::ui {
class Grid;
}

class TVprCacheLookups;
class TVprWorkRows;

// "Formulář výkazu práce": a worker's work records over a span of days, typed into the grid of the
// form row by row. A new row goes on where the one before it ended; typed hours are booked by the
// row's non-working flag; a row opens in the work-record editor too.
class TVprEditDenniPracovnik : public TVprEditFormular
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit TVprEditDenniPracovnik(QObject* owner = nullptr,
                                                const TVarList* parameters = nullptr,
                                                const TVarList* internalParameters = nullptr);
    ~TVprEditDenniPracovnik() override;

    Ui::TVprEditDenniPracovnik& Form() const { return *m_ui; }
    kis::ui::Grid* RecordsGrid() const { return m_grid; }
    QAction* actPoradiZaznamu() const { return m_actPoradiZaznamu; }

    bool DetailDataPost() override;

protected:
    void OpenMaster() override;
    void BuildMenu() override;
    bool KeyDown(QKeyEvent* key) override;

private:
    void RowBeforeInsert();
    void NewRow(kis::data::DataSet& row);
    void SortByEntryOrder();
    void FillDetailParameters(TVarList& parameters) const;
    QString StateText(const kis::Variant& state) const;

    std::unique_ptr<Ui::TVprEditDenniPracovnik> m_ui;
    TVprCacheLookups* m_cache;
    TVprWorkRows* m_rows;
    kis::ui::Grid* m_grid = nullptr;
    QAction* m_actPoradiZaznamu = nullptr;
    QDate m_newDate;
    QTime m_newStart;
};
