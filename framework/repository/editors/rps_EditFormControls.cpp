// The editor's behaviour towards its controls: system fields, unit components, required
// controls, the period, caption, status bar, browse look, pages, keys and focus.
#include "rps_EditForm.h"

#include "repository/controls/rps_Properties.h"
#include "repository/forms/rps_FormPlacement.h"

#include "appframe/centre/ac_AppCentre.h"
#include "appframe/centre/ac_ModuleCentre.h"
#include "appframe/db/ac_Query.h"
#include "appframe/models/ac_Periods.h"
#include "appframe/models/ac_UserSettings.h"
#include "appframe/ui/ac_Dialogs.h"
#include "appframe/ui/ac_WaitCursor.h"

#include "data/DataSetModel.h"
#include "ui/DataBinder.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPlainTextEdit>
#include <QScreen>
#include <QScrollArea>
#include <QShowEvent>
#include <QStatusBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTextEdit>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Prefix of the keys under which SaveFormSettings keeps each page's tab position; the page's
// object name completes the key, so renaming a page loses its stored place.
const QString PagesSettingsKey = QStringLiteral("PagesSettings.");

// Whether the control is (or lies in) the editor a grid opened in one of its cells.
bool InCellEditor(const QWidget* control)
{
    // Climbs from the control until some ancestor turns out to be the viewport of an item view. A
    // line edit inside a combo box opened in a cell is therefore found as well as the combo box
    // itself. When the climb stops at the viewport with no step taken, the control is the
    // viewport, not an editor, and the answer is false. The grid widget also gives false, because
    // its own parent is not its viewport.
    for (const QWidget* inner = control; inner && !inner->isWindow(); inner = inner->parentWidget())
        if (const auto* view = qobject_cast<const QAbstractItemView*>(inner->parentWidget());
            view && view->viewport() == inner)
            return inner != control;
    return false;
}

// Compares class names along the chain of meta objects, so descendants of the named class match
// too, and the unit combo classes need no header here.
bool InheritsClass(const QObject* object, const char* className)
{
    for (const QMetaObject* meta = object->metaObject(); meta; meta = meta->superClass())
        if (qstrcmp(meta->className(), className) == 0)
            return true;
    return false;
}

bool IsUnitsCombo(const QWidget* control)
{
    return InheritsClass(control, "TrpsUnitsComboBox") || InheritsClass(control, "TrpsDBUnitsComboBox");
}

bool IsUnitItemsCombo(const QWidget* control)
{
    return InheritsClass(control, "TrpsUnitItemsComboBox") ||
           InheritsClass(control, "TrpsDBUnitItemsComboBox");
}

// Tells by type which widgets DisableEditControls treats as places to type or choose in, bound to
// data or not. The line edit that an editable combo box or a spin box carries inside matches as a
// control of its own.
bool IsEditControl(const QWidget* control)
{
    return qobject_cast<const QLineEdit*>(control) || qobject_cast<const QAbstractSpinBox*>(control) ||
           qobject_cast<const QPlainTextEdit*>(control) || qobject_cast<const QTextEdit*>(control) ||
           qobject_cast<const QComboBox*>(control);
}

// The control and every widget inside it, parents before their children.
QList<QWidget*> ControlTree(QWidget* control)
{
    QList<QWidget*> tree{control};
    // The list grows while it is walked, which is why the loop uses an index and asks for the size
    // again each round. The result is breadth-first: a page, then all its direct children, then
    // their children. Child windows are left out with everything in them. The control must not be
    // null; the methods that receive one from a caller test it before they come here.
    for (int i = 0; i < tree.size(); ++i)
        for (QObject* child : tree.at(i)->children())
            if (auto* widget = qobject_cast<QWidget*>(child); widget && !widget->isWindow())
                tree << widget;
    return tree;
}

} // namespace

void TrpsEditForm::HackSystemFields(kis::data::DataSet* dataSet)
{
    if (!dataSet)
        return;
    // With Required off, CheckDBRequiredControls does not stop a save over an empty ID or
    // ID_REFERENCE. With ReadOnly on, MainDataDuplicate passes over both fields when it copies
    // values into a new record.
    for (const char* name : {"ID", "ID_REFERENCE"}) {
        if (kis::data::Field* field = dataSet->FindField(QLatin1String(name))) {
            field->SetRequired(false);
            field->SetReadOnly(true);
        }
    }
    if ((AppCentre && AppCentre->TestModul()) || !ModuleCentre())
        return;
    // Only the musUnits setting makes the unit field mandatory. A data set without ID_UTVARU is
    // left as it is.
    if (ModuleCentre()->UnitsSettings() == musUnits)
        if (kis::data::Field* field = dataSet->FindField(QStringLiteral("ID_UTVARU")))
            field->SetRequired(true);
}

