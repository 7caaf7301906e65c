/*
 * Lets the user manage the stored templates, filters or views of one list window, split into a
 * private and a public tab. FormThread reads the parameters and opens the settings store; after
 * that, showing the form or switching tabs reloads the list, and the selected row determines the
 * description and the enabled actions. New, Open and Duplicate go through Edit, which opens a
 * separate dialog and hands its answer to CloseModalEdit for saving. Names in the list lack the
 * kind prefix, so ItemName has to restore it before the settings are accessed.
 */
#include "rps_Templates.h"

#include "ui_rps_Templates.h"

#include "rps_FilterControl.h"
#include "rps_ObjectReference.h"

#include "repository/controls/rps_ImageList.h"
#include "repository/forms/rps_ClassCreator.h"
#include "repository/forms/rps_SettingsStore.h"

#include "appframe/centre/ac_CentreLink.h"
#include "appframe/db/ac_DBComponents.h"
#include "appframe/db/ac_DBUtils.h"
#include "appframe/db/ac_ErrorDisplay.h"
#include "appframe/models/ac_UserSettings.h"
#include "appframe/ui/ac_Dialogs.h"
#include "appframe/ui/ac_ModalResult.h"
#include "appframe/ui/ac_WaitCursor.h"

#include "ui/Grid.h"

#include <QAction>
#include <QBoxLayout>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabBar>

namespace {

const TacClassRegistrar registrar(TrpsTemplates::staticMetaObject);

// A function-local static is created on first use, so a writer can be registered during static
// initialisation too. It starts empty, which NewContent checks.
TrpsTemplateLayoutWriter& LayoutWriter()
{
    static TrpsTemplateLayoutWriter writer;
    return writer;
}

// A description is kept as its lines, each ended by CR LF.
QByteArray DescriptionBytes(const QString& text)
{
    QByteArray bytes;
    if (text.isEmpty())
        return bytes;
    // Carriage returns are removed first so that none is doubled: "a\nb" and "a\r\nb" both become
    // "a\r\nb\r\n". An empty text has already returned as no bytes at all.
    const QStringList lines = QString(text).remove(u'\r').split(u'\n');
    for (const QString& line : lines)
        bytes += line.toUtf8() + "\r\n";
    return bytes;
}

QString DescriptionText(const QByteArray& bytes)
{
    QString text = QString::fromUtf8(bytes);
    // The final CR LF ends the last line and does not begin an empty one, so it is dropped before
    // the rest are turned into plain line feeds.
    if (text.endsWith(QLatin1String("\r\n")))
        text.chop(2);
    return text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
}

} // namespace

void SetTemplateLayoutWriter(TrpsTemplateLayoutWriter writer)
{
    LayoutWriter() = std::move(writer);
}

TrpsTemplates::TrpsTemplates(QObject* owner, const TVarList* parameters, const TVarList* internalParameters)
    : TrpsDialogForm(owner, parameters, internalParameters), m_ui(std::make_unique<Ui::TrpsTemplates>()),
      m_store(std::make_unique<TrpsSettingsStore>())
{
    m_ui->setupUi(pnlClient());
    resize(496, 416);
    setMinimumSize(450, 300);
    m_ui->TC->addTab(QStringLiteral("&Privátní"));
    m_ui->TC->addTab(QStringLiteral("&Veřejné"));
    m_ui->TC->setExpanding(false);
    m_ui->TC->setDrawBase(false);

    // New, Duplicate and Delete on the left of the bottom row; Edit and Cancel at its right.
    auto* bottom = qobject_cast<QBoxLayout*>(pnlBottom()->layout());
    bottom->insertWidget(0, m_ui->pnlActions);
    Button2()->setText(QStringLiteral("&Zrušit"));
    Button2()->setToolTip(QStringLiteral("Zrušit"));
    BindButton(m_ui->cxButton1, m_ui->actNew);
    BindButton(m_ui->cxButton3, m_ui->actDuplikate);
    BindButton(Button1(), m_ui->actOpen);
    BindButton(m_ui->cxButton2, m_ui->actDelete);
    Button1()->setDefault(false);

    for (QAction* action : {m_ui->actNew, m_ui->actOpen, m_ui->actDuplikate, m_ui->actDelete}) {
        AssignActionImage(action);
        addAction(action);
    }
    // Enter on the list edits the item, as a double click does.
    m_ui->actOpen->setShortcut(QKeySequence(Qt::Key_Return));
    // The key works only while a widget holding the action has the focus, which is why the action
    // is also added to the list itself.
    m_ui->actOpen->setShortcutContext(Qt::WidgetShortcut);
    m_ui->ListBox->addAction(m_ui->actOpen);
    connect(m_ui->actNew, &QAction::triggered, this, &TrpsTemplates::actNewExecute);
    connect(m_ui->actOpen, &QAction::triggered, this, &TrpsTemplates::actOpenExecute);
    connect(m_ui->actDuplikate, &QAction::triggered, this, &TrpsTemplates::actDuplikateExecute);
    connect(m_ui->actDelete, &QAction::triggered, this, &TrpsTemplates::actDeleteExecute);
    connect(m_ui->ListBox, &QListWidget::itemDoubleClicked, m_ui->actOpen, &QAction::trigger);
    connect(m_ui->ListBox, &QListWidget::currentRowChanged, this, [this] {
        ShowDescription();
        UpdateActions();
    });
    // Connected after the tabs exist, since adding the first tab changes the current index and
    // would already call TCChange.
    connect(m_ui->TC, &QTabBar::currentChanged, this, &TrpsTemplates::TCChange);
    UpdateActions();
}

