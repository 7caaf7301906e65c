/*
 * Runs the designer's main window, which edits a report's layout, script, parameters and queries
 * and shows a preview. The page, the structure tree and the property panel all work on elements of
 * the report's own layout, and SelectElement brings them to the same element. Edits end in
 * Changed, which marks the report modified and fills the tree again. While the code itself fills
 * widgets it sets m_filling, so that their signals are not taken for the user's edits. Previewing,
 * saving and closing pass through optional callbacks of the host, and closing detaches the widgets
 * from the layout before the host is told.
 */
#include "DesignerWindow.h"

#include "DesignCanvas.h"
#include "Document.h"
#include "Layout.h"
#include "LayoutXml.h"
#include "Pipeline.h"
#include "PreviewWindow.h"
#include "PropertyPanel.h"
#include "Report.h"
#include "ReportError.h"
#include "ScriptFunctions.h"

#include "ui_DesignerWindow.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QEventLoop>
#include <QFileDialog>
#include <QFontDatabase>
#include <QHeaderView>
#include <QInputDialog>
#include <QMessageBox>
#include <QSaveFile>

namespace kis::report {

namespace {

struct InsertChoice
{
    ElementType Type;
    const char* Text;
};

// Menu and toolbar are both built from this table, in its order. The texts are UTF-8 and have to
// go through QString::fromUtf8; the ampersand marks the access key.
constexpr InsertChoice InsertChoices[] = {
    {ElementType::Text, "&Text"},
    {ElementType::DataText, "&Datové pole"},
    {ElementType::Variable, "&Proměnná (součet, počet...)"},
    {ElementType::SystemVariable, "&Systémová proměnná (stránka, datum...)"},
    {ElementType::Line, "Čár&a"},
    {ElementType::Shape, "T&var"},
    {ElementType::Image, "&Obrázek"},
    {ElementType::DataImage, "Obrázek z &pole"},
    {ElementType::Chart, "&Graf"},
    {ElementType::SubReport, "Pod&sestava"},
};

// The order must match the header labels set in the constructor, since the values serve as column
// numbers.
enum ParameterColumn
{
    ColName,
    ColUserName,
    ColCaption,
    ColType,
    ColValue
};

// Runs parallel to ParamTypes: the index chosen in the combo box picks the type there, so an entry
// added to one table needs its partner at the same place in the other.
const char* const ParamTypeCaptions[] = {"Text",   "Celé číslo",       "Číslo",
                                         "Datum",  "Datum a čas",      "Ano/Ne",
                                         "Částka", "Velké celé číslo", "Číslo s jednoduchou přesností"};
const ParamType ParamTypes[] = {ParamType::String,   ParamType::Integer,  ParamType::Float,
                                ParamType::Date,     ParamType::DateTime, ParamType::Boolean,
                                ParamType::Currency, ParamType::LargeInt, ParamType::Single};

// Writes dates, Ano/Ne and the decimal comma in the form ValueOf() reads: 1.5 is shown as 1,5.
QString ValueText(const Variant& value)
{
    switch (value.Type()) {
    case VariantType::Date:
        return value.AsDate().toString(QStringLiteral("d.M.yyyy"));
    case VariantType::DateTime:
        return value.AsDateTime().toString(QStringLiteral("d.M.yyyy H:mm"));
    case VariantType::Bool:
        return value.AsBool() ? QStringLiteral("Ano") : QStringLiteral("Ne");
    case VariantType::Double:
        return QString::number(value.AsDouble()).replace(QLatin1Char('.'), QLatin1Char(','));
    default:
        return value.AsString();
    }
}

// A value typed in the parameter table; an empty text has none.
Variant ValueOf(const QString& text, ParamType type)
{
    // Text that does not fit the type is kept as text, so the user's entry stays in the table:
    // "12x" for an integer remains "12x".
    const QString t = text.trimmed();
    if (t.isEmpty())
        return {};
    bool ok = false;
    switch (type) {
    case ParamType::Integer:
    case ParamType::LargeInt: {
        const qlonglong n = t.toLongLong(&ok);
        return ok ? Variant(n) : Variant(t);
    }
    case ParamType::Float:
    case ParamType::Single: {
        // The replacement works on a copy, as the fallback needs the text as it was typed. "2,5"
        // becomes 2.5, and a point is accepted as well.
        const double d = QString(t).replace(QLatin1Char(','), QLatin1Char('.')).toDouble(&ok);
        return ok ? Variant(d) : Variant(t);
    }
    case ParamType::Currency: {
        const std::optional<Currency> money = Currency::FromString(t);
        return money ? Variant(*money) : Variant(t);
    }
    case ParamType::Date: {
        const QDate d = QDate::fromString(t, QStringLiteral("d.M.yyyy"));
        return d.isValid() ? Variant(d) : Variant(t);
    }
    case ParamType::DateTime: {
        // A date without a time is taken as midnight of that day.
        QDateTime d = QDateTime::fromString(t, QStringLiteral("d.M.yyyy H:mm"));
        if (!d.isValid())
            d = QDateTime(QDate::fromString(t, QStringLiteral("d.M.yyyy")), QTime(0, 0));
        return d.isValid() ? Variant(d) : Variant(t);
    }
    case ParamType::Boolean:
        // There is no fallback to text here: whatever is not Ano, 1 or true means no.
        return Variant(t.compare(QLatin1String("Ano"), Qt::CaseInsensitive) == 0 || t == QLatin1String("1") ||
                       t.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0);
    case ParamType::String:
        break;
    }
    return Variant(t);
}

} // namespace

DesignerWindow::DesignerWindow(Report& report, QWidget* parent)
    : QMainWindow(parent), m_ui(std::make_unique<Ui::DesignerWindow>()), m_report(report)
{
    m_ui->setupUi(this);
    // The object outlives its closing, so code that follows ExecModal can still use it.
    setAttribute(Qt::WA_DeleteOnClose, false);
    Layout& layout = m_report.Template();
    BuildInsertActions();

    // The entries carry the factor as their data, so 150 % gives SetZoom 1.5.
    auto* zoom = new QComboBox;
    zoom->setObjectName(QStringLiteral("cbZoom"));
    for (int percent : {75, 100, 150, 200, 300})
        zoom->addItem(QStringLiteral("%1 %").arg(percent), percent / 100.0);
    zoom->setCurrentIndex(1);
    m_ui->tbComponents->addSeparator();
    m_ui->tbComponents->addWidget(zoom);
    connect(zoom, &QComboBox::currentIndexChanged, this,
            [this, zoom] { m_ui->canvas->SetZoom(zoom->currentData().toDouble()); });

    // The combo box got its index before it was connected, so the first zoom has to be set by
    // hand.
    m_ui->canvas->SetZoom(zoom->currentData().toDouble());
    m_ui->canvas->SetTemplate(&layout);
    // The panel gets functions, not lists, so what it offers reflects the queries and pipelines at
    // the moment it asks.
    m_ui->properties->PipelineNames = [this] { return PipelineNames(); };
    m_ui->properties->FieldNames = [this](const QString& pipeline) { return FieldNames(pipeline); };
    connect(m_ui->canvas, &DesignCanvas::SelectionChanged, this, &DesignerWindow::SelectElement);
    connect(m_ui->canvas, &DesignCanvas::LayoutChanged, this, &DesignerWindow::Changed);
    // The rebuild is queued, so the page is built anew after the panel has finished handling the
    // edit that raised the signal.
    connect(m_ui->properties, &PropertyPanel::PropertyChanged, this, [this] {
        Changed();
        QMetaObject::invokeMethod(m_ui->canvas, &DesignCanvas::Rebuild, Qt::QueuedConnection);
    });
    // The tree keeps elements as void pointers made from Element*, so they must be cast back to
    // exactly that type.
    connect(m_ui->tvStructure, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* item) {
        if (!m_filling && item)
            SelectElement(static_cast<Element*>(item->data(0, Qt::UserRole).value<void*>()));
    });