void TrpsEditForm::SetUnitsComponents()
{
    if ((AppCentre && AppCentre->TestModul()) || !ModuleCentre())
        return;
    const TModuleUnitsSettings setting = ModuleCentre()->UnitsSettings();
    // Under any other setting the unit controls stay as designed. SetUnitsComponent reads the
    // setting again to decide which of the two kinds of combo box has to go.
    if (setting == musNone || setting == musUnits)
        SetUnitsComponent(pcEdit());
}

void TrpsEditForm::SetUnitsComponent(QWidget* control)
{
    if (!control || !ModuleCentre())
        return;
    // Under musNone both the unit combos and the unit item combos are hidden; under any other
    // setting only the unit item combos are.
    const bool units = ModuleCentre()->UnitsSettings() == musNone;
    for (QWidget* widget : ControlTree(control)) {
        if (IsUnitItemsCombo(widget) || (units && IsUnitsCombo(widget))) {
            widget->setEnabled(false);
            // A control hidden here is also disabled, so FocusInitialization passes over it on
            // both counts.
            widget->setVisible(false);
            // Its label goes with it.
            for (QLabel* label : findChildren<QLabel*>())
                if (label->buddy() == widget)
                    label->setVisible(false);
        }
    }
}

kis::data::DataSet* TrpsEditForm::GetDataSource(const QWidget* control) const
{
    return m_binder->DataSetOf(control);
}

QString TrpsEditForm::GetDataFieldName(const QWidget* control) const
{
    return m_binder->DataFieldOf(control);
}

void TrpsEditForm::ColourRequiredControl(QWidget* control, bool future)
{
    if (!control)
        return;
    // The palette is a copy of the control's own, so only its Base colour changes. A control is
    // repainted when its Base is still the application's default for it or one of the two marks.
    // That lets a control go from the future mark to the required mark when the record's state
    // rises, while a colour set by DisableEditControls is kept.
    QPalette palette = control->palette();
    // A colour of the editor's own (an inactive control's) stays; the two marks follow the state.
    const QColor base = palette.color(QPalette::Base);
    if (base != QApplication::palette(control).color(QPalette::Base) && base != clRequiredControl &&
        base != clFutureRequiredControl)
        return;
    palette.setColor(QPalette::Base, future ? clFutureRequiredControl : clRequiredControl);
    control->setPalette(palette);
}

void TrpsEditForm::ColourRequiredControls()
{
    const TacHourGlassCursor cursor;
    ColourDBRequiredControls(pcEdit());
    ColourNonDBRequiredControls();
}

void TrpsEditForm::ColourDBRequiredControls(QWidget* control)
{
    if (!control)
        return;
    // The mark depends only on the field's Required flag, so HackSystemFields has to set the flags
    // before this runs for the colours to agree with them.
    for (QWidget* widget : ControlTree(control)) {
        const kis::data::Field* field = m_binder->FieldOf(widget);
        if (field && field->Required())
            ColourRequiredControl(widget, false);
    }
}

void TrpsEditForm::ColourNonDBRequiredControls()
{
    TrpsRequiredControlsCollection& required = m_editProperties->RequiredControls();
    for (int i = 0; i < required.Count(); ++i) {
        const TrpsRequiredControlItem& item = required.Items(i);
        if (!item.Enabled || !item.Control())
            continue;
        // An item with FromState 2 gets the future colour while the record is in state 0 or 1, and
        // the required colour from state 2 on. A negative FromState, or an editor without states,
        // makes the item required at once. CheckNonDBRequiredControls uses the same condition, so
        // the two must change together.
        const bool future =
            m_editProperties->AllowStates && item.FromState >= 0 && GetEditedRecordState() < item.FromState;
        ColourRequiredControl(item.Control(), future);
    }
}

bool TrpsEditForm::CheckRequiredControls()
{
    const TacHourGlassCursor cursor;
    // The second check runs only when the first has passed, so the user gets one message for one
    // control at a time.
    return CheckDBRequiredControls(pcEdit()) && CheckNonDBRequiredControls();
}

bool TrpsEditForm::CheckDBRequiredControls(QWidget* control)
{
    if (!control)
        return true;
    // ControlTree goes level by level, so the first empty control reported is the one nested least
    // deeply, not necessarily the topmost on the screen.
    for (QWidget* widget : ControlTree(control)) {
        const kis::data::Field* field = m_binder->FieldOf(widget);
        if (field && field->Required() && field->IsNull()) {
            // The page is brought to the front before the focus is set, because a control on a
            // hidden tab cannot take the keyboard until its page is shown. A negative index means
            // that the control lies on no page.
            const int page = FindPageByControl(widget);
            if (page >= 0)
                SetActivePageIndex(page);
            Focus(widget);
            acErrorMessage(
                GetMessage(QStringLiteral("messages.errors.field_value_is_empty")).arg(FieldCaption(*field)));
            return false;
        }
    }
    return true;
}

