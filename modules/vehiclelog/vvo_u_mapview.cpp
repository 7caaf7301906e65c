/*
 * Draws the places and roads of a TVvoMap into a scene measured in kilometres and shows it at one
 * of a fixed list of scales. SetMap rebuilds the scene around the mean latitude, which PlacePoint
 * needs for each position, and then fits the view. Zoom steps go through SetZoomIndex, which keeps
 * the transform, the index and ZoomChanged in step. The map is kept as a bare pointer and must
 * outlive its use here.
 */
#include "vvo_u_mapview.h"

#include <QGraphicsEllipseItem>
#include <QGraphicsLineItem>
#include <QGraphicsSimpleTextItem>
#include <QLocale>
#include <QWheelEvent>

#include <cmath>

namespace {

// Scene units are kilometres; a screen of about 96 dots per inch shows 1 km as this many pixels at
// the scale 1:1.
constexpr double PixelsPerKmAtOne = 96.0 / 0.0254 * 1000.0;
constexpr double KmPerDegree = 111.32;
// Ordered from the smallest scale to the largest: FitMap keeps the last one that fits, and ZoomIn
// moves up by one index.
const double Scales[] = {5000000, 2500000, 1500000, 1000000, 750000, 500000, 250000, 100000};

} // namespace

TVvoMapView::TVvoMapView(QWidget* parent) : QGraphicsView(parent)
{
    setObjectName(QStringLiteral("MapView"));
    setScene(new QGraphicsScene(this));
    setRenderHint(QPainter::Antialiasing);
    setDragMode(QGraphicsView::ScrollHandDrag);
    setBackgroundBrush(QColor(0xF4, 0xF1, 0xE8));
    setTransformationAnchor(QGraphicsView::AnchorViewCenter);
    const QLocale czech(QLocale::Czech, QLocale::CzechRepublic);
    for (const double scale : Scales) {
        m_scales.push_back(scale);
        m_scaleTexts << QStringLiteral("1:%1").arg(czech.toString(qint64(scale)).replace(QChar(0xA0), u' '));
    }
}

// Needs a map and a valid index; neither is checked. Longitude is shrunk by the cosine of the mean
// latitude: at 60 degrees one degree gives 111.32 * 0.5 = 55.66 km. Latitude is negated because
// scene y grows downwards.
QPointF TVvoMapView::PlacePoint(int place) const
{
    const TVvoMapPlace& p = m_map->Places()[place];
    return {p.Longitude * KmPerDegree * std::cos(m_originLatitude * M_PI / 180.0), -p.Latitude * KmPerDegree};
}

void TVvoMapView::SetMap(const TVvoMap* map)
{
    m_map = map;
    scene()->clear();
    // The scene has just deleted the route lines with its other items, so the pointers are dropped
    // without a delete.
    m_route.clear();
    if (!map || map->IsEmpty())
        return;
    double latitudes = 0;
    for (const TVvoMapPlace& place : map->Places())
        latitudes += place.Latitude;
    m_originLatitude = latitudes / double(map->Places().size());
    QPen roadPen(QColor(0xC0, 0x8A, 0x3E), 2);
    // Cosmetic keeps the width at 2 pixels; otherwise it would be 2 scene units, that is 2 km.
    roadPen.setCosmetic(true);
    for (const TVvoMapRoad& road : map->Roads()) {
        auto* line = scene()->addLine(QLineF(PlacePoint(road.From), PlacePoint(road.To)), roadPen);
        line->setToolTip(QStringLiteral("%1 (%2 km)").arg(road.Name).arg(road.LengthKm));
        line->setZValue(1);
    }
    for (int i = 0; i < int(map->Places().size()); ++i) {
        const QPointF point = PlacePoint(i);
        // The circle is centred on its own origin, so setPos puts its middle on the place; it
        // ignores the view's scale and stays 5 pixels wide.
        auto* dot =
            scene()->addEllipse(-2.5, -2.5, 5, 5, QPen(Qt::black, 0.5), QBrush(QColor(0xB0, 0x20, 0x20)));
        dot->setPos(point);
        dot->setFlag(QGraphicsItem::ItemIgnoresTransformations);
        dot->setZValue(3);
        auto* name = scene()->addSimpleText(map->Places()[i].Name);
        name->setPos(point);
        name->setFlag(QGraphicsItem::ItemIgnoresTransformations);
        name->setZValue(4);
        name->setTransform(QTransform::fromTranslate(4, -16));
    }
    scene()->setSceneRect(scene()->itemsBoundingRect().adjusted(-30, -30, 30, 30));
    FitMap();
}

void TVvoMapView::FitMap()
{
    if (!m_map || m_map->IsEmpty())
        return;
    // The largest scale at which the whole map fits, or the smallest one.
    int fitting = 0;
    const QRectF bounds = scene()->itemsBoundingRect();
    for (int i = 0; i < int(m_scales.size()); ++i) {
        const double pixelsPerKm = PixelsPerKmAtOne / m_scales[i];
        if (bounds.width() * pixelsPerKm <= viewport()->width() &&
            bounds.height() * pixelsPerKm <= viewport()->height())
            fitting = i;
    }
    SetZoomIndex(fitting);
    centerOn(bounds.center());
}

void TVvoMapView::SetZoomIndex(int index)
{
    if (m_scales.empty())
        return;
    m_zoom = std::clamp(index, 0, int(m_scales.size()) - 1);
    // At 1:1 000 000 this gives about 3.78 pixels per km, at 1:5 000 000 about 0.76.
    const double pixelsPerKm = PixelsPerKmAtOne / m_scales[m_zoom];
    setTransform(QTransform::fromScale(pixelsPerKm, pixelsPerKm));
    emit ZoomChanged();
}

void TVvoMapView::CenterOnPlace(int place)
{
    if (m_map && place >= 0 && place < int(m_map->Places().size()))
        centerOn(PlacePoint(place));
}

void TVvoMapView::ShowRoute(const TVvoRoute& route)
{
    // Deleting an item also takes it out of the scene. A route without legs thus only removes the
    // old one.
    for (QGraphicsLineItem* line : m_route)
        delete line;
    m_route.clear();
    QPen pen(QColor(0x1F, 0x5F, 0xD0), 4);
    pen.setCosmetic(true);
    pen.setCapStyle(Qt::RoundCap);
    for (const TVvoRouteLeg& leg : route.Legs) {
        QGraphicsLineItem* line = scene()->addLine(QLineF(PlacePoint(leg.From), PlacePoint(leg.To)), pen);
        line->setZValue(2);
        m_route.push_back(line);
    }
}

void TVvoMapView::showEvent(QShowEvent* event)
{
    QGraphicsView::showEvent(event);
    // Fitted again at the size the window is first shown with.
    if (!m_shown) {
        m_shown = true;
        FitMap();
    }
}

// The base class is not called, so the wheel does not scroll; one event is one step whatever its
// delta.
void TVvoMapView::wheelEvent(QWheelEvent* event)
{
    if (event->angleDelta().y() > 0)
        ZoomIn();
    else if (event->angleDelta().y() < 0)
        ZoomOut();
    event->accept();
}
