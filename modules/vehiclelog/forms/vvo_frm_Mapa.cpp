/*
 * Shows a map beside a panel for planning a route. The constructor builds the view, the panel and
 * the status bar, then loads the map and hands it to the view. Places travel through the form as
 * indexes into the map's list: FindPlace gets one from the dialog, AddDestination collects them,
 * and ShowRoute passes the collected list to the map, then draws the result and lists its legs.
 * Zooming goes directly to the view, whose ZoomChanged signal brings the actions and the scale
 * label up to date.
 */
#include "vvo_frm_Mapa.h"

#include "vehiclelog/vvo_u_mapview.h"
#include "vvo_dlg_HledatMisto.h"

#include "repository/controls/rps_SecurityTags.h"

#include "appframe/centre/ac_AppCentre.h"
#include "appframe/ui/ac_Dialogs.h"

#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSplitter>
#include <QStatusBar>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// Rounds to whole minutes before splitting, so the minutes can never come out as 60: 1.75 hours
// give 105 minutes and "1:45", and 1.999 hours give 120 minutes and "2:00". The minutes are padded
// to two digits, the hours are not.
QString Duration(double hours)
{
    const int minutes = int(std::lround(hours * 60));
    return QStringLiteral("%1:%2").arg(minutes / 60).arg(minutes % 60, 2, 10, QLatin1Char('0'));
}

QString Kilometres(double km)
{
    return QStringLiteral("%1 km").arg(QLocale().toString(km, 'f', 0));
}

} // namespace

TVvoFrmMapa::TVvoFrmMapa(QObject* owner, const TVarList* parameters, const TVarList* internalParameters)
    : TrpsMenuForm(owner, parameters, internalParameters), m_view(new TVvoMapView),
      m_actZoomIn(new QAction(QStringLiteral("Přiblížit"), this)),
      m_actZoomOut(new QAction(QStringLiteral("Oddálit"), this)),
      m_actFind(new QAction(QStringLiteral("Hledat ..."), this))
{
    SetHelpContext(12050);
    setWindowTitle(QStringLiteral(" Mapa"));
    SecurityTags().SecurityTags().Add().SecurityTag = QStringLiteral("VEHICLELOG.MAPA");
    const std::pair<QAction*, const char*> actions[] = {
        {m_actZoomIn, "actZoomIn"}, {m_actZoomOut, "actZoomOut"}, {m_actFind, "actFind"}};
    for (const auto& [action, name] : actions) {
        action->setObjectName(QLatin1String(name));
        action->setProperty("category", QStringLiteral("Funkce"));
    }
    m_actZoomIn->setShortcut(QKeySequence::ZoomIn);
    m_actZoomOut->setShortcut(QKeySequence::ZoomOut);
    m_actFind->setShortcut(QKeySequence::Find);
    connect(m_actZoomIn, &QAction::triggered, m_view, &TVvoMapView::ZoomIn);
    connect(m_actZoomOut, &QAction::triggered, m_view, &TVvoMapView::ZoomOut);
    // A cancelled search gives no place, and the map stays where it is.
    connect(m_actFind, &QAction::triggered, this, [this] {
        if (const std::optional<int> place = FindPlace())
            m_view->CenterOnPlace(*place);
    });
    connect(m_view, &TVvoMapView::ZoomChanged, this, &TVvoFrmMapa::UpdateZoomActions);

    auto* splitter = new QSplitter(Qt::Horizontal, ClientArea());
    splitter->setObjectName(QStringLiteral("dsRightSite"));
    auto* layout = new QHBoxLayout(ClientArea());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(splitter);
    // The view was created without a parent; adding it to the splitter gives it one, which then
    // owns it. It comes before the panel, so index 0 in the stretch factor below is the map, and
    // the map takes the extra width when the window grows.
    splitter->addWidget(m_view);
    auto* panel = new QWidget(splitter);
    panel->setObjectName(QStringLiteral("DocumentsPage"));
    BuildPanel(panel);
    splitter->addWidget(panel);
    splitter->setStretchFactor(0, 1);
    splitter->setSizes({760, 320});
    // The label has to exist before the first call of UpdateZoomActions at the end of the
    // constructor, which writes the scale into it.
    m_scale = new QLabel(StatusBar());
    m_scale->setObjectName(QStringLiteral("lblMeritko"));
    StatusBar()->addPermanentWidget(m_scale);
    resize(1100, 640);

    // Without the application centre there is no program folder and no map: the window stays empty.
    if (AppCentre) {
        // The folder of the running executable serves when the centre names no program path.
        const QDir folder(AppCentre->ProgramPath().isEmpty() ? QCoreApplication::applicationDirPath()
                                                             : AppCentre->ProgramPath());
        QString error;
        if (!m_map.Load(folder.filePath(QStringLiteral("objects.bpl")),
                        folder.filePath(QStringLiteral("maps.bpl")), &error)) {
            // Closing is only requested here and the constructor runs on to its end, so the steps
            // below must also cope with a map that was not loaded.
            acErrorMessage(QStringLiteral("Mapu nelze zobrazit.\n%1").arg(error));
            SetCloseForm(true);
        }
    }
    m_view->SetMap(&m_map);
    UpdateZoomActions();
}