bool TrpsEditForm::CheckNonDBRequiredControls()
{
    TrpsRequiredControlsCollection& required = m_editProperties->RequiredControls();
    for (int i = 0; i < required.Count(); ++i) {
        const TrpsRequiredControlItem& item = required.Items(i);
        if (!item.Enabled || !item.Control())
            continue;
        // Items that are required only from a later state do not hold up the save; they merely
        // carry the future colour.
        if (m_editProperties->AllowStates && item.FromState >= 0 && GetEditedRecordState() < item.FromState)
            continue;
        if (!CheckNonDBRequiredControl(item.Control()))
            return false;
    }
    return true;
}

bool TrpsEditForm::CheckNonDBRequiredControl(QWidget* control)
{
    // Shared ending of the failed tests: it shows the control's page, focuses the control, reports
    // the text and returns false, so a caller can return its result directly.
    const auto fail = [this, control](const QString& text) {
        const int page = FindPageByControl(control);
        if (page >= 0)
            SetActivePageIndex(page);
        Focus(control);
        acErrorMessage(text);
        return false;
    };
    // A bound control is judged by its field alone and what it displays is not looked at. The
    // tests further down are for unbound controls.
    if (const kis::data::Field* field = m_binder->FieldOf(control)) {
        if (field->IsNull())
            return fail(
                GetMessage(QStringLiteral("messages.errors.field_value_is_empty")).arg(FieldCaption(*field)));
        return true;
    }
    // Reading the property by name covers line edits, spin boxes and every other class that
    // declares "text", without naming them. The variant is invalid when the class has no such
    // property, which is the case for QComboBox and QPlainTextEdit, so these two get tests of
    // their own. A control that none of the tests applies to counts as filled.
    const QVariant text = control->property("text");
    if (text.isValid() && text.toString().isEmpty())
        return fail(GetMessage(QStringLiteral("messages.errors.required_fields_emtpty")));
    if (const auto* combo = qobject_cast<const QComboBox*>(control); combo && combo->currentText().isEmpty())
        return fail(GetMessage(QStringLiteral("messages.errors.required_fields_emtpty")));
    if (const auto* memo = qobject_cast<const QPlainTextEdit*>(control);
        memo && memo->toPlainText().isEmpty())
        return fail(GetMessage(QStringLiteral("messages.errors.required_fields_emtpty")));
    return true;
}

void TrpsEditForm::SetPeriod(int periodID)
{
    // The number is stored before the lookup and is handed to the grids even when no period is
    // found for it; the dates and the label change only with a period that exists.
    // OnNewRecordUpdate relies on this number too: with periods in use, a negative one keeps the
    // new record action off.
    m_periodID = periodID;
    if (AppCentre) {
        if (TacPeriods* periods = AppCentre->GetPeriods()) {
            if (TacPeriod* period = periods->PeriodByID(periodID)) {
                m_periodDateFrom = period->DateFrom();
                m_periodDateTo = period->DateTo();
                if (m_periodItem)
                    m_periodItem->setText(
                        GetMessage(QStringLiteral("messages.captions.period")).arg(period->Name()));
            }
        }
    }
    InitializeGridLookups(pcEdit());
}

void TrpsEditForm::InitializeGridLookups(QWidget* control)
{
    if (!control)
        return;
    for (QWidget* widget : ControlTree(control))
        if (widget->metaObject()->indexOfProperty("Period") >= 0)
            widget->setProperty("Period", m_periodID);
}

void TrpsEditForm::SetFormCaption(const QString&)
{
    // The parameter is not used; the caption is put together from the original one each time, so
    // calls in a row do not pile up suffixes.
    const QString identification = m_editProperties->GetIdentificationField();
    const TacQuery* query = GetMainQuery();
    QString caption;
    if (!identification.isEmpty()) {
        // The identification is normally the name of a field, whose value goes into the brackets.
        // If the query is closed or has no such field, the identification itself is shown as plain
        // text. With the original caption "Order" a value of 15 gives " Order  [15]", and an empty
        // value gives " Order " without brackets.
        const kis::data::Field* field = query && query->Active() ? query->FindField(identification) : nullptr;
        const QString value =
            field
                ? field->AsString()
                : (query && query->Active() && query->FindField(identification) ? QString() : identification);
        caption = value.isEmpty() ? QStringLiteral(" %1 ").arg(m_originalCaption)
                                  : QStringLiteral(" %1  [%2]").arg(m_originalCaption, value);
    } else if (InEditOrInsert(query)) {
        caption = QStringLiteral(" %1  [%2]")
                      .arg(m_originalCaption,
                           GetMessage(QStringLiteral("messages.captions.dataset_state_inserting")));
    } else {
        return;
    }
    TrpsMenuForm::SetFormCaption(caption);
}

