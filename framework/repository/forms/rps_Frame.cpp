/*
 * Gives a frame its own stored settings and a class creator that follows the form around it. The
 * constructor does only what needs no finished object; AfterConstruction opens the store and
 * loads. WriteSettings saves when the surrounding TrpsForm closes, or else from BeforeDestruction,
 * and event() moves the class creator and the watch to the new form when the parent changes. The
 * grid helpers at the end turn rows into lists of ID keys and such lists back into a selection.
 */
#include "rps_Frame.h"

#include "rps_ClassCreator.h"
#include "rps_Form.h"
#include "rps_SettingsStore.h"

#include "appframe/centre/ac_CentreLink.h"
#include "appframe/db/ac_ErrorDisplay.h"
#include "appframe/models/ac_UserSettings.h"
#include "appframe/runtime/ac_Logger.h"

#include "data/DataSetModel.h"
#include "ui/FilterProxy.h"
#include "ui/Grid.h"
#include "ui/WindowMnemonics.h"

#include <QDateTimeEdit>
#include <QEvent>
#include <QStringList>

namespace {

const TacClassRegistrar registrar(TrpsFrame::staticMetaObject);

} // namespace

TrpsFrame::TrpsFrame(QWidget* parent, const TVarList* parameters, const TVarList* internalParameters)
    : TacFrame(parent, parameters, internalParameters),
      m_classCreator(std::make_unique<TrpsClassCreator>(this)),
      m_settings(std::make_unique<TrpsSettingsStore>())
{
    UpdateClassCreatorParameters();
}

// Written when the window closed; the store writes nothing from here.
TrpsFrame::~TrpsFrame() = default;

TacTransaction* TrpsFrame::UserSettingsTransaction() const
{
    return m_settings->Transaction();
}

TacUserSettings* TrpsFrame::UserSettings() const
{
    return m_settings->Settings();
}

// Runs once, after the constructors, because SettingsDomain asks the virtual metaObject() for the
// class name, which inside this class's constructor would still be TrpsFrame. The store is opened
// before LoadFrameSettings, and AfterCreate comes last, with the form already watched.
void TrpsFrame::AfterConstruction()
{
    if (m_constructed)
        return;
    m_constructed = true;
    ConnectTransactions(*this, DefaultLogger());
    try {
        m_settings->Open(QStringLiteral("usFrameInfo"), SettingsDomain(), DefaultLogger());
    } catch (const std::exception& e) {
        acShowDatabaseException(e, CentreMessage(QStringLiteral("messages.errors.cannot_load_form_settings")),
                                this);
    }
    LoadFrameSettings();
    AssignDateEditGlyph(this);
    WatchFormClosing();
    AfterCreate();
}

QString TrpsFrame::SettingsDomain()
{
    // With the report name Sales, the class TrpsFrame gets "Frames.TrpsFrame.Sales", so one frame
    // class keeps separate settings for each report.
    QString domain = QStringLiteral("Frames.") + QLatin1String(metaObject()->className());
    const kis::Variant report = ParamValue(InternalParameters(), QStringLiteral("ReportName"));
    if (!report.IsEmptyOrNull() && !report.AsString().isEmpty())
        domain += u'.' + report.AsString();
    return domain;
}

void TrpsFrame::BeforeDestruction()
{
    WriteSettings();
}

void TrpsFrame::WriteSettings()
{
    // Both the closing form and BeforeDestruction lead here; the first call writes and later ones
    // do nothing. A frame that AfterConstruction has not reached has loaded nothing, so it writes
    // nothing.
    if (m_written || !m_constructed)
        return;
    m_written = true;
    SaveFrameSettings();
    m_settings->Save();
}

void TrpsFrame::UpdateClassCreatorParameters()
{
    TacForm* form = ParentForm();
    m_classCreator->SetCallForm(form);
    m_classCreator->SetClassOwner(form ? static_cast<QObject*>(form) : this);
}

void TrpsFrame::WatchFormClosing()
{
    auto* form = qobject_cast<TrpsForm*>(ParentForm());
    // Stopping at the same form keeps FormClosing from being connected twice. A parent form that
    // is no TrpsForm counts as none.
    if (form == m_watchedForm)
        return;
    if (m_watchedForm)
        disconnect(m_watchedForm, nullptr, this, nullptr);
    m_watchedForm = form;
    if (form)
        connect(form, &TrpsForm::FormClosing, this, &TrpsFrame::WriteSettings);
}

bool TrpsFrame::event(QEvent* event)
{
    const bool result = TacFrame::event(event);
    if (event->type() == QEvent::ParentChange) {
        UpdateClassCreatorParameters();
        if (m_constructed)
            WatchFormClosing();
    }
    // A frame shown in a window (another page of the administration, say) brings controls of its
    // own: the window gives out its Alt letters anew.
    if (event->type() == QEvent::Show && !event->spontaneous())
        for (QWidget* owner = parentWidget(); owner; owner = owner->parentWidget())
            if (qobject_cast<TrpsForm*>(owner)) {
                // The nearest TrpsForm gets the new letters. Show events sent by the window
                // system, such as a restore, are kept out by the spontaneous test.
                kis::ui::AssignWindowMnemonics(*owner);
                break;
            }
    return result;
}

