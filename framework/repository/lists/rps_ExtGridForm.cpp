/*
 * Runs a list window whose grid sits in a docking host, with a strip for the module's controls
 * above it and an information panel on its right. FormThread links the filter control to the grid
 * and fills the status-bar combos from the settings store. Picking a combo item leads to
 * SetTemplate, SetFiltr or SetView, which load the stored item onto the grid; the m_applying flags
 * keep these three from undoing one another. Changes of row or data end in FocusedRecordChanged,
 * which feeds the panel. The default layout is one stream: the grid's part, the docking text, then
 * column widths.
 */
#include "rps_ExtGridForm.h"

#include "rps_FilterControl.h"
#include "rps_GridFormSupport.h"
#include "rps_GridLayout.h"
#include "rps_InfoPanel.h"
#include "rps_ObjectReference.h"
#include "rps_Templates.h"
#include "ui_rps_ExtGridForm.h"

#include "repository/controls/rps_Properties.h"
#include "repository/controls/rps_Utils.h"
#include "repository/forms/rps_ClassCreator.h"
#include "repository/forms/rps_SettingsStore.h"

#include "appframe/centre/ac_CentreLink.h"
#include "appframe/db/ac_DBComponents.h"
#include "appframe/db/ac_ErrorDisplay.h"
#include "appframe/models/ac_UserSettings.h"
#include "appframe/ui/ac_Dialogs.h"
#include "appframe/ui/ac_WaitCursor.h"

#include "data/DataSet.h"
#include "data/Field.h"
#include "ui/Grid.h"
#include "ui/SidePages.h"
#include "ui/Values.h"

#include <QBuffer>
#include <QComboBox>
#include <QDataStream>
#include <QDockWidget>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMainWindow>
#include <QMap>
#include <QMenu>
#include <QScopeGuard>
#include <QStatusBar>
#include <QTreeWidget>

namespace {

const TacClassRegistrar registrar(TrpsExtGridForm::staticMetaObject);

// The first item of each combo. It is a space and not an empty string, so that isEmpty() on a
// current name can still tell "none was chosen" from "nothing was chosen yet".
const QString None = QStringLiteral(" ");
// Room a status-bar combo needs besides its widest item.
constexpr int ComboMargin = 28;
constexpr int ComboMinWidth = 54;
constexpr int CaptionMargin = 4;
constexpr int RightSiteWidth = 320;
// The documents list's columns that keep the width the user gave them: date, time and size.
constexpr int DocumentColumns[] = {1, 2, 3};
// Runs parallel to DocumentColumns: column 1 starts at 76 pixels, column 2 at 60 and column 3 at
// 66. CreateDocking walks both arrays with one index, so they must keep the same length.
constexpr int DefaultDocumentWidths[] = {76, 60, 66};

const QString ParentFormKey = QStringLiteral("ParentForm");

void SetLittleEndian(QDataStream& stream)
{
    // QDataStream writes big-endian unless told otherwise, so the saving and the loading side must
    // both call this or the stored lengths and widths would be misread.
    stream.setByteOrder(QDataStream::LittleEndian);
}

// The docking layout's text: "[site]" sections of "key=value" lines.
using DockSections = QMap<QString, QMap<QString, QString>>;

// Under "[dsRightSite]" the line "Width=320" becomes sections["dsRightSite"]["Width"] = "320".
// Trimming also removes the carriage return left by splitting at line feeds. Only the first equals
// sign divides, so a value may contain more of them. Lines before the first section, or without a
// key, are dropped, and a repeated key keeps its last value.
DockSections ParseDockText(const QString& text)
{
    DockSections sections;
    QString section;
    for (const QString& raw : text.split(u'\n')) {
        const QString line = raw.trimmed();
        if (line.startsWith(u'[') && line.endsWith(u']'))
            section = line.mid(1, line.size() - 2);
        else if (const qsizetype equals = line.indexOf(u'='); equals > 0 && !section.isEmpty())
            sections[section][line.left(equals).trimmed()] = line.mid(equals + 1);
    }
    return sections;
}

} // namespace