void TrpsEditForm::SetStatusText(int panel, const QString& text, const QColor& colour)
{
    // Numbers without a panel are ignored, so texts may be set before the panels are built.
    if (panel < 0 || panel >= static_cast<int>(m_statusPanels.size()))
        return;
    QLabel* label = m_statusPanels[static_cast<std::size_t>(panel)];
    label->setText(text);
    // An invalid colour leaves the panel in its present one. A caller that has coloured a panel
    // must therefore pass the normal colour to get it back, as DoMainDataSourceStateChange does.
    if (colour.isValid()) {
        QPalette palette = label->palette();
        palette.setColor(QPalette::WindowText, colour);
        label->setPalette(palette);
    }
    OnStatusBarResize();
}

QLabel* TrpsEditForm::InsertStatusPanel(int index, int width)
{
    // An index outside the range is pulled to the nearest end: with three panels, 10 becomes 3 and
    // appends, and -1 becomes 0. The same position is used in the status bar and in m_statusPanels
    // so that both keep one order.
    const auto position =
        static_cast<std::size_t>(std::clamp(index, 0, static_cast<int>(m_statusPanels.size())));
    auto* label = new QLabel(StatusBar());
    if (width > 0)
        label->setMinimumWidth(width);
    // A panel without a width gets stretch 1 and takes up the free room; one with a width gets
    // stretch 0 and keeps to what it needs.
    StatusBar()->insertWidget(static_cast<int>(position), label, width > 0 ? 0 : 1);
    m_statusPanels.insert(m_statusPanels.begin() + static_cast<std::ptrdiff_t>(position), label);
    // Named by their place, as the status bar shows them.
    for (std::size_t i = 0; i < m_statusPanels.size(); ++i)
        m_statusPanels[i]->setObjectName(QStringLiteral("StatusBarPanel%1").arg(i));
    return label;
}

QLabel* TrpsEditForm::StatusPanel(int index) const
{
    return index >= 0 && index < static_cast<int>(m_statusPanels.size())
               ? m_statusPanels[static_cast<std::size_t>(index)]
               : nullptr;
}

void TrpsEditForm::OnStatusBarResize()
{
    // The last panel is left out, so its text never forces a minimum width. Writing the test as i
    // + 1 < size keeps it right for an empty list, where size - 1 would wrap round in the unsigned
    // type.
    for (std::size_t i = 0; i + 1 < m_statusPanels.size(); ++i) {
        QLabel* label = m_statusPanels[i];
        label->setMinimumWidth(label->fontMetrics().horizontalAdvance(label->text()) + iDifAfterText);
    }
}

void TrpsEditForm::RefreshStatusBarRecordsInformation()
{
    SetStatusText(0, GetMessage(QStringLiteral("messages.captions.records_informations"))
                         .arg(m_editedRecordNo)
                         .arg(GetEditedRecordsCount()));
}

void TrpsEditForm::SetEditedRecordNo(int number)
{
    m_editedRecordNo = number;
    RefreshStatusBarRecordsInformation();
}

void TrpsEditForm::EditedRecordsChange()
{
    RefreshStatusBarRecordsInformation();
}

QString TrpsEditForm::TranslateState(const kis::data::DataSet* dataSet) const
{
    if (!dataSet)
        return {};
    switch (dataSet->State()) {
    case kis::data::DataSetState::Browse:
        return GetMessage(QStringLiteral("messages.captions.dataset_state_browse"));
    case kis::data::DataSetState::Edit:
        return GetMessage(QStringLiteral("messages.captions.dataset_state_editation"));
    case kis::data::DataSetState::Insert:
        return GetMessage(QStringLiteral("messages.captions.dataset_state_inserting"));
    default:
        return {};
    }
}

void TrpsEditForm::DoMainDataSourceDataChange()
{
    // CurrentQueryEdge sets the guard while it probes for the first or last row; reacting to those
    // moves would recount the records and call UpdateActions again from inside itself.
    if (m_navigationGuard || m_destroying)
        return;
    SetFormCaption(QString());
    ColourNonDBRequiredControls();
    const TacQuery* query = GetMainQuery();
    // During an edit or insert only the caption and the required colours follow the data. The
    // count of records waits until the query is back out of that state.
    if (InEditOrInsert(query))
        return;
    // FillEditedRecords may touch the query, and DoMainDataSourceStateChange does its own refill
    // only while this flag is off, so the list is not built twice over.
    m_inDataChange = true;
    FillEditedRecords();
    m_inDataChange = false;
    if (GetCurrentDataSource() == GetMainDataSource())
        DoCurrentDataSourceDataChange();
    UpdateActions();
}