    connect(m_ui->mniFileSave, &QAction::triggered, this, &DesignerWindow::Save);
    connect(m_ui->mniFileSaveAs, &QAction::triggered, this, &DesignerWindow::SaveAs);
    connect(m_ui->mniFileClose, &QAction::triggered, this, &QWidget::close);
    connect(m_ui->actDelete, &QAction::triggered, m_ui->canvas, &DesignCanvas::DeleteSelected);
    connect(m_ui->actReportProperties, &QAction::triggered, this,
            [this] { SelectElement(&m_report.Template()); });
    connect(m_ui->actPreview, &QAction::triggered, this,
            [this] { m_ui->tabs->setCurrentWidget(m_ui->tsPreview); });
    const std::pair<QAction*, BandType> bandActions[] = {{m_ui->actTitleBand, BandType::Title},
                                                         {m_ui->actPageHeaderBand, BandType::PageHeader},
                                                         {m_ui->actSummaryBand, BandType::Summary},
                                                         {m_ui->actPageFooterBand, BandType::PageFooter}};
    // triggered comes from the user's choice and not from setChecked(), so SyncBandActions() can
    // set the check marks without toggling a band.
    for (const auto& [action, type] : bandActions)
        connect(action, &QAction::triggered, this,
                [this, type = type](bool on) { ToggleBand(static_cast<int>(type), on); });
    connect(m_ui->actAddGroup, &QAction::triggered, this, &DesignerWindow::AddGroup);
    connect(m_ui->actRemoveGroup, &QAction::triggered, this, &DesignerWindow::RemoveGroup);
    // The report runs again each time the preview tab comes to the front, so the preview follows
    // the latest edits.
    connect(m_ui->tabs, &QTabWidget::currentChanged, this, [this] {
        if (m_ui->tabs->currentWidget() == m_ui->tsPreview)
            RefreshPreview();
    });

