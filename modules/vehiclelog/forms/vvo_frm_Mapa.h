#pragma once

#include "repository/forms/rps_MenuForm.h"

#include "vehiclelog/vvo_u_map.h"

class QComboBox;
class QLabel;
class QListWidget;
class QPushButton;
class QTreeWidget;
class TVvoMapView;

// The offline map: zoom by scales, find a place by name, plan a route through chosen places by the
// shortest or the fastest roads and list it as an itinerary. The map lies beside the program
// ("maps.bpl", "objects.bpl"); a missing or damaged map closes the window with a message.
class TVvoFrmMapa : public TrpsMenuForm
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit TVvoFrmMapa(QObject* owner = nullptr, const TVarList* parameters = nullptr,
                                     const TVarList* internalParameters = nullptr);
    ~TVvoFrmMapa() override;

    const TVvoMap& Map() const { return m_map; }
    TVvoMapView* MapView() const { return m_view; }
    QAction* actZoomIn() const { return m_actZoomIn; }
    QAction* actZoomOut() const { return m_actZoomOut; }
    QAction* actFind() const { return m_actFind; }
    const std::vector<int>& Destinations() const { return m_destinations; }
    const TVvoRoute& Route() const { return m_route; }

    // The place search dialog; the chosen place's index, or none.
    std::optional<int> FindPlace();
    void AddDestination(int place);
    void ClearDestinations();
    // Plans the route through the destinations by the chosen criterion, draws and lists it.
    void ShowRoute();

protected:
    void BuildMenu() override;
    void BuildToolbars() override;

private:
    void BuildPanel(QWidget* panel);
    void UpdateZoomActions();

    TVvoMap m_map;
    TVvoMapView* m_view;
    QAction* m_actZoomIn;
    QAction* m_actZoomOut;
    QAction* m_actFind;
    QComboBox* m_criteria = nullptr;
    QListWidget* m_destinationList = nullptr;
    QTreeWidget* m_itinerary = nullptr;
    QLabel* m_summary = nullptr;
    QLabel* m_scale = nullptr;
    std::vector<int> m_destinations;
    TVvoRoute m_route;
};
