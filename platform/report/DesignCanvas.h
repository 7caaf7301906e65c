#pragma once

#include "Layout.h"

#include <QGraphicsView>

#include <optional>

namespace kis::report {

class BandItem;
class ComponentItem;

// The page of the designer: the bands one below another with their components, which the mouse
// selects, moves (also into another band) and sizes; a chosen component type is placed by a
// click into a band. Positions snap to half millimetres.
class DesignCanvas : public QGraphicsView
{
    Q_OBJECT
public:
    explicit DesignCanvas(QWidget* parent = nullptr);
    ~DesignCanvas() override;

    void SetTemplate(Layout* layout);
    // Builds the page again from the layout, keeping the selection.
    void Rebuild();
    void Select(Element* element);
    Element* Selected() const { return m_selected; }
    // The type the next click into a band places; none for selecting.
    void SetInsertType(std::optional<ElementType> type);
    std::optional<ElementType> InsertType() const { return m_insertType; }
    void DeleteSelected();
    void SetZoom(double factor);
    double Zoom() const { return m_zoom; }

    // Used by the items.
    void ComponentMoved(ComponentItem& item, QPointF scenePos);
    void ComponentResized(ComponentItem& item, QSizeF size);
    void BandResized(BandItem& item, double height);
    void ItemSelected(Element* element);

    static constexpr double Strip = 4.5; // millimetres of a band's caption above it
    static double Snap(double value);

signals:
    void SelectionChanged(kis::report::Element* element);
    void LayoutChanged();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    BandItem* BandAt(QPointF scenePos) const;
    void AddBand(Band& band, const QString& caption, double& y);
    void Place(ElementType type, BandItem& band, QPointF scenePos);

    Layout* m_layout = nullptr;
    Element* m_selected = nullptr;
    std::optional<ElementType> m_insertType;
    double m_zoom = 1.0;
    bool m_rebuilding = false;
};

// What a component shows in the designer.
QString DesignText(const Component& component);

} // namespace kis::report