TrpsExtGridForm::TrpsExtGridForm(QObject* owner, const TVarList* parameters,
                                 const TVarList* internalParameters)
    : TrpsGridForm(owner, parameters, internalParameters), m_ui(std::make_unique<Ui::TrpsExtGridForm>())
{
    // The designed parts find their places when the window is built; until then they wait here.
    m_designed = new QWidget(this);
    m_designed->setObjectName(QStringLiteral("DesignedParts"));
    m_designed->hide();
    m_ui->setupUi(m_designed);
    setWindowTitle(QStringLiteral("rpsExtGridForm"));

    // The status bar: the base's three panels, then template, filter and view, then a last panel.
    int index = 3;
    // The index grows with each insertion, so the template label lands at 3, its combo at 4, the
    // filter pair at 5 and 6, the view pair at 7 and 8, and the last panel at 9.
    for (QWidget* item :
         {static_cast<QWidget*>(m_ui->lblTemplates), static_cast<QWidget*>(m_ui->cboTemplates),
          static_cast<QWidget*>(m_ui->lblFilters), static_cast<QWidget*>(m_ui->cboFilters),
          static_cast<QWidget*>(m_ui->lblViews), static_cast<QWidget*>(m_ui->cboViews),
          static_cast<QWidget*>(m_ui->StatusPanelLast)})
        StatusBar()->insertWidget(index++, item);
    for (QComboBox* combo : {m_ui->cboTemplates, m_ui->cboFilters, m_ui->cboViews}) {
        combo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        // A provisional width; FillComboByFilter replaces it once the names are known.
        combo->setFixedWidth(116);
    }
    connect(m_ui->cboTemplates, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (!m_applyingTemplate)
            SetTemplate(index < 0 ? None : m_ui->cboTemplates->currentText());
    });
    connect(m_ui->cboFilters, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (!m_applyingFilter)
            SetFiltr(index < 0 ? None : m_ui->cboFilters->currentText());
    });
    connect(m_ui->cboViews, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (!m_applyingView)
            SetView(index < 0 ? None : m_ui->cboViews->currentText());
    });

    actInfoPanel = NewGridAction(this, "actInfoPanel", QStringLiteral("Info panel"),
                                 QStringLiteral("Info panel"), csCategoryView, -1, {}, true);
    actTemplates = NewGridAction(this, "actTemplates", QStringLiteral("Šablony..."),
                                 QStringLiteral("Šablony"), csCategoryEditing, 21, QKeySequence(Qt::Key_F5));
    actFilters = NewGridAction(this, "actFilters", QStringLiteral("&Filtry..."), QStringLiteral("Filtry"),
                               csCategoryEditing, 9, QKeySequence(Qt::Key_F6));
    actViews = NewGridAction(this, "actViews", QStringLiteral("Pohledy..."), QStringLiteral("Pohledy"),
                             csCategoryEditing, 44, QKeySequence(Qt::Key_F7));
    // The action is connected by triggered, which setChecked() does not emit, so
    // SetInfoPanelVisible can tick the action without being called again.
    connect(actInfoPanel, &QAction::triggered, this, [this](bool on) { SetInfoPanelVisible(on); });
    connect(actTemplates, &QAction::triggered, this, [this] { OpenTemplatesDialog(tfTemplates); });
    connect(actFilters, &QAction::triggered, this, [this] { OpenTemplatesDialog(tfFilters); });
    connect(actViews, &QAction::triggered, this, [this] { OpenTemplatesDialog(tfViews); });

    // New templates and views store the grid's saved layout.
    SetTemplateLayoutWriter([](kis::ui::Grid& view, bool withFilter) {
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        // Only the grid's part is written here. The docking text and the documents list's widths
        // belong to SaveItemsToStream, so picking a template or a view does not move the panels.
        TrpsGridLayout(view).SaveItems(buffer, withFilter);
        return buffer.data();
    });

    m_infoPanel = new TrpsInfoPanel(this);
    m_infoPanel->setObjectName(QStringLiteral("InfoPanel"));
    m_infoPanel->hide();
}

TrpsExtGridForm::~TrpsExtGridForm()
{
    // The grid and the filter control are destroyed by the base destructors after this body, so
    // the link is cut while both still exist. The pointer is null when FormThread did not get as
    // far as creating the control.
    if (m_filterControl)
        m_filterControl->SetLinkedView(nullptr);
}

QComboBox* TrpsExtGridForm::cboTemplates() const
{
    return m_ui->cboTemplates;
}

QComboBox* TrpsExtGridForm::cboFilters() const
{
    return m_ui->cboFilters;
}

QComboBox* TrpsExtGridForm::cboViews() const
{
    return m_ui->cboViews;
}

QWidget* TrpsExtGridForm::TopPanel() const
{
    return m_ui->TopPanel;
}

TacUserSettings* TrpsExtGridForm::usTemplates() const
{
    // Null until OpenTemplates has run, so callers test the pointer and then Active() before
    // reading.
    return m_templates ? m_templates->Settings() : nullptr;
}

QAction* TrpsExtGridForm::actLinkFromFile() const
{
    return m_infoPanel->actLinkFromFile();
}

QAction* TrpsExtGridForm::actLinkFromScan() const
{
    return m_infoPanel->actLinkFromScan();
}

// ---- life ----

void TrpsExtGridForm::FormThread()
{
    TrpsGridForm::FormThread();
    // When the base has decided to close the window, nothing more is created: m_filterControl and
    // m_templates stay null.
    if (CloseForm())
        return;
    // SetFiltr and SetView use this control without testing it, so they may be called only from
    // this point on.
    m_filterControl = new TrpsFilterControl(this);
    m_filterControl->SetLinkedView(Grid());
    connect(Grid(), &kis::ui::Grid::FilterChanged, this, &TrpsExtGridForm::GridFilterChanged);
    connect(Grid(), &kis::ui::Grid::FocusedRowChanged, this, &TrpsExtGridForm::FocusedRecordChanged);
    // The store must be open before the combos are filled; with an inactive store each combo holds
    // just the "none" item.
    OpenTemplates();
    FillTemplates();
    FocusedRecordChanged();
}

