#pragma once

#include "agenda/agd_EditForm.h"

class QSpinBox;
namespace kis::ui {
class IntegerSpinBox;
}

// A trip of a vehicle. An ordinary user books his own trips; the times are required where the
// vehicle records them. The distance is not stored: it is kept in step with the odometer at the
// start and at the end (a changed distance moves the end, a changed start moves the end by the
// distance); choosing a vehicle starts the trip at the vehicle's latest known odometer reading.
class TVvoEditJizdy : public TAgdEditForm
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit TVvoEditJizdy(QObject* owner = nullptr, const TVarList* parameters = nullptr,
                                       const TVarList* internalParameters = nullptr);

    QSpinBox* DistanceEdit() const;

    // A private trip is booked to no unit.
    bool MainDataPost() override;

protected:
    void AfterInit() override;

private:
    enum class Changed
    {
        Distance,
        Start,
        End
    };
    void OdometerChanged(Changed which);
    void VehicleChanged();
    // Who may be the driver: anyone for a user acting for others or responsible for the vehicle,
    // else the user himself.
    void DriverRule();
    void TimesRule();
    // A business trip is booked to a unit and item and names its places; a private one does not.
    // placesFollow: the from and to places follow the mark too; else they are left optional.
    void PrivateRule(bool placesFollow);
    bool Private() const;
    bool Editing() const;

    kis::ui::IntegerSpinBox* m_distance;
    bool m_inChange = false;
};