    m_ui->edScript->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    // The script is loaded before the signal is connected; the other way round, opening the window
    // would count as a change.
    m_ui->edScript->setPlainText(layout.Script);
    connect(m_ui->edScript, &QPlainTextEdit::textChanged, this, [this] {
        m_report.Template().Script = m_ui->edScript->toPlainText();
        Changed();
    });
    for (const ScriptFunction& function : ScriptFunctions::All()) {
        auto* item = new QListWidgetItem(function.Name, m_ui->lstFunctions);
        item->setToolTip(QStringLiteral("%1\n(%2)").arg(function.Signature, function.Category));
    }
    connect(m_ui->lstFunctions, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* item) {
        m_ui->edScript->insertPlainText(item->text() + QStringLiteral("()"));
    });

    m_ui->edQuerySql->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    connect(m_ui->lstQueries, &QListWidget::currentRowChanged, this, &DesignerWindow::QuerySelected);
    connect(m_ui->edQueryName, &QLineEdit::textEdited, this, &DesignerWindow::QueryEdited);
    connect(m_ui->edQuerySql, &QPlainTextEdit::textChanged, this, &DesignerWindow::QueryEdited);
    connect(m_ui->btnAddQuery, &QPushButton::clicked, this, [this] {
        // The search starts behind the number of queries and skips names in use, whatever their
        // case: with Dotaz1 and Dotaz3 present it starts at 3 and settles on Dotaz4.
        int n = static_cast<int>(m_queries.size()) + 1;
        auto taken = [this](const QString& name) {
            return std::any_of(m_queries.begin(), m_queries.end(), [&name](const ReportQuery& q) {
                return q.Name.compare(name, Qt::CaseInsensitive) == 0;
            });
        };
        while (taken(QStringLiteral("Dotaz%1").arg(n)))
            ++n;
        m_queries.push_back({QStringLiteral("Dotaz%1").arg(n), QStringLiteral("SELECT ")});
        // The list needs its new row before that row can be made current; the row change then
        // loads the query into the editors.
        FillQueries();
        m_ui->lstQueries->setCurrentRow(static_cast<int>(m_queries.size()) - 1);
        Changed();
    });
    connect(m_ui->btnRemoveQuery, &QPushButton::clicked, this, [this] {
        const int row = m_ui->lstQueries->currentRow();
        if (row < 0 || row >= static_cast<int>(m_queries.size()))
            return;
        // FillQueries() keeps the row number, so the query after the removed one becomes current,
        // or the new last one.
        m_queries.erase(m_queries.begin() + row);
        FillQueries();
        Changed();
    });

    m_ui->tblParameters->setColumnCount(5);
    m_ui->tblParameters->setHorizontalHeaderLabels(
        {QStringLiteral("Název"), QStringLiteral("Název v seznamech"), QStringLiteral("Popis"),
         QStringLiteral("Typ"), QStringLiteral("Výchozí hodnota")});
    m_ui->tblParameters->horizontalHeader()->setStretchLastSection(true);
    // itemChanged also fires when the program puts items into the table; ReadParameters() ignores
    // those while m_filling is set.
    connect(m_ui->tblParameters, &QTableWidget::itemChanged, this, &DesignerWindow::ReadParameters);
    connect(m_ui->btnAddParameter, &QPushButton::clicked, this, [this] {
        Layout& layout = m_report.Template();
        int n = static_cast<int>(layout.Parameters.size()) + 1;
        while (layout.FindParameter(QStringLiteral("Parametr%1").arg(n)))
            ++n;
        layout.Parameters.push_back(
            {QStringLiteral("Parametr%1").arg(n), QString(), QString(), ParamType::String, {}});
        FillParameters();
        Changed();
    });
    connect(m_ui->btnRemoveParameter, &QPushButton::clicked, this, [this] {
        const int row = m_ui->tblParameters->currentRow();
        auto& parameters = m_report.Template().Parameters;
        if (row < 0 || row >= static_cast<int>(parameters.size()))
            return;
        parameters.erase(parameters.begin() + row);
        FillParameters();
        Changed();
    });

    FillParameters();
    FillQueries();
    FillStructure();
    SyncBandActions();
    SelectElement(&layout);
    // Comes last, so that nothing done while filling the window leaves the report marked as
    // changed.
    SetModified(false);
}

