#pragma once

#include "repository/lists/rps_GridForm.h"

#include <QPointer>
#include <QSpinBox>

// The public holidays of a year, computed by the database (Easter and the days bound to it
// move); read only.
class TGloGridStatniSvatky : public TrpsGridForm
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit TGloGridStatniSvatky(QObject* owner = nullptr, const TVarList* parameters = nullptr,
                                              const TVarList* internalParameters = nullptr);

    bool OnNewRecordUpdate() override { return false; }
    bool OnOpenRecordUpdate() override { return false; }
    bool OnEditRecordUpdate() override { return false; }
    bool OnDeleteRecordUpdate() override { return false; }
    void FilterDataset() override;

    // The computed column "DEN" of the row of a grid cell: the long Czech name of the weekday.
    QString GetDen(const QModelIndex& index) const;
    // The year chooser of the tool bar.
    QSpinBox* dxBarRok() const { return m_year; }

protected:
    void BuildToolbars() override;

private:
    QPointer<QSpinBox> m_year;
};