void TrpsEditForm::DoMainDataSourceStateChange()
{
    const TacQuery* query = GetMainQuery();
    // The state is written in red while there is an open edit or insert. The normal colour has to
    // be given explicitly, because SetStatusText keeps the old one otherwise.
    const QColor colour = InEditOrInsert(query) ? QColor(Qt::red) : palette().color(QPalette::WindowText);
    SetStatusText(1, GetMessage(QStringLiteral("messages.captions.dataset_state")).arg(TranslateState(query)),
                  colour);
    SetFormCaption(QString());
    // A new record once saved is one of the edited records, though no move followed its save.
    if (query && query->Active() && !InEditOrInsert(query) && !m_inDataChange && !m_navigationGuard)
        FillEditedRecords();
}

void TrpsEditForm::FillEditedRecords()
{
    if (m_destroying)
        return;
    // The list and the number are rebuilt from nothing on each call. Without an active query that
    // has an ID field the list stays empty and the number is 0.
    m_editedRecords.clear();
    TacQuery* query = GetMainQuery();
    int number = 0;
    if (query && query->Active() && query->FindField(QStringLiteral("ID"))) {
        // Every row is counted from a fetched buffer, so the current record is not moved.
        query->FetchAll();
        const int current = query->RecNo();
        const int idField = query->FieldByName(QStringLiteral("ID")).FieldNo();
        for (int row = 0; row < query->RecordCount(); ++row) {
            const QString id = query->ValueAt(row, idField).AsString();
            if (!m_editedRecords.contains(id))
                m_editedRecords << id;
            // The number is the count of distinct IDs met up to the current row, not the row
            // number itself. Take rows with IDs 5, 5, 7: at RecNo 2 the number is 1, because the
            // second 5 adds nothing, and at RecNo 3 it is 2. A RecNo of 0 leaves it at 0.
            if (row < current)
                number = static_cast<int>(m_editedRecords.size());
        }
    }
    SetEditedRecordNo(number);
}

void TrpsEditForm::DisableEditControls(QWidget* control)
{
    if (!control)
        return;
    const QColor inactive = QApplication::palette().color(QPalette::Inactive, QPalette::Window);
    for (QWidget* widget : ControlTree(control)) {
        if (!IsEditControl(widget) && !m_binder->IsBound(widget))
            continue;
        // Controls with a readOnly property stay usable for selecting and copying their text.
        // Bound controls without one, a combo box for instance, are made deaf to the mouse
        // instead, and the binder is set read-only at the end for all bound controls together.
        if (widget->metaObject()->indexOfProperty("readOnly") >= 0)
            widget->setProperty("readOnly", true);
        else if (m_binder->IsBound(widget))
            widget->setAttribute(Qt::WA_TransparentForMouseEvents, true);
        QPalette palette = widget->palette();
        palette.setColor(QPalette::Base, inactive);
        widget->setPalette(palette);
    }
    m_binder->SetReadOnly(true);
}

void TrpsEditForm::XPThemeChanged()
{
    TrpsMenuForm::XPThemeChanged();
    // The required marks are painted first and the inactive colour last, so in browse mode the
    // edit controls end up in the inactive colour of the new theme.
    ColourRequiredControls();
    if (m_editMode == emBrowse)
        DisableEditControls(pcEdit());
}

void TrpsEditForm::SetRights()
{
    TrpsMenuForm::SetRights();
    if ((AppCentre && AppCentre->TestModul()) || !FormInfo())
        return;
    for (int i = GetPagesCount() - 1; i >= 0; --i) {
        QWidget* page = GetPages(i);
        const TacFormInfoSecurityTag* tag = FormInfo()->GetSecurityTagsByPageName(page->objectName());
        // The lowest bit of the rights decides: 6 (binary 110) hides the page, 5 (binary 101)
        // leaves it. A page without a tag is not restricted.
        if (tag && (tag->Rights() & 1) == 0) {
            page->setEnabled(false);
            // The tab is hidden and not removed, so the remaining pages keep their indexes.
            // KeyDown tests isTabVisible for this reason when it steps through the pages.
            pcEdit()->setTabVisible(i, false);
        }
    }
}

// Pages.

void TrpsEditForm::PageControlsInitialize()
{
    MasterPageControlInitialize();
}