void TrpsExtGridForm::BuildUserInterface()
{
    TrpsGridForm::BuildUserInterface();
    // The docking comes first because the steps below need its parts: SetInfoPanelVisible works on
    // m_rightSite, SetTopPanelVisible on m_topSite and RedeploymentControls on m_topPanel.
    CreateDocking();
    const TrpsGridProperties& properties = *GridProperties();
    m_infoPanel->SetTableName(properties.TableName);
    const std::pair<bool, QWidget*> optional[] = {{properties.AllowRecordInfo, m_infoPanel->RecordInfoPage()},
                                                  {properties.AllowNotations, m_infoPanel->NotationsPage()}};
    for (const auto& [allowed, page] : optional)
        if (!allowed)
            m_infoPanel->RemovePage(page);
    SetInfoPanelVisible(properties.InfoPanelVisible);
    SetTopPanelVisible(properties.TopPanelVisible);
    // Must stay behind CreateDocking, which still reads the minimum height and margins of the
    // designed TopPanel; this call deletes that panel.
    RedeploymentControls();
}

void TrpsExtGridForm::CreateDocking()
{
    // The grid becomes the centre of a docking host of its own, inside the client area.
    m_docking = new QMainWindow(ClientArea());
    m_docking->setObjectName(QStringLiteral("DockingManager"));
    // QMainWindow makes itself a top-level window by default; this flag turns it into an ordinary
    // child that can sit in the client area's layout.
    m_docking->setWindowFlags(Qt::Widget);
    m_docking->setDockOptions(QMainWindow::AnimatedDocks);
    // replaceWidget() hands back the layout item that held the grid and leaves it to the caller to
    // delete. The grid itself survives and becomes the central widget below.
    if (QLayout* layout = ClientArea()->layout())
        delete layout->replaceWidget(Grid(), m_docking);
    m_docking->setCentralWidget(Grid());

    m_topSite = new QDockWidget(m_docking);
    m_topSite->setObjectName(QStringLiteral("dsTopSite"));
    m_topSite->setFeatures(QDockWidget::NoDockWidgetFeatures);
    // An empty widget in place of the title bar leaves the strip without a caption.
    m_topSite->setTitleBarWidget(new QWidget(m_topSite));
    m_topPanel = new QWidget(m_topSite);
    m_topPanel->setObjectName(QStringLiteral("dpTopPanel"));
    m_topPanel->setMinimumHeight(m_ui->TopPanel->minimumHeight());
    auto* topLayout = new QHBoxLayout(m_topPanel);
    topLayout->setContentsMargins(m_ui->layTopPanel->contentsMargins());
    m_topSite->setWidget(m_topPanel);
    m_docking->addDockWidget(Qt::TopDockWidgetArea, m_topSite);

    m_rightSite = new QDockWidget(actInfoPanel->iconText(), m_docking);
    m_rightSite->setObjectName(QStringLiteral("dsRightSite"));
    m_rightSite->setFeatures(QDockWidget::DockWidgetClosable);
    m_rightSite->setWidget(m_infoPanel);
    // The constructor hid the panel explicitly, and such a widget stays hidden when its parent is
    // shown, so it has to be shown again inside its dock.
    m_infoPanel->show();
    m_docking->addDockWidget(Qt::RightDockWidgetArea, m_rightSite);
    m_docking->resizeDocks({m_rightSite}, {RightSiteWidth}, Qt::Horizontal);
    // Closing the panel by its button is the same as unticking it.
    connect(m_rightSite, &QDockWidget::visibilityChanged, this, [this](bool visible) {
        // The signal also comes when the whole window is hidden. isVisibleTo() still returns true
        // then, because the dock itself was not closed, and the choice is kept. A hide made by
        // SetInfoPanelVisible is passed over as well, since that method clears m_infoPanelVisible
        // before it hides the dock.
        if (!visible && !m_rightSite->isVisibleTo(m_docking) && m_infoPanelVisible && !Initializing()) {
            m_infoPanelVisible = false;
            actInfoPanel->setChecked(false);
        }
    });
    for (QDockWidget* dock : {m_topSite, m_rightSite})
        DockHookupEvents(dock);

    QHeaderView* header = m_infoPanel->DocumentsList()->header();
    for (int i = 0; i < int(std::size(DocumentColumns)); ++i) {
        header->setSectionResizeMode(DocumentColumns[i], QHeaderView::Interactive);
        header->resizeSection(DocumentColumns[i], DefaultDocumentWidths[i]);
    }
}

