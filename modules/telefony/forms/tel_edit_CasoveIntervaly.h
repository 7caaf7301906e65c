/*
 * Declares the form for a time interval and the form for one of its items. The first is a
 * master-detail form and keeps the parts of its item grid; the second is a simple edit form that
 * the first opens by class name. Both constructors are invokable with the same three optional
 * arguments, so the forms can be created from their meta-object.
 */
#pragma once

#include "tel_u_actsforothers.h"

#include "globalni/forms/glo_u_detail.h"

#include "repository/editors/rps_MDEditForm.h"

#include <memory>

class QComboBox;
class QLineEdit;
class QTimeEdit;

// A time interval of the billing rules and, below, its days with their times.
class TTelEditCasoveIntervaly : public TTelActingForOthersForm<TrpsMDEditForm>
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit TTelEditCasoveIntervaly(QObject* owner = nullptr,
                                                 const TVarList* parameters = nullptr,
                                                 const TVarList* internalParameters = nullptr);
    ~TTelEditCasoveIntervaly() override;

    QLineEdit* edNazev() const { return m_nazev; }

private:
    QLineEdit* m_nazev;
    // What GloAddDetail() returned for the grid of days.
    TGloDetailParts m_items;
};

// One day of a time interval from one time to another.
class TTelEditCasovyInterval : public TTelActingForOthersForm<TrpsEditForm>
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit TTelEditCasovyInterval(QObject* owner = nullptr,
                                                const TVarList* parameters = nullptr,
                                                const TVarList* internalParameters = nullptr);

    QComboBox* cbDen() const { return m_den; }
    QTimeEdit* teOd() const { return m_od; }
    QTimeEdit* teDo() const { return m_do; }

protected:
    // Presets both times of a new item to midnight.
    void DoMainQueryAfterInsert(kis::data::DataSet& dataSet) override;

private:
    QComboBox* m_den;
    QTimeEdit* m_od;
    QTimeEdit* m_do;
};