DesignerWindow::~DesignerWindow() = default;

void DesignerWindow::BuildInsertActions()
{
    for (const InsertChoice& choice : InsertChoices) {
        auto* action = new QAction(QString::fromUtf8(choice.Text), this);
        action->setObjectName(QStringLiteral("actInsert") + TypeName(choice.Type));
        action->setToolTip(
            QStringLiteral("Vložit: %1 (klepněte potom do pásu)").arg(TypeCaption(choice.Type)));
        action->setIconText(TypeCaption(choice.Type));
        // Choosing an action inserts nothing yet: it brings the page to the front, arms the canvas
        // with the type and asks for the click that will place it.
        connect(action, &QAction::triggered, this, [this, type = choice.Type] {
            m_ui->tabs->setCurrentWidget(m_ui->tsDesign);
            m_ui->canvas->SetInsertType(type);
            statusBar()->showMessage(
                QStringLiteral("Klepněte do pásu, kam se má %1 vložit.").arg(TypeCaption(type).toLower()));
        });
        m_ui->mniInsert->addAction(action);
        m_ui->tbComponents->addAction(action);
    }
}

void DesignerWindow::SetQueries(ReportQueries queries)
{
    // Takes the queries over without marking the report modified, as FillQueries() does not go
    // through Changed().
    m_queries = std::move(queries);
    FillQueries();
}

bool DesignerWindow::Modified() const
{
    // The report holds the flag; the window merely mirrors it in its title, so both are set
    // together in SetModified().
    return m_report.Modified();
}

void DesignerWindow::SetModified(bool modified)
{
    m_report.SetModified(modified);
    setWindowModified(modified);
}

void DesignerWindow::Changed()
{
    // Filling widgets raises the same signals as editing; without this test, loading would mark
    // the report modified and fill the tree from within its own filling.
    if (m_filling)
        return;
    SetModified(true);
    FillStructure();
    SyncBandActions();
}