// Defined here, where Ui::TrpsTemplates is a complete type, as the unique_ptr needs for deleting
// it.
TrpsTemplates::~TrpsTemplates() = default;

TacUserSettings* TrpsTemplates::Settings() const
{
    return m_store->Settings();
}

QTabBar* TrpsTemplates::TC() const
{
    return m_ui->TC;
}

QListWidget* TrpsTemplates::ListBox() const
{
    return m_ui->ListBox;
}

QPlainTextEdit* TrpsTemplates::Memo() const
{
    return m_ui->Memo;
}

QAction* TrpsTemplates::actNew() const
{
    return m_ui->actNew;
}

QAction* TrpsTemplates::actOpen() const
{
    return m_ui->actOpen;
}

QAction* TrpsTemplates::actDuplikate() const
{
    return m_ui->actDuplikate;
}

QAction* TrpsTemplates::actDelete() const
{
    return m_ui->actDelete;
}

// All six parameters are required; the first missing one is reported and ends the set-up before
// the store is opened, so the actions stay disabled.
void TrpsTemplates::FormThread()
{
    TrpsDialogForm::FormThread();
    if (CloseForm())
        return;
    kis::Variant values[6];
    // The order counts: the values are picked up by index below, so both places have to change
    // together.
    const char* const names[6] = {csTemplateKind,    csTemplateLastItem,   csTemplateFormClass,
                                  csTemplateCaption, csTemplateActiveView, csTemplateFilterControl};
    for (int i = 0; i < 6; ++i) {
        if (!InternalParameters().Exists(QLatin1String(names[i]))) {
            ExpectedParamNotExist(QLatin1String(names[i]));
            return;
        }
        values[i] = ParamValue(InternalParameters(), QLatin1String(names[i]));
    }
    // Clamped so that the cast gives a declared kind: -1 becomes tfTemplates and 7 becomes
    // tfViews.
    m_kind = static_cast<TTypeFormTemplate>(std::clamp(values[0].AsInt(), 0, 2));
    m_lastItem = values[1].AsString();
    m_formClass = values[2].AsString();
    m_callCaption = values[3].AsString();
    // A reference to an object that has gone resolves to none and is not used.
    m_activeView = ReferencedObject<kis::ui::Grid>(values[4].AsString());
    m_filterControl = ReferencedObject<TrpsFilterControl>(values[5].AsString());

    // Needs m_formClass, which forms the domain, so it comes after the parameters have been read.
    m_store->Open(QString(), TemplatesDomain(m_formClass), Logger());
    if (TacTransaction* transaction = m_store->Transaction())
        transaction->setObjectName(QStringLiteral("traTemplates"));
    // From here on the filtered count and items that LoadTemplates reads are narrowed by the name
    // of this kind.
    if (TacUserSettings* settings = Settings())
        settings->SetFilter(TemplateKindName(m_kind));
    SetFormCaption(GetMessage(QStringLiteral("messages.captions.") + TemplateKindName(m_kind)));
    UpdateActions();
}

void TrpsTemplates::SetFormCaption(const QString& caption)
{
    // Passing both texts to one arg call replaces them in a single pass, so a "%1" or "%2" inside
    // a caption is left as it is. m_callCaption has to be set before this is called.
    TrpsDialogForm::SetFormCaption(QStringLiteral(" %1 seznamu \"%2\"").arg(caption, m_callCaption));
}

void TrpsTemplates::showEvent(QShowEvent* event)
{
    TrpsDialogForm::showEvent(event);
    TCChange();
}

bool TrpsTemplates::PublicTab() const
{
    // Index 1 is the public tab because the constructor adds it second.
    return m_ui->TC->currentIndex() == 1;
}

QString TrpsTemplates::SelectedName() const
{
    const QListWidgetItem* item = m_ui->ListBox->currentItem();
    // A list can have a current item that is not selected, so both are required before a name
    // counts.
    return item && item->isSelected() ? item->text() : QString();
}

