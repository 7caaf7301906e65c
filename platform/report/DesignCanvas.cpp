/*
 * Shows a report layout as an editable drawing whose scene unit is one millimetre. The canvas
 * holds plain pointers to the layout and to the selected element, and the scene items are only a
 * picture of them. Edits change the layout itself, emit LayoutChanged and then have Rebuild create
 * all items anew. Selection travels both ways: Select takes it from outside, ItemSelected reports
 * it from the scene.
 */
#include "DesignCanvas.h"

#include "DesignItems.h"

#include <QGraphicsScene>
#include <QKeyEvent>
#include <QMouseEvent>

#include <cmath>

namespace kis::report {

namespace {

constexpr double Grid = 0.5;    // millimetres
constexpr double BandGap = 1.5; // between bands
constexpr double PixelsPerMm = 96 / 25.4;

// The name prefix and the starting size, in millimetres, of a newly placed component.
struct Placement
{
    ElementType Type;
    const char* Prefix;
    double Width;
    double Height;
};

constexpr Placement Placements[] = {
    {ElementType::Text, "lbl", 30, 5},      {ElementType::DataText, "db", 30, 5},
    {ElementType::Variable, "var", 25, 5},  {ElementType::SystemVariable, "sys", 30, 5},
    {ElementType::Line, "ln", 50, 0},       {ElementType::Shape, "shp", 20, 10},
    {ElementType::Image, "img", 20, 20},    {ElementType::DataImage, "dbImg", 20, 20},
    {ElementType::Chart, "chart", 100, 60}, {ElementType::SubReport, "sub", 150, 5},
};

const Placement& PlacementOf(ElementType type)
{
    for (const Placement& p : Placements)
        if (p.Type == type)
            return p;
    // A type without a row of its own gets the name prefix and size of a text.
    return Placements[0];
}

// With every part present the result reads "owner: caption (name)"; the owner is a group or the
// sub-report component holding the band.
QString BandTitle(const Band& band, const QString& owner)
{
    QString caption = BandCaption(band.Kind);
    if (!owner.isEmpty())
        caption = owner + QStringLiteral(": ") + caption;
    return band.Name.isEmpty() ? caption : caption + QStringLiteral(" (") + band.Name + QLatin1Char(')');
}

} // namespace

// What a component shows while designing, when there is no data yet: a data text with pipeline
// Orders and field Total reads [Orders.Total], or [Total] without a pipeline.
QString DesignText(const Component& c)
{
    switch (c.Type()) {
    case ElementType::Text:
        return static_cast<const StaticText&>(c).Text;
    case ElementType::DataText: {
        const auto& data = static_cast<const DataText&>(c);
        return QLatin1Char('[') +
               (data.DataPipeline.isEmpty() ? QString() : data.DataPipeline + QLatin1Char('.')) +
               data.DataField + QLatin1Char(']');
    }
    case ElementType::Variable: {
        const auto& variable = static_cast<const CalcVariable&>(c);
        return QLatin1Char('{') + variable.Property(QStringLiteral("CalcType")).toString() +
               QLatin1Char(' ') + variable.DataField + QLatin1Char('}');
    }
    case ElementType::SystemVariable: {
        const auto& system = static_cast<const SystemVariable&>(c);
        const PropertyEntry* entry = system.FindProperty(QStringLiteral("VarType"));
        // Values and Captions run in parallel, so the position of the stored value finds its
        // caption. A value not in the list gives index -1 and an empty caption.
        const int index = entry->Info.Values.indexOf(entry->Get(system).toString());
        return QLatin1Char('<') + entry->Info.Captions.value(index) + QLatin1Char('>');
    }
    case ElementType::DataImage:
        return QStringLiteral("Obrázek z pole %1").arg(static_cast<const DataImage&>(c).DataField);
    case ElementType::Image:
        return QStringLiteral("Obrázek");
    case ElementType::Chart:
        return QStringLiteral("Graf %1").arg(static_cast<const Chart&>(c).Title);
    case ElementType::SubReport:
        return QStringLiteral("Podsestava %1").arg(static_cast<const SubReport&>(c).DataPipeline);
    default:
        return TypeCaption(c.Type());
    }
}

DesignCanvas::DesignCanvas(QWidget* parent) : QGraphicsView(parent)
{
    setScene(new QGraphicsScene(this));
    setBackgroundBrush(QColor(0x90, 0x90, 0x90));
    setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    setRenderHint(QPainter::Antialiasing);
    setRenderHint(QPainter::TextAntialiasing);
    SetZoom(m_zoom);
}

DesignCanvas::~DesignCanvas() = default;

// Rounds to the nearest grid line: 12.3 / 0.5 = 24.6 becomes 25, which is 12.5 mm.
double DesignCanvas::Snap(double value)
{
    return std::round(value / Grid) * Grid;
}

void DesignCanvas::SetZoom(double factor)
{
    m_zoom = factor;
    // At factor 1 a millimetre takes 96 / 25.4, about 3.78 pixels. Replacing the whole transform
    // keeps successive zooms from multiplying.
    setTransform(QTransform::fromScale(factor * PixelsPerMm, factor * PixelsPerMm));
}

// The layout stays the caller's and must outlive its use here. The selection moves to the layout
// itself without a signal; a null layout leaves an empty scene.
void DesignCanvas::SetTemplate(Layout* layout)
{
    m_layout = layout;
    m_selected = layout;
    Rebuild();
}

// Draws one band at y and moves y past it, so the caller can place the next one below.
void DesignCanvas::AddBand(Band& band, const QString& caption, double& y)
{
    auto* item = new BandItem(*this, band, caption, m_layout->PrintableWidth());
    item->setPos(0, y);
    scene()->addItem(item);
    for (auto& component : band.Components) {
        // Components are scene items of their own, not children of the band item, so the band's
        // area origin is added to their Left and Top.
        auto* child = new ComponentItem(*this, *component, item->AreaOrigin());
        scene()->addItem(child);
        child->setPos(item->AreaOrigin() + QPointF(component->Left, component->Top));
        if (component.get() == m_selected)
            child->setSelected(true);
    }
    y += Strip + band.Height + BandGap;
    // Bands of sub-reports follow directly under the band that contains them, at any depth. This
    // runs after y has moved on, or they would cover their parent.
    for (auto& component : band.Components)
        if (component->Type() == ElementType::SubReport)
            for (Band* child : static_cast<SubReport&>(*component).Child.Bands())
                AddBand(*child, BandTitle(*child, component->Name), y);
}

void DesignCanvas::Rebuild()
{
    // Clearing the scene and selecting items again must not look like a choice by the user;
    // ItemSelected ignores everything while this is set.
    m_rebuilding = true;
    scene()->clear();
    if (m_layout) {
        double y = 0;
        for (Band* band : m_layout->Main.Bands()) {
            QString owner;
            // Group headers and footers are captioned with the name of their group; other bands of
            // the main report have no owner.
            for (const auto& group : m_layout->Main.Groups)
                if (group->Header.get() == band || group->Footer.get() == band)
                    owner = group->Name;
            AddBand(*band, BandTitle(*band, owner), y);
        }
        // Leaves a margin of 5 mm on each side.
        scene()->setSceneRect(QRectF(-5, -5, m_layout->PrintableWidth() + 10, y + 10));
    }
    m_rebuilding = false;
}

// Takes a selection made elsewhere and emits no SelectionChanged itself. A band or the layout
// matches no component item, so every component ends up unselected.
void DesignCanvas::Select(Element* element)
{
    m_selected = element;
    const QSignalBlocker block(scene());
    for (QGraphicsItem* item : scene()->items()) {
        auto* component = dynamic_cast<ComponentItem*>(item);
        if (component)
            component->setSelected(&component->Source() == element);
    }
}

void DesignCanvas::ItemSelected(Element* element)
{
    // Reports only real changes; an element that is already selected would otherwise be announced
    // again.
    if (m_rebuilding || element == m_selected)
        return;
    m_selected = element;
    emit SelectionChanged(element);
}

void DesignCanvas::SetInsertType(std::optional<ElementType> type)
{
    m_insertType = type;
    viewport()->setCursor(type ? Qt::CrossCursor : Qt::ArrowCursor);
}

BandItem* DesignCanvas::BandAt(QPointF scenePos) const
{
    // Looks through all items under the point, so a band is found even where a component covers
    // it.
    for (QGraphicsItem* item : scene()->items(scenePos))
        if (auto* band = dynamic_cast<BandItem*>(item))
            return band;
    return nullptr;
}

void DesignCanvas::mousePressEvent(QMouseEvent* event)
{
    if (m_insertType && event->button() == Qt::LeftButton) {
        const QPointF at = mapToScene(event->position().toPoint());
        if (BandItem* band = BandAt(at))
            Place(*m_insertType, *band, at);
        // One click places one component. The mode ends even if the click missed every band, and
        // the view never sees the click, so it starts no selection or drag.
        SetInsertType(std::nullopt);
        return;
    }
    QGraphicsView::mousePressEvent(event);
}

void DesignCanvas::Place(ElementType type, BandItem& band, QPointF scenePos)
{
    const Placement& placement = PlacementOf(type);
    std::unique_ptr<Component> component = NewComponent(type);
    component->Name = m_layout->UniqueName(QString::fromLatin1(placement.Prefix));
    // From scene coordinates to the band's own area; clicks above or left of it are moved to its
    // edge.
    const QPointF local = scenePos - band.AreaOrigin();
    component->Left = Snap(std::max(0.0, local.x()));
    component->Top = Snap(std::max(0.0, local.y()));
    component->Width = placement.Width;
    component->Height = placement.Height;
    if (type == ElementType::Text)
        static_cast<StaticText&>(*component).Text = QStringLiteral("Text");
    // The pointer is taken before ownership passes to the band. It stays valid because the band
    // stores pointers, not the components themselves.
    m_selected = component.get();
    band.Source().Components.push_back(std::move(component));
    emit LayoutChanged();
    emit SelectionChanged(m_selected);
    // Queued, so that the items are replaced only after the current mouse event has been handled.
    QMetaObject::invokeMethod(this, &DesignCanvas::Rebuild, Qt::QueuedConnection);
}

void DesignCanvas::ComponentMoved(ComponentItem& item, QPointF scenePos)
{
    Component& component = item.Source();
    // Probes 0.1 mm inside the new position, so that one exactly on a band's edge still finds that
    // band.
    BandItem* target = BandAt(scenePos + QPointF(0.1, 0.1));
    ComponentPlace place = FindComponentPlace(*m_layout, &component);
    // Dropped outside every band: the layout stays as it was, and the rebuild puts the item back
    // in its old place. It is queued because clearing the scene deletes the item making this call.
    if (!target || !place.Owner) {
        QMetaObject::invokeMethod(this, &DesignCanvas::Rebuild, Qt::QueuedConnection);
        return;
    }
    const QPointF local = scenePos - target->AreaOrigin();
    component.Left = Snap(local.x());
    component.Top = Snap(std::max(0.0, local.y()));
    // A move to another band hands over ownership: the component is taken out before its empty
    // slot is erased, and it becomes the last one in the new band.
    if (&target->Source() != place.Owner) {
        auto& from = place.Owner->Components;
        std::unique_ptr<Component> moved = std::move(from[place.Index]);
        from.erase(from.begin() + place.Index);
        target->Source().Components.push_back(std::move(moved));
    }
    emit LayoutChanged();
    QMetaObject::invokeMethod(this, &DesignCanvas::Rebuild, Qt::QueuedConnection);
}

void DesignCanvas::ComponentResized(ComponentItem& item, QSizeF size)
{
    Component& component = item.Source();
    // A line has only a length, so just the extent along its direction is stored and the other is
    // ignored.
    if (component.Type() == ElementType::Line) {
        if (static_cast<Line&>(component).Vertical)
            component.Height = size.height();
        else
            component.Width = size.width();
    } else {
        component.Width = size.width();
        component.Height = size.height();
    }
    emit LayoutChanged();
    QMetaObject::invokeMethod(this, &DesignCanvas::Rebuild, Qt::QueuedConnection);
}

void DesignCanvas::BandResized(BandItem& item, double height)
{
    item.Source().Height = height;
    emit LayoutChanged();
    QMetaObject::invokeMethod(this, &DesignCanvas::Rebuild, Qt::QueuedConnection);
}

void DesignCanvas::DeleteSelected()
{
    // The cast gives null for a band, the layout or no selection, so only components can be
    // deleted this way.
    auto* component = dynamic_cast<Component*>(m_selected);
    if (!component || !m_layout)
        return;
    ComponentPlace place = FindComponentPlace(*m_layout, component);
    if (!place.Owner)
        return;
    place.Owner->Components.erase(place.Owner->Components.begin() + place.Index);
    // The erased component no longer exists, so the selection passes to its band before any signal
    // goes out.
    m_selected = place.Owner;
    emit LayoutChanged();
    emit SelectionChanged(m_selected);
    Rebuild();
}

// Delete and Escape act at once, arrows move the selected component by one grid step, and other
// keys go to the view.
void DesignCanvas::keyPressEvent(QKeyEvent* event)
{
    auto* component = dynamic_cast<Component*>(m_selected);
    const double step = Grid;
    QPointF move;
    switch (event->key()) {
    case Qt::Key_Delete:
        DeleteSelected();
        return;
    case Qt::Key_Escape:
        SetInsertType(std::nullopt);
        return;
    case Qt::Key_Left:
        move = QPointF(-step, 0);
        break;
    case Qt::Key_Right:
        move = QPointF(step, 0);
        break;
    case Qt::Key_Up:
        move = QPointF(0, -step);
        break;
    case Qt::Key_Down:
        move = QPointF(0, step);
        break;
    default:
        QGraphicsView::keyPressEvent(event);
        return;
    }
    if (!component)
        return;
    // With Shift the arrows change the size instead: Right widens by 0.5 mm and Up lowers the
    // height. Width stops at 0.5, while height may reach 0, as a horizontal line needs.
    if (event->modifiers() & Qt::ShiftModifier) {
        component->Width = std::max(0.5, component->Width + move.x());
        component->Height = std::max(0.0, component->Height + move.y());
    } else {
        // Steps are relative and not snapped, so a component at 12.3 goes to 12.8 and keeps its
        // offset from the grid.
        component->Left += move.x();
        component->Top = std::max(0.0, component->Top + move.y());
    }
    emit LayoutChanged();
    Rebuild();
}

} // namespace kis::report