void DesignerWindow::AddStructureItem(QTreeWidgetItem* parent, Element& element, const QString& text)
{
    // Adds the element and, for a band, its components below it; a subreport continues with the
    // bands of its child layout through the same method. The items hold bare pointers, so the tree
    // has to be filled again once an element is gone.
    auto* item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(m_ui->tvStructure);
    item->setText(0, text);
    item->setData(0, Qt::UserRole, QVariant::fromValue(static_cast<void*>(&element)));
    if (element.Type() == ElementType::Band) {
        for (auto& component : static_cast<Band&>(element).Components) {
            AddStructureItem(item, *component,
                             QStringLiteral("%1 (%2)").arg(component->Name, TypeCaption(component->Type())));
            if (component->Type() == ElementType::SubReport) {
                // The component's item was appended a moment ago, so it is the last child.
                QTreeWidgetItem* sub = item->child(item->childCount() - 1);
                for (Band* band : static_cast<SubReport&>(*component).Child.Bands())
                    AddStructureItem(sub, *band, BandCaption(band->Kind));
            }
        }
    }
    // Filling clears the tree's current item, so it is restored from the canvas's selection.
    if (&element == m_ui->canvas->Selected())
        m_ui->tvStructure->setCurrentItem(item);
}

void DesignerWindow::FillStructure()
{
    // Clearing and filling move the current item; the flag keeps that from reaching
    // SelectElement().
    m_filling = true;
    m_ui->tvStructure->clear();
    Layout& layout = m_report.Template();
    AddStructureItem(nullptr, layout, QStringLiteral("Sestava"));
    QTreeWidgetItem* root = m_ui->tvStructure->topLevelItem(0);
    for (Band* band : layout.Main.Bands()) {
        // A band that is some group's header gets a node for the group first and goes below it.
        // Other bands, group footers included, stand directly under the report.
        const Group* owner = nullptr;
        for (const auto& group : layout.Main.Groups)
            if (group->Header.get() == band)
                owner = group.get();
        if (owner)
            AddStructureItem(root, const_cast<Group&>(*owner), QStringLiteral("Skupina %1").arg(owner->Name));
        // The group's node was added just before, so it is the root's last child.
        AddStructureItem(owner ? root->child(root->childCount() - 1) : root, *band,
                         QStringLiteral("%1 (%2)").arg(BandCaption(band->Kind), band->Name));
    }
    m_ui->tvStructure->expandAll();
    m_filling = false;
}

void DesignerWindow::SelectElement(Element* element)
{
    if (!element)
        return;
    // Panel, canvas, dock title and tree are set from here, whichever of them the choice came
    // from. A null element leaves everything as it was.
    m_ui->properties->SetElement(element, &m_report.Template());
    m_ui->canvas->Select(element);
    m_ui->dockProperties->setWindowTitle(QStringLiteral("Vlastnosti: %1").arg(element->Name));
    // Moving the tree's current item would otherwise call this method again.
    m_filling = true;
    QTreeWidgetItemIterator it(m_ui->tvStructure);
    for (; *it; ++it)
        if ((*it)->data(0, Qt::UserRole).value<void*>() == element)
            m_ui->tvStructure->setCurrentItem(*it);
    m_filling = false;
}

void DesignerWindow::SyncBandActions()
{
    const Section& main = m_report.Template().Main;
    m_ui->actTitleBand->setChecked(main.Title != nullptr);
    m_ui->actPageHeaderBand->setChecked(main.PageHeader != nullptr);
    m_ui->actSummaryBand->setChecked(main.Summary != nullptr);
    m_ui->actPageFooterBand->setChecked(main.PageFooter != nullptr);
    m_ui->actRemoveGroup->setEnabled(!main.Groups.empty());
}