void TrpsExtGridForm::RedeploymentControls()
{
    // The module's controls on TopPanel, from the last to the first, move into the dock strip.
    QLayout* target = m_topPanel->layout();
    QLayout* source = m_ui->TopPanel->layout();
    std::vector<QWidget*> controls;
    // The widgets are collected first and moved later, because adding one to another layout takes
    // it out of this one and would shift the indexes during the walk.
    for (int i = 0; source && i < source->count(); ++i)
        if (QWidget* control = source->itemAt(i)->widget())
            controls.push_back(control);
    // Controls that a module parented to the panel without putting them into its layout are added
    // behind the laid-out ones; the search prevents a control from being listed twice.
    for (QObject* child : m_ui->TopPanel->children())
        if (auto* control = qobject_cast<QWidget*>(child);
            control && std::find(controls.begin(), controls.end(), control) == controls.end())
            controls.push_back(control);
    // addWidget() gives each control a new parent, so the deletion of TopPanel below no longer
    // takes them with it.
    for (QWidget* control : controls)
        target->addWidget(control);
    if (auto* box = qobject_cast<QBoxLayout*>(target))
        box->addStretch(1);
    delete m_ui->TopPanel;
    // TopPanel() returns null from here on, so a module has to place its controls before the
    // window is built.
    m_ui->TopPanel = nullptr;
}

void TrpsExtGridForm::SetInfoPanelVisible(bool visible)
{
    // The flag is set before the dock is touched, because the visibilityChanged handler reads it
    // to tell this call from the user's close button.
    m_infoPanelVisible = visible;
    actInfoPanel->setChecked(visible);
    if (m_rightSite)
        m_rightSite->setVisible(visible);
    // FocusedRecordChanged does nothing while the panel is hidden, so the panel may still hold an
    // earlier record and has to catch up when it appears.
    if (visible)
        FocusedRecordChanged();
}

void TrpsExtGridForm::SetTopPanelVisible(bool visible)
{
    m_topPanelVisible = visible;
    if (m_topPanel)
        m_topPanel->setVisible(visible);
    if (m_topSite)
        m_topSite->setVisible(visible);
}

// ---- the focused record ----

void TrpsExtGridForm::DoDataSourceDataChange()
{
    TrpsGridForm::DoDataSourceDataChange();
    kis::data::DataSet* dataSet = GetCurrentDataSet();
    if (dataSet && dataSet->Active()) {
        const QStringList fields = dataSet->FieldNames();
        // The field names are handed over only when they differ from the last ones, so moving
        // between records of the same query does not set them again.
        if (fields != m_recordFields) {
            m_recordFields = fields;
            m_infoPanel->SetRecordFields(fields);
        }
    }
    FocusedRecordChanged();
}

void TrpsExtGridForm::FocusedRecordChanged()
{
    if (!m_infoPanelVisible || !m_infoPanel)
        return;
    // A negative id means no record: -1 becomes an empty optional and clears the record in the
    // panel, while 42 is passed on as 42. Windows that do not use a table name always take the
    // empty case.
    const int id = UseTableName() ? GetCurrentRecordID() : -1;
    const std::optional<int> record = id >= 0 ? std::optional<int>(id) : std::nullopt;
    if (record == m_infoPanel->RecordID()) {
        // The same record read again: only its own columns may have changed.
        m_infoPanel->RefreshRecordInfo();
        return;
    }
    // The callback looks up the data set and the focused row at the time it is called, not now. It
    // answers with an empty optional when the data set is closed, the row is out of range or the
    // field is unknown.
    m_infoPanel->SetRecord(record, [this](const QString& field) -> std::optional<kis::Variant> {
        const kis::data::DataSet* dataSet = GetCurrentDataSet();
        const int row = FocusedRow();
        if (!dataSet || !dataSet->Active() || row < 0 || row >= dataSet->RecordCount())
            return std::nullopt;
        const kis::data::Field* column = dataSet->FindField(field);
        if (!column)
            return std::nullopt;
        return dataSet->ValueAt(row, column->FieldNo());
    });
}

void TrpsExtGridForm::RefreshDocuments()
{
    m_infoPanel->RefreshDocuments();
}

void TrpsExtGridForm::RefreshNotations()
{
    m_infoPanel->RefreshNotations();
}

void TrpsExtGridForm::RefreshRecordInfo()
{
    m_infoPanel->RefreshRecordInfo();
}

// ---- menus, bars, status bar ----

void TrpsExtGridForm::BuildMenu()
{
    TrpsGridForm::BuildMenu();
    const QString editing = QStringLiteral("siEditace");
    CreateMenuItem(actTemplates, editing, 9, true);
    CreateMenuItem(actFilters, editing, 10, false);
    CreateMenuItem(actViews, editing, 11, false);
    CreateMenuSubItem(GetCaption(QStringLiteral("link")), GetCategory(QStringLiteral("editing")),
                      QStringLiteral("siLink"), editing, 13, false);
    CreateMenuItem(actLinkFromFile(), QStringLiteral("siLink"), 0, false);
    CreateMenuItem(actLinkFromScan(), QStringLiteral("siLink"), 1, false);
    // Decided by the window's configured properties and not by m_infoPanelVisible, which follows
    // what the user has opened or closed.
    if (GridProperties()->InfoPanelVisible)
        CreateMenuItem(actInfoPanel, QStringLiteral("siZobrazeni"), 2, false, bsChecked);
    if (QMenu* popup = GridPopupMenu()) {
        if (QMenu* link = CreatePopupMenuSubItem(popup, GetCaption(QStringLiteral("link")),
                                                 GetCategory(QStringLiteral("editing")),
                                                 QStringLiteral("siPopupLink"), 10, false)) {
            LinkPopupMenuItem(actLinkFromScan(), link, -1, false);
            LinkPopupMenuItem(actLinkFromFile(), link, -1, false);
        }
    }
}