// The reverse of TemplateItemName: for views, "Léto.2026" becomes "Views.Léto.2026".
QString TrpsTemplates::ItemName(const QString& name) const
{
    return TemplateKindName(m_kind) + u'.' + name;
}

// Null when nothing is selected or the settings are not active; the Open and Duplicate actions
// then do nothing.
TacUserSetting* TrpsTemplates::SelectedSetting() const
{
    const QString name = SelectedName();
    TacUserSettings* settings = Settings();
    return !name.isEmpty() && settings && settings->Active() ? settings->GetSetting(ItemName(name)) : nullptr;
}

void TrpsTemplates::LoadTemplates()
{
    // Clearing and filling would otherwise emit currentRowChanged and run ShowDescription in
    // between. Since the signal is blocked, the actions are updated explicitly at the end.
    const QSignalBlocker blocker(m_ui->ListBox);
    m_ui->ListBox->clear();
    m_ui->Memo->clear();
    TacUserSettings* settings = Settings();
    if (settings && settings->Active()) {
        for (int i = 0; i < settings->GetFilteredCount(); ++i) {
            const TacUserSetting* setting = settings->GetFilteredSetting(i);
            // The settings hold private and public items together; only those matching the current
            // tab are listed.
            if (!setting || setting->Public() != PublicTab())
                continue;
            m_ui->ListBox->addItem(TemplateItemName(setting->Name(), m_kind));
        }
    }
    UpdateActions();
}

// Reloads the list for the current tab, then leaves the focus and the selection of the first row
// to a deferred call. It also serves as the general refresh after saving and deleting, so the
// selection returns to the first row.
void TrpsTemplates::TCChange()
{
    LoadTemplates();
    Later([this] {
        Focus(m_ui->ListBox);
        if (m_ui->ListBox->count() > 0) {
            m_ui->ListBox->setCurrentRow(0);
            m_ui->ListBox->item(0)->setSelected(true);
        }
        // An empty list emits no row change, so the description and the actions are refreshed
        // directly as well.
        ShowDescription();
        UpdateActions();
    });
}

void TrpsTemplates::ShowDescription()
{
    const QString name = SelectedName();
    TacUserSettings* settings = Settings();
    if (name.isEmpty() || !settings || !settings->Active()) {
        m_ui->Memo->clear();
        return;
    }
    const std::optional<QByteArray> description = settings->ReadDescription(ItemName(name));
    // An item without a stored description shows an empty memo, the same as one whose description
    // is empty.
    m_ui->Memo->setPlainText(description ? DescriptionText(*description) : QString());
}

void TrpsTemplates::UpdateActions()
{
    const bool active = Settings() && Settings()->Active();
    // New needs only active settings; the other three actions also need a selected item.
    const bool selected = active && !SelectedName().isEmpty();
    m_ui->actNew->setEnabled(active);
    m_ui->actOpen->setEnabled(selected);
    m_ui->actDuplikate->setEnabled(selected);
    m_ui->actDelete->setEnabled(selected);
}

// Passes the item to the edit dialog through the class creator's internal parameters and reads the
// dialog's answer from the same place. Nothing is saved unless the dialog ends with mrOk.
void TrpsTemplates::Edit(TTemplatesState state, const QString& name, const QString& description,
                         bool availability)
{
    TrpsClassCreator& creator = ClassCreator();
    // Only a new item starts from cleared parameters; in the other cases entries not set below
    // stay as they are.
    if (state == tsNew) {
        creator.Parameters().Clear();
        creator.InternalParameters().Clear();
    }
    if (!creator.SetClassName(QStringLiteral("TrpsTemplatesEdit"), false))
        return;
    TVarList& parameters = creator.InternalParameters();
    parameters.PutValue(QLatin1String(csTemplateKind), static_cast<int>(m_kind));
    parameters.PutValue(QLatin1String(csTemplateState), static_cast<int>(state));
    parameters.PutValue(QLatin1String(csTemplateName), name);
    parameters.PutValue(QLatin1String(csTemplateDescription), description);
    parameters.PutValue(QLatin1String(csTemplateAvailability), availability);
    // The dialog gets the room left for the user's own name, because it depends on the domain and
    // the kind.
    parameters.PutValue(QLatin1String(csTemplatePathLength),
                        TemplateNameMaxLength(TemplatesDomain(m_formClass), m_kind));
    parameters.PutValue(QLatin1String(csResultParam), false);
    if (creator.CreateClassAndShowModal() != mrOk)
        return;
    // CloseModalEdit reports a failed save by throwing; the message is shown here, at the end of
    // the chain.
    try {
        CloseModalEdit(creator.InternalParameters());
    } catch (const std::exception& error) {
        ShowFailure(error, {});
    }
}