void DesignerWindow::ToggleBand(int type, bool on)
{
    Layout& layout = m_report.Template();
    // The slot is a reference to the layout's own pointer, so filling or resetting it adds or
    // removes the band itself.
    std::unique_ptr<Band>& slot = layout.Main.Slot(static_cast<BandType>(type));
    if (on && !slot) {
        slot = std::make_unique<Band>(static_cast<BandType>(type));
        slot->Name = layout.UniqueName(QStringLiteral("Band"));
    } else if (!on && slot) {
        if (!slot->Components.empty() &&
            QMessageBox::question(this, windowTitle(),
                                  QStringLiteral("Pás „%1“ obsahuje prvky. Opravdu ho odebrat?")
                                      .arg(BandCaption(slot->Kind))) != QMessageBox::Yes) {
            // The click has already unchecked the action; since the band stays, the check mark is
            // put back.
            SyncBandActions();
            return;
        }
        slot.reset();
        // Rebuild() keeps the selection and the tree looks for it, so it has to leave the removed
        // band first.
        m_ui->canvas->Select(&layout);
        SelectElement(&layout);
    }
    m_ui->canvas->Rebuild();
    Changed();
}

void DesignerWindow::AddGroup()
{
    const QStringList fields = FieldNames(QString());
    bool ok = false;
    // The list is editable, so a field can be typed even when no pipeline offers any names.
    const QString field = QInputDialog::getItem(this, QStringLiteral("Nová skupina"),
                                                QStringLiteral("Pole, podle kterého se záznamy seskupí:"),
                                                fields, 0, true, &ok);
    if (!ok || field.trimmed().isEmpty())
        return;
    Layout& layout = m_report.Template();
    auto group = std::make_unique<Group>();
    group->Name = layout.UniqueName(QStringLiteral("grp"));
    group->BreakField = field.trimmed();
    // A new group comes with its header and footer bands; they just lack names.
    group->Header->Name = layout.UniqueName(QStringLiteral("GroupHeader"));
    group->Footer->Name = layout.UniqueName(QStringLiteral("GroupFooter"));
    layout.Main.Groups.push_back(std::move(group));
    m_ui->canvas->Rebuild();
    Changed();
}

void DesignerWindow::RemoveGroup()
{
    Layout& layout = m_report.Template();
    QStringList names;
    for (const auto& group : layout.Main.Groups)
        names << group->Name;
    bool ok = false;
    const QString name = QInputDialog::getItem(this, QStringLiteral("Odebrat skupinu"),
                                               QStringLiteral("Skupina:"), names, 0, false, &ok);
    if (!ok)
        return;
    auto& groups = layout.Main.Groups;
    // Groups are found by the name picked, so all groups bearing it go, together with the bands
    // they own.
    groups.erase(
        std::remove_if(groups.begin(), groups.end(), [&name](const auto& g) { return g->Name == name; }),
        groups.end());
    m_ui->canvas->Select(&layout);
    SelectElement(&layout);
    m_ui->canvas->Rebuild();
    Changed();
}

void DesignerWindow::FillParameters()
{
    // setItem() raises itemChanged; without the flag, ReadParameters() would run on rows whose
    // cells are not there yet.
    m_filling = true;
    const auto& parameters = m_report.Template().Parameters;
    QTableWidget* table = m_ui->tblParameters;
    table->setRowCount(static_cast<int>(parameters.size()));
    for (int row = 0; row < static_cast<int>(parameters.size()); ++row) {
        const ReportParameter& p = parameters[row];
        table->setItem(row, ColName, new QTableWidgetItem(p.Name));
        table->setItem(row, ColUserName, new QTableWidgetItem(p.UserName));
        table->setItem(row, ColCaption, new QTableWidgetItem(p.Caption));
        auto* type = new QComboBox;
        for (const char* caption : ParamTypeCaptions)
            type->addItem(QString::fromUtf8(caption));
        // The position in ParamTypes is the combo box's index. It is set before the connection, so
        // it does not count as an edit.
        type->setCurrentIndex(static_cast<int>(
            std::find(std::begin(ParamTypes), std::end(ParamTypes), p.DataType) - std::begin(ParamTypes)));
        connect(type, &QComboBox::currentIndexChanged, this, &DesignerWindow::ReadParameters);
        table->setCellWidget(row, ColType, type);
        table->setItem(row, ColValue, new QTableWidgetItem(ValueText(p.Value)));
    }
    table->resizeColumnsToContents();
    m_filling = false;
}