void TrpsExtGridForm::BuildToolbars()
{
    TrpsGridForm::BuildToolbars();
    // The caption is shared with the menu, where an ampersand marks the access key; the toolbar's
    // name must not contain it.
    const QString editing = GetCaption(QStringLiteral("editing")).remove(u'&');
    CreateToolBarButton(actTemplates, editing, 7, true);
    CreateToolBarButton(actFilters, editing, 8, false);
    CreateToolBarButton(actViews, editing, 9, false);
    CreateToolBarButton(actLinkFromFile(), editing, 15, false, bsDefault, false);
    CreateToolBarButton(actLinkFromScan(), editing, 16, false, bsDefault, false);
}

void TrpsExtGridForm::OnStatusBarResize()
{
    TrpsGridForm::OnStatusBarResize();
    // Each caption is as wide as its text in the current font plus the margin, so a text of 48
    // pixels gets 52.
    for (QLabel* caption : {m_ui->lblTemplates, m_ui->lblFilters, m_ui->lblViews})
        caption->setFixedWidth(caption->fontMetrics().horizontalAdvance(caption->text()) + CaptionMargin);
}

// ---- templates, filters and views ----

void TrpsExtGridForm::OpenTemplates()
{
    m_templates = std::make_unique<TrpsSettingsStore>();
    try {
        // metaObject() gives the class of the actual window, so a window derived from this one
        // gets its domain from its own name. This holds because the call comes after construction;
        // inside the constructor it would name this class.
        m_templates->Open(QStringLiteral("usTemplates"),
                          TemplatesDomain(QString::fromLatin1(metaObject()->className())), Logger());
    } catch (const std::exception& e) {
        acShowDatabaseException(e, GetMessage(QStringLiteral("messages.errors.cannot_open_data")), this);
    }
    if (m_templates->Transaction())
        m_templates->Transaction()->setObjectName(QStringLiteral("traTemplates"));
}

void TrpsExtGridForm::FillTemplates()
{
    FillComboByFilter(tfTemplates, m_ui->cboTemplates);
    FillComboByFilter(tfFilters, m_ui->cboFilters);
    FillComboByFilter(tfViews, m_ui->cboViews);
}

QComboBox* TrpsExtGridForm::ComboOf(TTypeFormTemplate kind) const
{
    switch (kind) {
    case tfFilters:
        return m_ui->cboFilters;
    case tfViews:
        return m_ui->cboViews;
    case tfTemplates:
        break;
    }
    return m_ui->cboTemplates;
}

void TrpsExtGridForm::FillComboByFilter(TTypeFormTemplate kind, QComboBox* combo)
{
    // Clearing and refilling would otherwise emit currentIndexChanged, and the handler would take
    // the passing index -1 as a choice of "none" and reset the grid.
    const QSignalBlocker blocker(combo);
    const QString current = combo->currentIndex() >= 0 ? combo->currentText() : QString();
    combo->clear();
    QStringList names;
    if (TacUserSettings* settings = usTemplates(); settings && settings->Active()) {
        // The settings object is shared by the three kinds, so the filter is set anew before each
        // use and not relied on from an earlier call.
        settings->SetFilter(TemplateKindName(kind));
        for (int i = 0; i < settings->GetFilteredCount(); ++i) {
            const QString name = TemplateItemName(settings->GetFilteredSetting(i)->Name(), kind);
            if (!names.contains(name))
                names << name;
        }
    }
    kis::ui::SortCzech(names);
    combo->addItem(None);
    combo->addItems(names);
    int widest = 0;
    for (int i = 0; i < combo->count(); ++i)
        widest = std::max(widest, combo->fontMetrics().horizontalAdvance(combo->itemText(i)));
    // A widest item of 90 pixels gives 118; one of 10 pixels would give 38 and is raised to 54.
    combo->setFixedWidth(std::max(ComboMinWidth, widest + ComboMargin));
    // Nothing is chosen until the user chooses; a refill keeps the choice.
    combo->setCurrentIndex(current.isEmpty() ? -1 : combo->findText(current));
}

void TrpsExtGridForm::SyncCombo(QComboBox* combo, const QString& name)
{
    if (combo->currentIndex() >= 0 && combo->currentText() == name)
        return;
    // A name that is not among the items leaves the combo as it was.
    const int index = combo->findText(name);
    if (index >= 0) {
        const QSignalBlocker blocker(combo);
        combo->setCurrentIndex(index);
    }
}