void TrpsFrame::AssignDateEditGlyph(QWidget* control)
{
    if (!control)
        return;
    if (auto* date = qobject_cast<QDateTimeEdit*>(control);
        date && date->displayedSections() & QDateTimeEdit::DaySection)
        date->setCalendarPopup(true);
    // Direct children only, since the recursion reaches the rest; searching all descendants at
    // each level would visit deep controls repeatedly.
    const QList<QWidget*> children = control->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly);
    for (QWidget* child : children)
        AssignDateEditGlyph(child);
}

QString TrpsFrame::BracketStr(const QString& text, bool emptyIfEmpty)
{
    if (emptyIfEmpty && text.isEmpty())
        return {};
    return u'(' + text + u')';
}

namespace {

const QString KeyField = QStringLiteral("ID");

// The column of the grid's rows that holds their key; -1 when they have none.
int KeyColumn(const kis::ui::Grid& view)
{
    const QAbstractItemModel* rows = view.SourceModel();
    // Without a source model the loop ends at once, so a result of 0 or more also tells the
    // callers that SourceModel() is not null, which KeyOf relies on.
    for (int column = 0; rows && column < rows->columnCount(); ++column)
        if (rows->headerData(column, Qt::Horizontal, kis::data::DataSetModel::FieldNameRole)
                .toString()
                .compare(KeyField, Qt::CaseInsensitive) == 0)
            return column;
    return -1;
}

QVariant KeyOf(const kis::ui::Grid& view, int keyColumn, int sourceRow)
{
    return view.SourceModel()->index(sourceRow, keyColumn).data(Qt::EditRole);
}

} // namespace

void TrpsFrame::SelectRecordsInGrid(const QString& list, kis::ui::Grid* view)
{
    // One pair of brackets round the whole text is required: "(12,15)" passes, while "12,15",
    // "(1)(2)" and "()" leave the grid as it is.
    if (!view || list.size() <= 2 || !list.startsWith(u'(') || list.indexOf(u')') != list.size() - 1)
        return;
    try {
        const int keyColumn = KeyColumn(*view);
        const QStringList entries = list.mid(1, list.size() - 2).split(u',', Qt::SkipEmptyParts);
        if (keyColumn < 0 || entries.isEmpty())
            return;
        const int count = view->SourceModel()->rowCount();
        std::vector<int> found;
        for (const QString& entry : entries)
            for (int row = 0; row < count; ++row)
                if (KeyOf(*view, keyColumn, row).toString() == entry.trimmed()) {
                    found.push_back(row);
                    break;
                }
        // The rows follow the order of the list, so the focus goes to the last listed key that was
        // found: with 12 in row 0 and 15 in row 3, "(15,12)" gives 3, 0 and focuses row 0. Calling
        // back() on an empty vector would be undefined.
        if (!found.empty())
            view->SetFocusedSourceRow(found.back());
        view->SelectSourceRows(found);
    } catch (const std::exception& error) {
        acShowDatabaseException(error, QString(), view);
    }
}

void TrpsFrame::FillRecordsToList(const kis::ui::Grid* view, QStringList* list, bool selectedOnly)
{
    if (!view || !list)
        return;
    // Cleared before the key column is looked up, so a grid without one gives an empty list, not
    // the old content.
    list->clear();
    const int keyColumn = KeyColumn(*view);
    if (keyColumn < 0)
        return;
    std::vector<int> rows;
    if (selectedOnly) {
        rows = view->SelectedSourceRows();
    } else {
        // Takes the rows the filter lets through, in the order shown, and maps each to its source
        // row, because KeyOf reads the source model.
        const kis::ui::FilterProxy* shown = view->FilterModel();
        for (int row = 0; row < shown->rowCount(); ++row)
            rows.push_back(shown->mapToSource(shown->index(row, 0)).row());
    }
    for (const int row : rows) {
        const QVariant key = KeyOf(*view, keyColumn, row);
        if (key.isNull() || !key.isValid())
            continue;
        const QString text = key.toString();
        if (!list->contains(text, Qt::CaseInsensitive))
            list->append(text);
    }
}

QString TrpsFrame::GetRecordsAsCommaText(const kis::ui::Grid* view, bool selectedOnly)
{
    try {
        QStringList keys;
        FillRecordsToList(view, &keys, selectedOnly);
        // The text has no brackets; BracketStr adds the ones SelectRecordsInGrid expects.
        return keys.join(u',');
    } catch (const std::exception& error) {
        acShowDatabaseException(error, QString(), nullptr);
        return {};
    }
}