void DesignerWindow::ReadParameters()
{
    if (m_filling)
        return;
    auto& parameters = m_report.Template().Parameters;
    QTableWidget* table = m_ui->tblParameters;
    // An edit of one cell reads the whole table back. The rows match the parameters by position,
    // and the cells exist because FillParameters() created them all.
    for (int row = 0; row < table->rowCount() && row < static_cast<int>(parameters.size()); ++row) {
        ReportParameter& p = parameters[row];
        p.Name = table->item(row, ColName)->text().trimmed();
        p.UserName = table->item(row, ColUserName)->text().trimmed();
        p.Caption = table->item(row, ColCaption)->text();
        // An empty choice gives index -1 and counts as the first type, text.
        p.DataType =
            ParamTypes[std::max(0, static_cast<QComboBox*>(table->cellWidget(row, ColType))->currentIndex())];
        // The type has to be read first, as it decides how the text is understood: switching from
        // text to integer turns "12" into a number.
        p.Value = ValueOf(table->item(row, ColValue)->text(), p.DataType);
    }
    Changed();
}

void DesignerWindow::FillQueries()
{
    m_filling = true;
    const int row = m_ui->lstQueries->currentRow();
    m_ui->lstQueries->clear();
    for (const ReportQuery& query : m_queries)
        m_ui->lstQueries->addItem(query.Name);
    // Keeps the row within the new list: after the last of three queries is removed, row 2 becomes
    // 1. With no queries left the result is -1, which selects nothing.
    m_ui->lstQueries->setCurrentRow(std::min(std::max(row, 0), static_cast<int>(m_queries.size()) - 1));
    m_filling = false;
    // A list that was and stays empty signals no row change, so the editors are brought up to date
    // by this call.
    QuerySelected();
}

void DesignerWindow::QuerySelected()
{
    const int row = m_ui->lstQueries->currentRow();
    const bool valid = row >= 0 && row < static_cast<int>(m_queries.size());
    // Setting the SQL raises textChanged; the flag keeps QueryEdited() from writing half-loaded
    // editors back into the query.
    m_filling = true;
    m_ui->edQueryName->setText(valid ? m_queries[row].Name : QString());
    m_ui->edQuerySql->setPlainText(valid ? m_queries[row].SQL : QString());
    m_ui->edQueryName->setEnabled(valid);
    m_ui->edQuerySql->setEnabled(valid);
    m_ui->btnRemoveQuery->setEnabled(valid);
    m_filling = false;
}

void DesignerWindow::QueryEdited()
{
    const int row = m_ui->lstQueries->currentRow();
    if (m_filling || row < 0 || row >= static_cast<int>(m_queries.size()))
        return;
    // Name and SQL are both stored, whichever was edited. The name loses its outer spaces in the
    // query and the list, while the input keeps them so typing is not disturbed.
    m_queries[row].Name = m_ui->edQueryName->text().trimmed();
    m_queries[row].SQL = m_ui->edQuerySql->toPlainText();
    m_ui->lstQueries->item(row)->setText(m_queries[row].Name);
    Changed();
}

QStringList DesignerWindow::PipelineNames() const
{
    QStringList names;
    // A query Dotaz1 is offered as plDotaz1. A pipeline of the report with the same name, in
    // whatever case, is not listed twice.
    for (const ReportQuery& query : m_queries)
        names << QStringLiteral("pl") + query.Name;
    for (const DataPipeline* pipeline : m_report.Pipelines())
        if (!names.contains(pipeline->Name(), Qt::CaseInsensitive))
            names << pipeline->Name();
    return names;
}

QStringList DesignerWindow::FieldNames(const QString& pipeline) const
{
    // An empty name means the report's main pipeline. Fields a pipeline already knows come first;
    // otherwise the host is asked.
    const DataPipeline* source =
        pipeline.isEmpty() ? m_report.MainPipeline() : m_report.FindPipeline(pipeline);
    if (source && source->FieldCount() > 0)
        return source->FieldNames();
    if (OnFieldNames) {
        QString name = pipeline;
        // With no name given, the host is asked for the layout's own pipeline, or for the first
        // query's if the layout names none: with Dotaz1 in front that is plDotaz1.
        if (name.isEmpty())
            name = m_report.Template().DataPipeline.isEmpty() && !m_queries.empty()
                       ? QStringLiteral("pl") + m_queries.front().Name
                       : m_report.Template().DataPipeline;
        return OnFieldNames(name);
    }
    return {};
}