void TrpsExtGridForm::SetTemplate(const QString& name)
{
    // While the flag is set, the nested SetView(None) leaves the template name alone. The guard
    // lowers the flag on every way out, an exception included.
    m_applyingTemplate = true;
    const auto release = qScopeGuard([this] { m_applyingTemplate = false; });
    if (name != m_currentTemplate) {
        // The chosen view is left before the template is loaded, because SetView(None) puts the
        // default layout on the grid and would overwrite a template loaded earlier.
        m_currentTemplate = name;
        if (!m_applyingView && !m_currentView.isEmpty() && m_currentView != None)
            SetView(None);
        if (name != None)
            LoadTemplate(name);
        else
            TrpsGridLayout(*Grid()).LoadDefaultTemplate(UserSettings(), false, GridProperties()->Sorting());
    }
    SyncCombo(m_ui->cboTemplates, name);
}

void TrpsExtGridForm::SetFiltr(const QString& name)
{
    // Raised so that GridFilterChanged ignores the grid's signals caused here and the nested
    // SetView(None) does not reset the filter name just chosen.
    m_applyingFilter = true;
    const auto release = qScopeGuard([this] { m_applyingFilter = false; });
    if (name != m_currentFilter) {
        // As with templates, the view has to go first: SetView(None) clears the filter control,
        // which would wipe out a filter read before it.
        m_currentFilter = name;
        if (!m_applyingView && !m_currentView.isEmpty() && m_currentView != None)
            SetView(None);
        if (name == None || !LoadFiltr(name))
            m_filterControl->Clear();
        // LoadFiltr only reads the filter into the control; this call puts it on the grid. After
        // "none", a missing item or a failed read the control is empty, so the grid is left
        // without a filter.
        m_filterControl->ApplyFilter();
    }
    SyncCombo(m_ui->cboFilters, name);
}

void TrpsExtGridForm::SetView(const QString& name)
{
    m_applyingView = true;
    const auto release = qScopeGuard([this] { m_applyingView = false; });
    if (name != m_currentView) {
        m_currentView = name;
        // A view replaces both template and filter, so their names go back to "none". They are set
        // directly, since SetTemplate and SetFiltr would load the default layout or apply an empty
        // filter. When one of those two is the caller, its own name is kept.
        if (!m_applyingTemplate) {
            m_currentTemplate = None;
            SyncCombo(m_ui->cboTemplates, None);
        }
        if (!m_applyingFilter) {
            m_currentFilter = None;
            SyncCombo(m_ui->cboFilters, None);
        }
        if (name != None) {
            LoadView(name);
        } else {
            // Called on the grid's layout and not through LoadItemsFromDefaultTemplate, so the
            // panels stay where they are when a view is dropped.
            TrpsGridLayout(*Grid()).LoadDefaultTemplate(UserSettings(), false, GridProperties()->Sorting());
            m_filterControl->Clear();
            m_filterControl->ApplyFilter();
        }
    }
    SyncCombo(m_ui->cboViews, name);
}

std::optional<QByteArray> TrpsExtGridForm::ReadItem(TTypeFormTemplate kind, const QString& name)
{
    TacUserSettings* settings = usTemplates();
    if (!settings || !settings->Active())
        return std::nullopt;
    settings->SetFilter(TemplateKindName(kind));
    // Both arguments are filled in with one call, so a percent sign and digit inside the user's
    // name are not taken for a placeholder.
    return settings->ReadBlobValue(QStringLiteral("%1.%2").arg(TemplateKindName(kind), name));
}

void TrpsExtGridForm::ShowLoadFailure(const std::exception& error, const char* key, const QString& name)
{
    acShowDatabaseException(error, MessageWithParam(QLatin1String(key), name), this);
}

bool TrpsExtGridForm::LoadTemplate(const QString& name)
{
    const TacHourGlassCursor cursor;
    try {
        // An item that is not stored returns false without a message; a refused or unreadable one
        // is reported to the user first.
        const std::optional<QByteArray> value = ReadItem(tfTemplates, name);
        if (!value)
            return false;
        QBuffer buffer;
        buffer.setData(*value);
        buffer.open(QIODevice::ReadOnly);
        // A refusal is turned into an exception so that it is shown by the same handler as a
        // database error. The last argument leaves out the filter, which belongs to views and
        // filters.
        if (!TrpsGridLayout(*Grid()).LoadItems(buffer, false, false))
            throw EacException(QStringLiteral("Šablona patří jiným sloupcům."));
        return true;
    } catch (const std::exception& e) {
        ShowLoadFailure(e, "messages.errors.template_loading_failed", name);
    }
    return false;
}