TVvoFrmMapa::~TVvoFrmMapa() = default;

void TVvoFrmMapa::BuildPanel(QWidget* panel)
{
    auto* layout = new QVBoxLayout(panel);
    layout->setContentsMargins(8, 8, 8, 8);
    auto* title = new QLabel(QStringLiteral("<b>Vyhledávání trasy</b>"), panel);
    layout->addWidget(title);
    auto* criterionLabel = new QLabel(QStringLiteral("&Kritérium:"), panel);
    m_criteria = new QComboBox(panel);
    m_criteria->setObjectName(QStringLiteral("cbKriterium"));
    // The order of these texts matters: ShowRoute takes the second one as the fastest route and
    // goes by the index alone.
    m_criteria->addItems(TVvoMap::CriterionTexts());
    criterionLabel->setBuddy(m_criteria);
    layout->addWidget(criterionLabel);
    layout->addWidget(m_criteria);
    auto* destinationsLabel = new QLabel(QStringLiteral("&Cíle trasy:"), panel);
    m_destinationList = new QListWidget(panel);
    m_destinationList->setObjectName(QStringLiteral("lbCile"));
    m_destinationList->setMaximumHeight(120);
    destinationsLabel->setBuddy(m_destinationList);
    layout->addWidget(destinationsLabel);
    layout->addWidget(m_destinationList);
    auto* buttons = new QHBoxLayout;
    auto* add = new QPushButton(QStringLiteral("&Přidat objekt do trasy"), panel);
    add->setObjectName(QStringLiteral("btnPridat"));
    auto* clear = new QPushButton(QStringLiteral("&Vymazat"), panel);
    clear->setObjectName(QStringLiteral("btnVymazat"));
    buttons->addWidget(add);
    buttons->addWidget(clear);
    layout->addLayout(buttons);
    auto* show = new QPushButton(QStringLiteral("&Zobrazit trasu"), panel);
    show->setObjectName(QStringLiteral("btnZobrazit"));
    layout->addWidget(show);
    auto* itineraryLabel = new QLabel(QStringLiteral("&Itinerář:"), panel);
    m_itinerary = new QTreeWidget(panel);
    m_itinerary->setObjectName(QStringLiteral("tvItinerar"));
    m_itinerary->setHeaderLabels(
        {QStringLiteral("Úsek"), QStringLiteral("Silnice"), QStringLiteral("km"), QStringLiteral("Čas")});
    m_itinerary->setRootIsDecorated(false);
    // The first column takes the spare width and the others fit their contents. Stretching of the
    // last section is turned off, or the time column would grow too.
    m_itinerary->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    m_itinerary->header()->setStretchLastSection(false);
    for (int column = 1; column < 4; ++column)
        m_itinerary->header()->setSectionResizeMode(column, QHeaderView::ResizeToContents);
    itineraryLabel->setBuddy(m_itinerary);
    layout->addWidget(itineraryLabel);
    layout->addWidget(m_itinerary, 1);
    m_summary = new QLabel(panel);
    m_summary->setObjectName(QStringLiteral("lblSouhrn"));
    layout->addWidget(m_summary);
    connect(add, &QPushButton::clicked, this, [this] {
        if (const std::optional<int> place = FindPlace())
            AddDestination(*place);
    });
    connect(clear, &QPushButton::clicked, this, &TVvoFrmMapa::ClearDestinations);
    connect(show, &QPushButton::clicked, this, &TVvoFrmMapa::ShowRoute);
}

void TVvoFrmMapa::BuildMenu()
{
    TrpsMenuForm::BuildMenu();
    // The submenu is created before the items, which refer to it by the name siFunkce.
    CreateMainMenuSubItem(GetCaption(QStringLiteral("functions")), GetCategory(QStringLiteral("functions")),
                          QStringLiteral("siFunkce"), 1, false);
    CreateMenuItem(m_actZoomIn, QStringLiteral("siFunkce"), -1, false);
    CreateMenuItem(m_actZoomOut, QStringLiteral("siFunkce"), -1, false);
    CreateMenuItem(m_actFind, QStringLiteral("siFunkce"), -1, true);
}