void TrpsEditForm::PageControlsFinalize()
{
    MasterPageControlFinalize();
}

void TrpsEditForm::MasterPageControlInitialize()
{
    QTabWidget* pages = pcEdit();
    for (int i = 0; i < pages->count(); ++i) {
        QWidget* page = pages->widget(i);
        page->setContextMenuPolicy(Qt::CustomContextMenu);
        // The lambda holds the page so that MainPopupOnPopup knows whose coordinates the point is
        // in. A second call without MasterPageControlFinalize in between would connect each page
        // twice and bring up the menu twice.
        connect(page, &QWidget::customContextMenuRequested, this,
                [this, page](const QPoint& point) { MainPopupOnPopup(page, point); });
    }
    // With one page there is nothing to choose, so the tab bar disappears and neither it nor the
    // page control is a stop for Tab.
    const bool single = pages->count() == 1;
    pages->tabBar()->setVisible(!single);
    pages->setFocusPolicy(single ? Qt::NoFocus : Qt::TabFocus);
    pages->tabBar()->setFocusPolicy(single ? Qt::NoFocus : Qt::TabFocus);
    // The user reorders the pages by dragging their tabs.
    pages->setMovable(!single);
}

void TrpsEditForm::MakePagesScrollable(QTabWidget* pages)
{
    static const char* const wrapped = "kisScrollablePage";
    for (int i = 0; pages && i < pages->count(); ++i) {
        QWidget* page = pages->widget(i);
        QLayout* layout = page->layout();
        // The mark makes a repeated call harmless: without it the layout that holds the scroll
        // area would itself be wrapped in another one. Pages without a layout are skipped, having
        // nothing to move.
        if (!layout || page->property(wrapped).toBool())
            continue;
        auto* controls = new QWidget;
        controls->setObjectName(page->objectName() + QStringLiteral("Controls"));
        // This has to come before a new layout is created for the page, because a widget accepts a
        // layout only when it has none. The controls become children of the new widget, and
        // page->layout() is null again afterwards.
        controls->setLayout(layout); // takes the layout off the page, with the controls it places
        auto* content = new QWidget;
        content->setObjectName(page->objectName() + QStringLiteral("Content"));
        auto* contentLayout = new QVBoxLayout(content);
        contentLayout->setContentsMargins(0, 0, 0, 0);
        contentLayout->addWidget(controls);
        // Room the controls do not take stays below them instead of stretching their groups.
        if (!(layout->expandingDirections() & Qt::Vertical))
            contentLayout->addStretch(1);
        auto* scroll = new QScrollArea(page);
        scroll->setObjectName(page->objectName() + QStringLiteral("Scroll"));
        // The page scrolls to the control that takes the focus; it is no stop of Tab or Enter.
        scroll->setFocusPolicy(Qt::NoFocus);
        scroll->setFrameShape(QFrame::NoFrame);
        scroll->setWidgetResizable(true);
        scroll->setSizeAdjustPolicy(QAbstractScrollArea::AdjustToContents);
        scroll->setWidget(content);
        auto* pageLayout = new QVBoxLayout(page);
        pageLayout->setContentsMargins(0, 0, 0, 0);
        pageLayout->addWidget(scroll);
        page->setProperty(wrapped, true);
    }
}

void TrpsEditForm::MasterPageControlFinalize()
{
    QTabWidget* pages = pcEdit();
    // Removes the connections made by MasterPageControlInitialize; the null slot argument covers
    // every connection of this signal to this editor.
    for (int i = 0; pages && i < pages->count(); ++i)
        disconnect(pages->widget(i), &QWidget::customContextMenuRequested, this, nullptr);
}

bool TrpsEditForm::OnEmptyPlace(const QWidget* page, const QPoint& point)
{
    // The deepest child at the point decides. Comparing meta objects matches plain QWidget and
    // QFrame exactly, not their descendants, so the containers that MakePagesScrollable puts under
    // the controls count as empty, while a real control there does not.
    const QWidget* child = page->childAt(point);
    return !child || qobject_cast<const QGroupBox*>(child) || qobject_cast<const QLabel*>(child) ||
           child->metaObject() == &QWidget::staticMetaObject ||
           child->metaObject() == &QFrame::staticMetaObject;
}

void TrpsEditForm::MainPopupOnPopup(QWidget* page, const QPoint& point)
{
    if (!OnEmptyPlace(page, point) || !m_popupMenu)
        return;
    // The menu shows the same actions as the toolbar, so their enabled states are brought up to
    // date just before it opens.
    UpdateActions();
    m_popupMenu->popup(page->mapToGlobal(point));
}