// Takes a filter from the filter control, and a template or view from the grid through the
// registered writer, whose second argument is true for views only. None means that the source is
// missing, which CloseModalEdit turns into an error for a new item.
std::optional<QByteArray> TrpsTemplates::NewContent() const
{
    if (m_kind == tfFilters) {
        if (m_filterControl)
            return m_filterControl->Write();
        return std::nullopt;
    }
    if (m_activeView && LayoutWriter())
        return LayoutWriter()(*m_activeView, m_kind == tfViews);
    return std::nullopt;
}

// Stores the dialog's answer in the order content, description, availability, and then saves them
// in one step. A failure along the way becomes an EInsertTemplateError for Edit to show.
void TrpsTemplates::CloseModalEdit(const TVarList& internalParameters)
{
    TacHourGlassCursor cursor;
    TacUserSettings* settings = Settings();
    // Without the calling window's grid view nothing is stored.
    if (!m_activeView || !settings)
        return;
    const QString text = GetMessage(QStringLiteral("messages.errors.template_saving_failed"));
    try {
        const auto state = static_cast<TTemplatesState>(
            ParamValue(internalParameters, QLatin1String(csTemplateState)).AsInt());
        const QString key =
            ItemName(ParamValue(internalParameters, QLatin1String(csTemplateName)).AsString());
        // Stays empty for tsOpen, so editing an item writes its description and availability but
        // leaves its stored content alone.
        std::optional<QByteArray> content;
        if (state == tsNew) {
            content = NewContent();
            if (!content)
                throw EInsertTemplateError(text, this);
        } else if (state == tsDuplikate) {
            // The item selected in the list, found by its name whatever order the list shows.
            content = settings->ReadBlobValue(ItemName(SelectedName()));
            if (!content)
                throw EInsertTemplateError(text, this);
        }
        if (content)
            settings->WriteBlobValue(key, content);
        settings->WriteDescription(
            key, DescriptionBytes(
                     ParamValue(internalParameters, QLatin1String(csTemplateDescription)).AsString()));
        // Looks the item up under its key, so this has to follow the writes above.
        settings->GetSetting(key)->SetPublic(
            ParamValue(internalParameters, QLatin1String(csTemplateAvailability)).AsBool());
        settings->SaveOrRaise();
    } catch (const std::exception& error) {
        // What the database refused is dropped, so it is not offered to it again.
        try {
            // A failure of the refresh itself is swallowed, so that the original error is the one
            // reported.
            settings->Refresh();
        } catch (const std::exception&) {
        }
        // An error raised above already carries its text and passes unchanged. Others get the
        // translated database message, or the general text when there is no translation.
        if (dynamic_cast<const EInsertTemplateError*>(&error))
            throw;
        throw EInsertTemplateError(TranslateDatabaseError(error, text).value_or(text), this);
    }
    // Reached only after a successful save.
    TCChange();
}

void TrpsTemplates::actNewExecute()
{
    // The new item's availability starts from the tab in view: true on the public tab, false on
    // the private one.
    Edit(tsNew, QString(), QString(), PublicTab());
}

void TrpsTemplates::actOpenExecute()
{
    // The description comes from the memo, which shows that of the selected item, so it is not
    // read from the settings again.
    if (const TacUserSetting* setting = SelectedSetting())
        Edit(tsOpen, SelectedName(), m_ui->Memo->toPlainText(), setting->Public());
}

void TrpsTemplates::actDuplikateExecute()
{
    // Only name, description and availability go to the dialog. The content is copied in
    // CloseModalEdit from the item selected in the list, so the selection must still be the same
    // then.
    if (const TacUserSetting* setting = SelectedSetting())
        Edit(tsDuplikate, SelectedName(), m_ui->Memo->toPlainText(), setting->Public());
}

void TrpsTemplates::actDeleteExecute()
{
    const QString name = SelectedName();
    TacUserSettings* settings = Settings();
    if (name.isEmpty() || !settings)
        return;
    // Any answer but Yes, including a closed dialog, leaves the item in place.
    if (acMessageDlg(MessageWithParam(QStringLiteral("messages.confirmations.delete_record_ex"), name),
                     mtConfirmation, {mbYes, mbNo}, 0) != mrYes)
        return;
    try {
        settings->Delete(ItemName(name));
        settings->Save();
    } catch (const std::exception& error) {
        ShowFailure(error, {});
    }
    // Runs after a failure too, so the list is rebuilt from what the settings hold at that point.
    TCChange();
}

void TrpsTemplates::ShowFailure(const std::exception& error, const QString& text)
{
    // The general error dialog appears only when HandleDatabaseError returns false, so the user is
    // not told twice.
    if (!HandleDatabaseError(error, text))
        acShowDatabaseException(error, text, this);
}