void TVvoFrmMapa::BuildToolbars()
{
    TrpsMenuForm::BuildToolbars();
    // The caption is also the name by which the buttons find their bar, so the same text, without
    // the menu's accelerator mark, must be used for both.
    const QString bar = GetCaption(QStringLiteral("functions")).remove(u'&');
    CreateToolBar(bar, dsTop, 1, 0, false, true);
    CreateToolBarButton(m_actZoomIn, bar, -1, false);
    CreateToolBarButton(m_actZoomOut, bar, -1, false);
    CreateToolBarButton(m_actFind, bar, -1, true);
}

// The scales are taken as ordered, with zooming in leading to the last and zooming out to the
// first, so each action is switched off at its own end of the list.
void TVvoFrmMapa::UpdateZoomActions()
{
    const QStringList& scales = m_view->ZoomScales();
    // Tested ahead of last() and first() below, which must not be called on an empty list. Without
    // a map both actions are off and the scale text is empty.
    const bool zoomable = !m_map.IsEmpty() && !scales.isEmpty();
    m_actZoomIn->setEnabled(zoomable && m_view->ZoomScale() != scales.last());
    m_actZoomOut->setEnabled(zoomable && m_view->ZoomScale() != scales.first());
    m_scale->setText(zoomable ? QStringLiteral("Měřítko %1").arg(m_view->ZoomScale()) : QString());
}

std::optional<int> TVvoFrmMapa::FindPlace()
{
    TVvoDlgHledatMisto dialog(m_map, this);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.ChosenPlace();
}

// An index outside the map's places is ignored. The vector and the visible list grow together, so
// their rows match one to one, and the same place may be added more than once. A route already
// shown is not planned again until ShowRoute is called.
void TVvoFrmMapa::AddDestination(int place)
{
    if (place < 0 || place >= int(m_map.Places().size()))
        return;
    m_destinations.push_back(place);
    m_destinationList->addItem(m_map.Places()[place].Name);
    m_view->CenterOnPlace(place);
}

void TVvoFrmMapa::ClearDestinations()
{
    m_destinations.clear();
    m_destinationList->clear();
    m_itinerary->clear();
    m_summary->clear();
    // The route is reset together with the destinations, and the view is given the empty one so
    // that the drawing follows.
    m_route = {};
    m_view->ShowRoute(m_route);
}

void TVvoFrmMapa::ShowRoute()
{
    m_itinerary->clear();
    // Destinations are removed only all at once, by ClearDestinations, which resets the route too;
    // so no earlier route is left over when this test stops the planning.
    if (m_destinations.size() < 2) {
        m_summary->setText(QStringLiteral("Přidejte do trasy alespoň dva objekty."));
        return;
    }
    // Any index other than 1, including -1 for no selection, means the shortest route.
    const auto criterion =
        m_criteria->currentIndex() == 1 ? TVvoRouteCriterion::Fastest : TVvoRouteCriterion::Shortest;
    m_route = m_map.FindRoute(m_destinations, criterion);
    // The view gets the result before Found is tested, so a failed search also replaces the route
    // handed over earlier.
    m_view->ShowRoute(m_route);
    if (!m_route.Found) {
        m_summary->setText(QStringLiteral("Mezi zvolenými objekty nevede žádná trasa."));
        return;
    }
    // A leg holds indexes into the map's places and roads, so its names are looked up in the same
    // map that planned the route.
    for (const TVvoRouteLeg& leg : m_route.Legs) {
        auto* item = new QTreeWidgetItem(m_itinerary);
        item->setText(
            0, QStringLiteral("%1 – %2").arg(m_map.Places()[leg.From].Name, m_map.Places()[leg.To].Name));
        item->setText(1, m_map.Roads()[leg.Road].Name);
        // Each leg is rounded to whole kilometres on its own, so the listed numbers need not add
        // up to the total below: two legs of 2.4 km show as 2 and 2, while 4.8 km shows as 5.
        item->setText(2, QLocale().toString(leg.LengthKm, 'f', 0));
        item->setText(3, Duration(leg.Hours));
        item->setTextAlignment(2, Qt::AlignRight);
        item->setTextAlignment(3, Qt::AlignRight);
    }
    m_summary->setText(
        QStringLiteral("Celkem %1, %2 h").arg(Kilometres(m_route.LengthKm), Duration(m_route.Hours)));
}
