#pragma once

#include "Layout.h"

#include <QGraphicsItem>
#include <QGraphicsRectItem>

namespace kis::report {

class DesignCanvas;

// A band in the designer: its caption strip and its area, whose lower edge the mouse drags.
class BandItem : public QGraphicsRectItem
{
public:
    BandItem(DesignCanvas& canvas, Band& band, const QString& caption, double width);

    Band& Source() const { return m_band; }
    // The band's top left corner in the scene (below the caption).
    QPointF AreaOrigin() const { return pos() + QPointF(0, m_strip); }

    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

protected:
    void hoverMoveEvent(QGraphicsSceneHoverEvent* event) override;
    void mousePressEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseMoveEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent* event) override;

private:
    bool OnLowerEdge(QPointF local) const;
    void SetAreaHeight(double height);

    DesignCanvas& m_canvas;
    Band& m_band;
    QString m_caption;
    double m_strip;
    bool m_resizing = false;
};

// A component in the designer, drawn as it will print as far as the designer knows it. It stands
// above all bands, so that a component taller than its band can still be taken.
class ComponentItem : public QGraphicsItem
{
public:
    // `origin`: the top left corner of its band's area in the scene.
    ComponentItem(DesignCanvas& canvas, Component& component, QPointF origin);

    Component& Source() const { return m_component; }
    QRectF boundingRect() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

protected:
    QVariant itemChange(GraphicsItemChange change, const QVariant& value) override;
    void hoverMoveEvent(QGraphicsSceneHoverEvent* event) override;
    void mousePressEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseMoveEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent* event) override;

private:
    QSizeF Size() const;
    bool InHandle(QPointF local) const;
    void PaintContent(QPainter& painter, const QRectF& box) const;

    DesignCanvas& m_canvas;
    Component& m_component;
    QPointF m_origin;
    bool m_resizing = false;
    QSizeF m_newSize;
    QPointF m_grab; // from the pointer to the corner it drags
};

} // namespace kis::report
