#pragma once

#include "vvo_u_map.h"

#include <QGraphicsView>
#include <QStringList>

class QGraphicsLineItem;

// The map drawn on a graphics view: roads as lines, places as dots with their names, a planned
// route over them. Zoomed in steps named by their scales ("1:1 000 000").
class TVvoMapView : public QGraphicsView
{
    Q_OBJECT
public:
    explicit TVvoMapView(QWidget* parent = nullptr);

    // Draws the map and fits it into the view at the nearest scale.
    void SetMap(const TVvoMap* map);
    const QStringList& ZoomScales() const { return m_scaleTexts; }
    QString ZoomScale() const { return m_scaleTexts.value(m_zoom); }
    int ZoomIndex() const { return m_zoom; }
    void SetZoomIndex(int index);
    void ZoomIn() { SetZoomIndex(m_zoom + 1); }
    void ZoomOut() { SetZoomIndex(m_zoom - 1); }
    void CenterOnPlace(int place);
    void ShowRoute(const TVvoRoute& route);
    int RouteLineCount() const { return int(m_route.size()); }
    // Where a place lies in the scene.
    QPointF PlacePoint(int place) const;

signals:
    void ZoomChanged();

protected:
    void showEvent(QShowEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    void FitMap();

    const TVvoMap* m_map = nullptr;
    QStringList m_scaleTexts;
    std::vector<double> m_scales;
    int m_zoom = 0;
    double m_originLatitude = 0;
    bool m_shown = false;
    // The lines of the route shown, owned by the scene.
    std::vector<QGraphicsLineItem*> m_route;
};