bool TrpsExtGridForm::LoadView(const QString& name)
{
    const TacHourGlassCursor cursor;
    try {
        const std::optional<QByteArray> value = ReadItem(tfViews, name);
        if (!value)
            return false;
        QBuffer buffer;
        buffer.setData(*value);
        buffer.open(QIODevice::ReadOnly);
        const bool applied = TrpsGridLayout(*Grid()).LoadItems(buffer, false, true);
        // Runs even when the layout was refused, before the exception is thrown, so the filter
        // control agrees with whatever filter the grid has now.
        m_filterControl->UpdateFromView();
        if (!applied)
            throw EacException(QStringLiteral("Pohled patří jiným sloupcům."));
        return true;
    } catch (const std::exception& e) {
        ShowLoadFailure(e, "messages.errors.view_loading_failed", name);
    }
    return false;
}

bool TrpsExtGridForm::LoadFiltr(const QString& name)
{
    try {
        const std::optional<QByteArray> value = ReadItem(tfFilters, name);
        if (!value)
            return false;
        if (!m_filterControl->Read(*value))
            throw EacException(QStringLiteral("Uložený filtr je poškozený."));
        return true;
    } catch (const std::exception& e) {
        ShowLoadFailure(e, "messages.errors.filter_loading_failed", name);
    }
    return false;
}

void TrpsExtGridForm::GridFilterChanged()
{
    if (m_applyingFilter || m_applyingView || !m_filterControl)
        return;
    // Handles a filter removed in the grid itself. Choosing a view has already set m_currentFilter
    // to "none", so SetFiltr(None) finds nothing to change in that case and the view must be
    // dropped by its own call.
    if (Grid()->Filter().IsEmpty()) {
        SetFiltr(None);
        // A view chosen earlier goes with its filter.
        if (!m_currentView.isEmpty())
            SetView(None);
    }
    // A filter edited in the grid is taken over by the control without changing the chosen names.
    m_filterControl->UpdateFromView();
}

void TrpsExtGridForm::OpenTemplatesDialog(TTypeFormTemplate kind)
{
    TrpsClassCreator& creator = ClassCreator();
    if (!creator.SetClassName(QStringLiteral("TrpsTemplates"), false))
        return;
    creator.SetCallForm(this);
    const QString current = kind == tfTemplates ? m_currentTemplate
                            : kind == tfFilters ? m_currentFilter
                                                : m_currentView;
    TVarList& internal = creator.InternalParameters();
    internal.PutValue(QLatin1String(csTemplateKind), static_cast<int>(kind));
    internal.PutValue(QLatin1String(csTemplateLastItem), current);
    internal.PutValue(QLatin1String(csTemplateFormClass), QString::fromLatin1(metaObject()->className()));
    // The dialog gets references to the live grid and filter control, so both must exist when it
    // is opened.
    internal.PutValue(QLatin1String(csTemplateActiveView), ObjectReference(Grid()));
    internal.PutValue(QLatin1String(csTemplateFilterControl), ObjectReference(m_filterControl));
    internal.PutValue(QLatin1String(csTemplateCaption), GetFormCaption());
    creator.CreateClassAndShowModal();
    // The store is read again after the dialog, so that the refilled combo offers the items as
    // they are now. A failed refresh is reported, and the combo is still refilled.
    if (TacUserSettings* settings = usTemplates(); settings && settings->Active()) {
        try {
            settings->Refresh();
        } catch (const std::exception& e) {
            acShowDatabaseException(e, GetMessage(QStringLiteral("messages.errors.cannot_open_data")), this);
        }
    }
    FillComboByFilter(kind, ComboOf(kind));
}

// ---- saved layout ----

QByteArray TrpsExtGridForm::DockingLayout() const
{
    // The text starts like "[dsRightSite]", "ParentForm=" with the window's object name,
    // "Visible=1", "Width=320", "Page=0", and goes on with the section of the top strip.
    // RestoreDockingLayout looks the values up by these same names.
    QStringList lines;
    const auto section = [&](const QString& name, const QStringList& entries) {
        lines << u'[' + name + u']' << ParentFormKey + u'=' + objectName();
        lines << entries;
    };
    section(QStringLiteral("dsRightSite"),
            {QStringLiteral("Visible=%1").arg(m_infoPanelVisible ? 1 : 0),
             QStringLiteral("Width=%1").arg(m_rightSite ? m_rightSite->width() : RightSiteWidth),
             QStringLiteral("Page=%1").arg(m_infoPanel->tbPages()->currentIndex())});
    section(QStringLiteral("dsTopSite"), {QStringLiteral("Visible=%1").arg(m_topPanelVisible ? 1 : 0)});
    return lines.join(QStringLiteral("\r\n")).toUtf8();
}