void TrpsEditForm::LoadFormSettings()
{
    TrpsMenuForm::LoadFormSettings();
    TacUserSettings* settings = UserSettings();
    if (!settings || !settings->Active() || GetPagesCount() < 2)
        return;
    const TacHourGlassCursor cursor;
    // The pages are collected before any tab moves, because each move renumbers the tabs and a
    // loop over live indexes could skip a page or meet it twice.
    QList<QWidget*> pages;
    for (int i = 0; i < GetPagesCount(); ++i)
        pages << GetPages(i);
    for (QWidget* page : pages) {
        const kis::Variant stored = settings->GetValue(PagesSettingsKey + page->objectName());
        if (!stored.IsNumeric())
            continue;
        const int index = stored.AsInt();
        // The present index is asked for anew, as earlier moves may have shifted the page. With
        // pages A, B, C stored as 2, 0, 1, moving A to 2 gives B, C, A, and B and C are then
        // already in place. A stored index beyond the present number of pages is ignored.
        const int from = pcEdit()->indexOf(page);
        if (index >= 0 && index < GetPagesCount() && index != from)
            pcEdit()->tabBar()->moveTab(from, index);
    }
}

void TrpsEditForm::SaveFormSettings()
{
    TrpsMenuForm::SaveFormSettings();
    TacUserSettings* settings = UserSettings();
    if (!settings || !settings->Active() || GetPagesCount() < 2)
        return;
    for (int i = 0; i < GetPagesCount(); ++i)
        settings->SetValue(PagesSettingsKey + GetPages(i)->objectName(), i);
}

// Keys and focus.

bool TrpsEditForm::eventFilter(QObject* watched, QEvent* event)
{
    // The first delivery of a key meant for this window, as the form base takes its own keys.
    if (event->type() == QEvent::KeyPress && watched->isWidgetType()) {
        auto* target = static_cast<QWidget*>(watched);
        QWidget* focus = QApplication::focusWidget();
        // An ignored key event travels up through the parents and passes this filter at each of
        // them. Accepting only the focused widget, or the window when nothing has the focus, makes
        // the editor act once for each key press.
        const bool firstDelivery = focus ? target == focus : target == window();
        const auto* key = static_cast<QKeyEvent*>(event);
        // Enter without modifiers, on either part of the keyboard, and F1 are left for the base
        // class's filter at the end of this method.
        const bool formKey = ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) &&
                              (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) ||
                             key->key() == Qt::Key_F1;
        if (firstDelivery && !formKey && (target == this || isAncestorOf(target)) &&
            KeyDown(static_cast<QKeyEvent*>(event)))
            return true;
        // Nothing to cancel (a cancelling action would have taken Escape as its key): Escape
        // closes the window as Ctrl+F4 does.
        if (firstDelivery && key->key() == Qt::Key_Escape && key->modifiers() == Qt::NoModifier &&
            (target == this || isAncestorOf(target)) && !InCellEditor(target) && actExit()->isEnabled()) {
            Later([this] { actExit()->trigger(); });
            return true;
        }
        // A cell's editor takes Escape to put the cell back; the record's changes are then
        // cancelled as Escape cancels them from any other control (a refused row among them).
        if (firstDelivery && key->key() == Qt::Key_Escape && key->modifiers() == Qt::NoModifier &&
            isAncestorOf(target) && InCellEditor(target))
            Later([this] {
                // CreateActions gives Escape to the cancel action, and this search finds whichever
                // enabled action holds that key. Only the first match is triggered. The key itself
                // is not swallowed here, so the cell's editor still receives it.
                for (QAction* action : actions())
                    if (action->isEnabled() && action->shortcuts().contains(QKeySequence(Qt::Key_Escape))) {
                        action->trigger();
                        return;
                    }
            });
    }
    return TrpsMenuForm::eventFilter(watched, event);
}

bool TrpsEditForm::KeyDown(QKeyEvent* key)
{
    const Qt::KeyboardModifiers modifiers = key->modifiers() & ~Qt::KeypadModifier;
    if (modifiers == Qt::NoModifier && (key->key() == Qt::Key_PageUp || key->key() == Qt::Key_PageDown)) {
        QAction* action = key->key() == Qt::Key_PageUp ? m_actPreviousRecord : m_actNextRecord;
        // The states are refreshed first so that the test does not rest on an old position. When
        // the move is impossible the key is returned unhandled, and the focused control can use it
        // for itself.
        UpdateActions();
        if (!action->isEnabled())
            return false;
        action->trigger();
        return true;
    }
    if (modifiers == Qt::ControlModifier && GetPagesCount() >= 2 &&
        (key->key() == Qt::Key_PageUp || key->key() == Qt::Key_PageDown)) {
        const int step = key->key() == Qt::Key_PageUp ? -1 : 1;
        const int count = GetPagesCount();
        for (int i = 1; i < count; ++i) {
            // Adding count keeps the remainder from going negative: with three pages and page 0
            // active, Ctrl+PageUp gives (0 - 1 + 3) % 3 = 2. The loop passes over hidden tabs and
            // stops short of a full circle, so with no other visible page the active one stays.
            const int index = (GetActivePageIndex() + step * i + count) % count;
            if (pcEdit()->isTabVisible(index)) {
                SetActivePageIndex(index);
                break;
            }
        }
        return true;
    }
    return false;
}