bool DesignerWindow::RefreshPreview()
{
    // The preview window was built on *m_document, so it has to go before the document does.
    delete m_preview;
    m_preview = nullptr;
    m_document.reset();
    m_ui->lblPreviewError->hide();
    try {
        // The host can call the preview off; the tab then stays empty without an error message.
        if (OnPreparePreview && !OnPreparePreview())
            return false;
        m_document = m_report.Run();
    } catch (const ReportError& error) {
        m_ui->lblPreviewError->setText(error.Message());
        m_ui->lblPreviewError->show();
        return false;
    }
    m_preview = new PreviewWindow(*m_document, m_report.Title(), m_ui->tsPreview);
    // Makes the preview part of the tab instead of a window of its own. Changing the flags hides a
    // widget, hence the show() below.
    m_preview->setWindowFlags(Qt::Widget);
    m_ui->tsPreview->layout()->addWidget(m_preview);
    m_preview->show();
    return true;
}

bool DesignerWindow::Save()
{
    if (!OnSave) {
        SaveAs();
        // SaveAs() returns nothing, but without OnSave it clears the modified flag once the file
        // is written, so the flag tells whether saving worked.
        return !Modified();
    }
    if (!OnSave())
        return false;
    SetModified(false);
    return true;
}

void DesignerWindow::SaveAs()
{
    const QString file = QFileDialog::getSaveFileName(this, QStringLiteral("Uložit návrh sestavy"), QString(),
                                                      QStringLiteral("Návrh sestavy (*.xml)"));
    if (file.isEmpty())
        return;
    QSaveFile out(file);
    // QSaveFile replaces the target on commit(), so a failure at any of these steps leaves an
    // existing file as it was.
    if (!out.open(QIODevice::WriteOnly) || out.write(m_report.SaveTemplate()) < 0 || !out.commit()) {
        QMessageBox::critical(this, windowTitle(),
                              QStringLiteral("Soubor „%1“ se nepodařilo uložit.").arg(file));
        return;
    }
    // Where the host does the saving, the file is just a copy and the report still counts as
    // modified.
    if (!OnSave)
        SetModified(false);
}

void DesignerWindow::closeEvent(QCloseEvent* event)
{
    bool canClose = true;
    if (Modified()) {
        if (OnCloseQuery) {
            // The callback receives the flag by reference and settles the matter alone; the
            // question below is then not asked.
            OnCloseQuery(canClose);
        } else {
            switch (QMessageBox::question(this, windowTitle(), QStringLiteral("Chcete uložit změny?"),
                                          QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel)) {
            case QMessageBox::Yes:
                // If saving fails or its file dialog is cancelled, the window stays open.
                canClose = Save();
                break;
            case QMessageBox::Cancel:
                canClose = false;
                break;
            default:
                break;
            }
        }
    }
    if (!canClose) {
        event->ignore();
        return;
    }
    event->accept();
    // The owner may empty the report once it is closed: nothing shown keeps pointing into it.
    m_filling = true;
    m_ui->tvStructure->clear();
    m_filling = false;
    m_ui->properties->SetElement(nullptr, nullptr);
    m_ui->canvas->SetTemplate(nullptr);
    // The host is told after the widgets have let go of the layout, so it may empty the report
    // here. Closed follows last and ends the loop in ExecModal().
    if (OnClose)
        OnClose();
    emit Closed();
}

void DesignerWindow::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    if (OnShow)
        OnShow();
}

void DesignerWindow::ExecModal()
{
    setWindowModality(Qt::ApplicationModal);
    QEventLoop loop;
    // Connected before the window shows, so no closing is missed. A refused close does not emit
    // Closed, and the loop goes on.
    connect(this, &DesignerWindow::Closed, &loop, &QEventLoop::quit);
    show();
    loop.exec();
}

} // namespace kis::report