void TrpsExtGridForm::RestoreDockingLayout(const QByteArray& text)
{
    // The layout names the window that wrote it; this window takes it over under its own name.
    QStringList lines = QString::fromUtf8(text).split(u'\n');
    for (QString& line : lines) {
        const qsizetype equals = line.indexOf(u'=');
        if (equals > 0 && line.left(equals).trimmed().compare(ParentFormKey, Qt::CaseInsensitive) == 0)
            line = ParentFormKey + u'=' + objectName();
    }
    const DockSections sections = ParseDockText(lines.join(u'\n'));
    const auto right = sections.value(QStringLiteral("dsRightSite"));
    // After the rewriting above, the names can differ only when the section has no ParentForm
    // line; such a text is ignored as a whole, the top strip included.
    if (right.value(ParentFormKey) != objectName())
        return;
    if (right.contains(QStringLiteral("Visible")))
        SetInfoPanelVisible(right.value(QStringLiteral("Visible")).toInt() != 0);
    bool ok = false;
    // A missing or unreadable number leaves ok false, and the present width stays.
    if (const int width = right.value(QStringLiteral("Width")).toInt(&ok); ok && width > 0 && m_rightSite)
        m_docking->resizeDocks({m_rightSite}, {width}, Qt::Horizontal);
    // The page saved may no longer exist, as BuildUserInterface removes pages the properties do
    // not allow; an index past the end is ignored.
    if (const int page = right.value(QStringLiteral("Page")).toInt(&ok);
        ok && page >= 0 && page < m_infoPanel->tbPages()->count())
        m_infoPanel->tbPages()->setCurrentIndex(page);
    const auto top = sections.value(QStringLiteral("dsTopSite"));
    if (top.contains(QStringLiteral("Visible")))
        SetTopPanelVisible(top.value(QStringLiteral("Visible")).toInt() != 0);
}

std::vector<int> TrpsExtGridForm::DocumentColumnWidths() const
{
    std::vector<int> widths;
    const QHeaderView* header = m_infoPanel->DocumentsList()->header();
    for (int column : DocumentColumns)
        widths.push_back(header->sectionSize(column));
    return widths;
}

void TrpsExtGridForm::SaveItemsToStream(QIODevice& stream)
{
    TrpsGridLayout(*Grid()).SaveItems(stream);
    const QByteArray docking = DockingLayout();
    QDataStream out(&stream);
    SetLittleEndian(out);
    // The length goes in front because writeRawData() adds none. A docking text of 100 bytes takes
    // 4 + 100 bytes, and the three widths add 12 more.
    out << qint32(docking.size());
    out.writeRawData(docking.constData(), int(docking.size()));
    for (int width : DocumentColumnWidths())
        out << qint32(width);
}

bool TrpsExtGridForm::LoadItemsFromStream(QIODevice& stream, bool loadPrintSettings, bool withFilter)
{
    if (!TrpsGridLayout(*Grid()).LoadItems(stream, loadPrintSettings, withFilter))
        return false;
    // Loading without print settings takes the grid's part only and leaves the panels and the
    // documents list as they are.
    if (!loadPrintSettings)
        return true;
    // A value saved before the window had its extension ends here.
    QDataStream in(&stream);
    SetLittleEndian(in);
    qint32 length = 0;
    in >> length;
    // The result is still true, because the grid's part has been applied by now. The length is
    // checked before it is used: 500 with only 80 bytes left is refused, as is a negative one.
    if (in.status() != QDataStream::Ok || length < 0 || length > stream.bytesAvailable())
        return true;
    // The text is read from the device itself. QDataStream holds no bytes back, so the widths
    // below continue right behind it. They must be read in the order of DocumentColumns, as they
    // were written.
    RestoreDockingLayout(stream.read(length));
    QHeaderView* header = m_infoPanel->DocumentsList()->header();
    for (int column : DocumentColumns) {
        qint32 width = 0;
        in >> width;
        // When the stream ends early, the columns not reached keep their present widths.
        if (in.status() != QDataStream::Ok)
            break;
        if (width >= 0)
            header->resizeSection(column, width);
    }
    return true;
}

void TrpsExtGridForm::LoadItemsFromDefaultTemplate()
{
    TacUserSettings* settings = UserSettings();
    const std::optional<QByteArray> value =
        settings && settings->Active() ? settings->ReadBlobValue(TrpsGridLayout::DefaultTemplateName())
                                       : std::nullopt;
    if (!value) {
        TrpsGridForm::LoadItemsFromDefaultTemplate();
        return;
    }
    const TacHourGlassCursor cursor;
    QBuffer buffer;
    buffer.setData(*value);
    buffer.open(QIODevice::ReadOnly);
    // This call is virtual, so a derived window reads its own fields here too. If the grid's part
    // is refused, at least the configured sorting is applied.
    if (!LoadItemsFromStream(buffer, true, false))
        GridProperties()->Sorting().ApplyTo(*Grid());
}

void TrpsExtGridForm::SaveItemsToDefaultTemplate()
{
    TacUserSettings* settings = UserSettings();
    if (!settings || !settings->Active())
        return;
    try {
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        // The whole value is built in memory first and stored by one write, so a failure while
        // building it leaves the stored layout untouched.
        SaveItemsToStream(buffer);
        settings->WriteBlobValue(TrpsGridLayout::DefaultTemplateName(), buffer.data());
    } catch (const std::exception& e) {
        acShowDatabaseException(e, GetMessage(QStringLiteral("messages.errors.cannot_save_form_settings")),
                                this);
    }
}