void TrpsEditForm::showEvent(QShowEvent* event)
{
    TrpsMenuForm::showEvent(event);
    // Spontaneous show events come from the window system, for instance when a minimized window is
    // restored; the focus is left where it was then.
    if (!event->spontaneous())
        Later([this] { FocusInitialization(); });
}

void TrpsEditForm::WidenForStatusBar()
{
    // The panels' texts come after the window took its size: a window narrower than its status
    // bar needs widens, as far as its area allows.
    QWidget* window = FormWindow();
    const QStatusBar* status = StatusBar();
    const int right =
        status->mapTo(this, QPoint(0, 0)).x() + std::max(status->width(), status->minimumSizeHint().width());
    // What is missing is measured in the form's own coordinates and added to the width of the
    // outer window. If the status bar needs to reach 900 in a form 820 wide, the window grows by
    // 80. It is never made narrower here.
    const int missing = right - width();
    if (missing <= 0 || window->isMaximized() || window->isMinimized())
        return;
    QRect area;
    if (const QMdiSubWindow* sub = MDISubWindow(); sub && sub->mdiArea())
        area = sub->mdiArea()->viewport()->rect();
    else if (const QScreen* screen = window->screen())
        area = screen->availableGeometry();
    QRect wider = window->geometry();
    wider.setWidth(wider.width() + missing);
    window->setGeometry(FitRectInto(wider, area));
}

void TrpsEditForm::DoAfterShow()
{
    TrpsMenuForm::DoAfterShow();
    WidenForStatusBar();
    const TVarList& params = InternalParameters();
    // A detail editor opened for duplication starts the duplicate by its action, so nothing
    // happens if the action is disabled at that moment.
    if (m_editMode == emOpen && m_editStatus == esDetail &&
        params.Exists(QLatin1String(csDetailDuplication)) &&
        params.GetValue(QLatin1String(csDetailDuplication)).AsInt() == 1)
        actDuplicateRecord()->trigger();
}

void TrpsEditForm::FocusInitialization()
{
    // A start control named in the properties takes precedence over everything else, including a
    // focus the user already has on a page. If it refuses the focus, the first page receives it.
    if (QWidget* start = m_editProperties->StartControl()) {
        const int page = FindPageByControl(start);
        if (page >= 0)
            SetActivePageIndex(page);
        if (!Focus(start) && GetPagesCount() > 0)
            GetPages(0)->setFocus();
        UpdateActions();
        return;
    }
    if (focusWidget() && isAncestorOf(focusWidget()) && pcEdit()->isAncestorOf(focusWidget()))
        return;
    for (int i = 0; i < GetPagesCount(); ++i) {
        for (QWidget* widget : ControlTree(GetPages(i))) {
            // Controls on tabs that are not in front are not visible, so in effect the search
            // finds the first Tab stop of the page being shown.
            if (widget != GetPages(i) && widget->isVisible() && widget->isEnabled() &&
                (widget->focusPolicy() & Qt::TabFocus)) {
                widget->setFocus();
                UpdateActions();
                return;
            }
        }
    }
}

void TrpsEditForm::FocusControlAfterInsert()
{
    // While the window is still being built the focus is not touched; showEvent arranges for it
    // later.
    if (Initializing() || Creating())
        return;
    if (QWidget* start = m_editProperties->StartControl())
        Focus(start);
    else
        FocusInitialization();
}

QString TrpsEditForm::GetFormInformation() const
{
    QString text = TrpsMenuForm::GetFormInformation();
    const TacQuery* query = GetMainQuery();
    if (!query || !query->Active())
        return text;
    if (const kis::data::Field* field = query->FindField(QStringLiteral("ID")))
        text = QStringLiteral("%1\rRecord ID: %2").arg(text, field->AsString());
    if (const kis::data::Field* field = query->FindField(QStringLiteral("ID_REFERENCE")))
        text = QStringLiteral("%1\rRecord ID_Reference: %2").arg(text, field->AsString());
    return QStringLiteral("%1\rTable name: %2").arg(text, m_editProperties->TableName);
}
