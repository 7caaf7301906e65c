/*
 * Edits the properties of a report, its queries and its parameters, exchanging everything with the
 * caller through the internal parameters. Loading checks the expected keys, fills the fields and
 * decodes the two lists into grids. An edit in a grid rebuilds the whole list behind it from the
 * rows, so on OK the lists are current and are written back without reading the grids again. Two
 * flags keep signals raised by the code apart from the user's edits: one for the initial load, one
 * for each filling of a grid. Nothing is returned until the user has confirmed.
 */
#include "adm_dlg_ReportReport.h"

#include "ui_adm_dlg_ReportReport.h"

#include "adm_u_reporticons.h"
#include "adm_u_reportproperties.h"

#include "repository/forms/rps_ClassCreator.h"

#include "appframe/centre/ac_AppCentre.h"
#include "appframe/ui/ac_Dialogs.h"
#include "appframe/models/ac_Messages.h"
#include "appframe/ui/ac_ModalResult.h"
#include "appframe/models/ac_ReportFolders.h"
#include "appframe/models/ac_Reports.h"
#include "appframe/runtime/ac_Utils.h"

#include <QAction>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QTimer>

namespace {

// Keys of the internal parameters, all of which the caller must supply; some are only checked for
// presence or shown, and actOkExecute() writes back the editable ones.
const QString ModeKey = QStringLiteral("MODE");
const QString FolderKey = QStringLiteral("FOLDER_ID");
const QString NameKey = QStringLiteral("REPORT_NAME");
const QString CaptionKey = QStringLiteral("REPORT_CAPTION");
const QString IDKey = QStringLiteral("REPORT_ID");
const QString IconKey = QStringLiteral("ID_ICON");
const QString SystemKey = QStringLiteral("SYSTEM");
const QString GroupKey = QStringLiteral("ID_GROUP");
const QString QueriesKey = QLatin1String(csReport_Queries);
const QString ModifiedKey = QStringLiteral("MODIFIED");
const QString FrameKey = QStringLiteral("FRAME_NAME");
const QString CopyFromKey = QStringLiteral("REPORT_COPY_FROM");
const QString SizeKey = QStringLiteral("SIZE");
const QString ParametersKey = QStringLiteral("PARAMETERS");

// The type column offers the fixed list of type names.
class TypeDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // The view owns the editor through its parent and deletes it when the editing ends.
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex&) const override
    {
        auto* combo = new QComboBox(parent);
        combo->addItems(AdmParameterTypeNames());
        return combo;
    }
    void setEditorData(QWidget* editor, const QModelIndex& index) const override
    {
        auto* combo = static_cast<QComboBox*>(editor);
        // A text that is not in the list gives -1, so for the blank type of an appended row the
        // editor opens with nothing selected.
        combo->setCurrentIndex(combo->findText(index.data().toString()));
    }
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override
    {
        // Storing the text raises itemChanged, which is how a chosen type reaches
        // ParametersChanged().
        model->setData(index, static_cast<QComboBox*>(editor)->currentText());
    }
};

QString Cell(const QTableWidget* grid, int row, int column)
{
    const QTableWidgetItem* item = grid->item(row, column);
    // Cells of a freshly inserted row have no item until something is typed; they read as empty
    // text.
    return item ? item->text() : QString();
}

bool RowEmpty(const QTableWidget* grid, int row)
{
    for (int column = 0; column < grid->columnCount(); ++column)
        if (!Cell(grid, row, column).isEmpty())
            return false;
    return true;
}

void SetRow(QTableWidget* grid, int row, const QStringList& texts)
{
    // The grid takes ownership of the item and deletes the one it replaces. Each call raises
    // itemChanged, so callers set m_filling first.
    for (int column = 0; column < texts.size(); ++column)
        grid->setItem(row, column, new QTableWidgetItem(texts[column]));
}

} // namespace

TadmReportReport::TadmReportReport(QObject* owner, const TVarList* parameters,
                                   const TVarList* internalParameters)
    : TrpsDialogForm(owner, parameters, internalParameters), m_ui(std::make_unique<Ui::TadmReportReport>()),
      m_actOk(new QAction(QStringLiteral("&Ok"), this)),
      m_actCancel(new QAction(QStringLiteral("&Zrušit"), this))
{
    m_ui->setupUi(pnlClient());
    SetFormCaption(QStringLiteral(" Vlastnosti sestavy"));
    m_ui->cxImageComboBox1->setIconSize(QSize(16, 16));
    m_actOk->setObjectName(QStringLiteral("actOk"));
    m_actCancel->setObjectName(QStringLiteral("actCancel"));
    connect(m_actOk, &QAction::triggered, this, &TadmReportReport::actOkExecute);
    connect(m_actCancel, &QAction::triggered, this, [this] { SetModalResult(mrCancel); });
    BindButton(Button1(), m_actOk);
    BindButton(Button2(), m_actCancel);
    m_ui->Grid1->setColumnWidth(0, 140);
    m_ui->Grid2->setColumnWidth(0, 140);
    m_ui->Grid2->setColumnWidth(1, 300);
    // Only the third column gets the list of types; name and caption keep the plain text editor.
    m_ui->Grid2->setItemDelegateForColumn(2, new TypeDelegate(m_ui->Grid2));
    for (QTableWidget* grid : {m_ui->Grid1, m_ui->Grid2}) {
        grid->verticalHeader()->setDefaultSectionSize(grid->fontMetrics().height() + 8);
        // A single click or a key press opens the editor, so the empty last row can be typed into
        // straight away.
        grid->setEditTriggers(QAbstractItemView::AllEditTriggers);
    }
    connect(m_ui->cxTextEdit1, &QLineEdit::textChanged, this, [this] {
        UpdateCaption();
        SetChanged();
    });
    for (QLineEdit* edit : {m_ui->cxTextEdit2, m_ui->cxTextEdit5})
        connect(edit, &QLineEdit::textChanged, this, &TadmReportReport::SetChanged);
    connect(m_ui->cxImageComboBox1, &QComboBox::currentIndexChanged, this, &TadmReportReport::SetChanged);
    connect(m_ui->cxCheckBox1, &QCheckBox::toggled, this, &TadmReportReport::SetChanged);
    // Raised by filling from code as well as by typing; the handlers tell the two apart by the
    // flags.
    connect(m_ui->Grid1, &QTableWidget::itemChanged, this, &TadmReportReport::QueriesChanged);
    connect(m_ui->Grid2, &QTableWidget::itemChanged, this, &TadmReportReport::ParametersChanged);
}

// The header knows the Ui class only by declaration, so the unique_ptr member can be destroyed
// only where the type is complete.
TadmReportReport::~TadmReportReport() = default;

void TadmReportReport::FormThread()
{
    TrpsDialogForm::FormThread();
    if (CloseForm())
        return;
    setMinimumSize(640, 580);
    resize(700, 600);
    // Presence is enough for most keys, but the parameter list must also hold a value, because it
    // is decoded below. The first key that fails is reported and loading stops.
    for (const QString& key : {ModeKey, FolderKey, NameKey, CaptionKey, IDKey, IconKey, SystemKey, GroupKey,
                               QueriesKey, ModifiedKey, FrameKey, CopyFromKey, SizeKey, ParametersKey})
        if (!InternalParameters().Exists(key) ||
            (key == ParametersKey && ParamValue(InternalParameters(), key).IsEmptyOrNull())) {
            ExpectedParamNotExist(key);
            return;
        }
    const auto value = [this](const QString& key) { return ParamValue(InternalParameters(), key); };
    // Comes before the texts, whose signals already use the mode for the title and for OK.
    m_mode = value(ModeKey).AsInt() == rpEdit ? rpEdit : rpNew;
    const TacReports* reports = AppCentre ? AppCentre->Reports() : nullptr;
    // Each step may be missing, the centre, its reports or their folders; the folder is then null
    // and the full name below stays blank.
    const TacReportFolder* folder =
        reports && reports->Folders() ? reports->Folders()->ItemsByID(value(FolderKey).AsInt()) : nullptr;
    const QString name = value(NameKey).AsString();
    m_ui->cxTextEdit2->setText(name);
    m_ui->cxLabel7->setText(folder ? QStringLiteral("%1.%2").arg(folder->FullName(), name) : QString());
    m_ui->cxTextEdit1->setText(value(CaptionKey).AsString());
    AdmFillReportIcons(m_ui->cxImageComboBox1);
    AdmChooseReportIcon(m_ui->cxImageComboBox1, value(IconKey).AsInt());
    m_ui->cxCheckBox1->setChecked(value(SystemKey).AsBool());
    m_queries = value(QueriesKey).AsBytes();
    const kis::Variant modified = value(ModifiedKey);
    // A number is not taken for a time, so the label stays empty for it, as it does for an invalid
    // date.
    const QDateTime when = modified.IsNumeric() ? QDateTime() : modified.AsDateTime();
    m_ui->cxLabel10->setText(when.isValid() ? when.toString(QStringLiteral("d.M.yyyy H:mm:ss")) : QString());
    m_ui->cxTextEdit5->setText(value(FrameKey).AsString());
    m_ui->cxLabel11->setText(value(CopyFromKey).AsString());
    // A negative size is raised to 0 before the cast; -1 would otherwise become 4294967295 bytes.
    m_ui->cxLabel12->setText(BytesToWords(static_cast<quint32>(std::max(0, value(SizeKey).AsInt()))));
    // The name of an existing report is shown but cannot be changed; only a new report can be
    // named here.
    m_ui->cxTextEdit2->setEnabled(m_mode != rpEdit);
    UpdateCaption();
    FillQueries();
    // The grid is filled only from a list that could be decoded.
    if (LoadParameters())
        FillParameters();
    // Ends the loading only after both grids are filled; until then their handlers return at once
    // and no signal sets the changed flag.
    m_loading = false;
    m_changed = false;
    UpdateOk();
}

void TadmReportReport::showEvent(QShowEvent* event)
{
    TrpsDialogForm::showEvent(event);
    // Waits until the show event has been handled before moving the focus to the caption.
    QTimer::singleShot(0, this, [this] { m_ui->cxTextEdit1->setFocus(); });
}

bool TadmReportReport::LoadParameters()
{
    // The decoded list stays in m_parameters, from which the grid is filled and which OK encodes
    // again.
    return AdmDecodeParameters(ParamValue(InternalParameters(), ParametersKey).AsString(), m_parameters);
}

void TadmReportReport::FillQueries()
{
    // Without the flag each cell set below would run QueriesChanged(), which would rebuild
    // m_queries from a half-filled grid.
    m_filling = true;
    const std::vector<TAdmQueryRow> rows = AdmReportQueryRows(m_queries);
    m_ui->Grid1->setRowCount(static_cast<int>(rows.size()));
    for (int row = 0; row < static_cast<int>(rows.size()); ++row)
        SetRow(m_ui->Grid1, row, {rows[row].Name, rows[row].Query});
    // Two queries thus give three rows, the third one blank for typing.
    KeepEmptyLastRow(m_ui->Grid1);
    m_filling = false;
}

void TadmReportReport::FillParameters()
{
    m_filling = true;
    // Kept types are matched to the grid by row number, so the list is rebuilt together with the
    // rows.
    m_keptTypes.clear();
    m_ui->Grid2->setRowCount(static_cast<int>(m_parameters.size()));
    int row = 0;
    for (const TAdmParameterRow& parameter : AdmParameterRows(m_parameters)) {
        SetRow(m_ui->Grid2, row++, {parameter.Name, parameter.Caption, parameter.TypeName});
        m_keptTypes.push_back(parameter.KeptType);
    }
    KeepEmptyLastRow(m_ui->Grid2);
    m_filling = false;
}

void TadmReportReport::KeepEmptyLastRow(QTableWidget* grid)
{
    // Rows are appended by typing into the empty last one.
    const bool filling = std::exchange(m_filling, true);
    const int rows = grid->rowCount();
    // A grid without rows is tested first, so RowEmpty() is never asked about row -1. With rows 0
    // and 1 filled a new row 2 is added; if row 1 is blank, nothing happens.
    if (rows == 0 || !RowEmpty(grid, rows - 1))
        grid->insertRow(rows);
    // Puts back the earlier value instead of false, because the filling methods call this while
    // their own flag is still set.
    m_filling = filling;
}

void TadmReportReport::QueriesChanged()
{
    if (m_filling || m_loading)
        return;
    std::vector<TAdmQueryRow> rows;
    // Reads every row, not just the changed cell, since the queries are held as one text.
    for (int row = 0; row < m_ui->Grid1->rowCount(); ++row)
        rows.push_back({Cell(m_ui->Grid1, row, 0), Cell(m_ui->Grid1, row, 1)});
    m_queries = AdmReportQueriesText(rows);
    // Typing into the blank row has used it up, so another one is added below it.
    KeepEmptyLastRow(m_ui->Grid1);
    SetChanged();
}

void TadmReportReport::ParametersChanged()
{
    if (m_filling || m_loading)
        return;
    std::vector<TAdmParameterRow> rows;
    for (int row = 0; row < m_ui->Grid2->rowCount(); ++row) {
        TAdmParameterRow parameter{Cell(m_ui->Grid2, row, 0), Cell(m_ui->Grid2, row, 1),
                                   Cell(m_ui->Grid2, row, 2)};
        // Rows that were loaded pass on the type remembered for them, appended ones have none:
        // with three loaded parameters, rows 0 to 2 carry a kept type and row 3 does not. This
        // holds only while rows are added at the end; removing or moving one would shift the
        // types.
        if (row < static_cast<int>(m_keptTypes.size())) {
            parameter.KeptType = m_keptTypes[row];
            parameter.HasKeptType = true;
        }
        rows.push_back(parameter);
    }
    m_parameters = AdmParametersOfRows(rows);
    KeepEmptyLastRow(m_ui->Grid2);
    SetChanged();
}

void TadmReportReport::SetChanged()
{
    // Values set while loading are the report's own, so they do not enable OK for an existing
    // report.
    if (!m_loading)
        m_changed = true;
    UpdateOk();
}

void TadmReportReport::UpdateCaption()
{
    const QString title =
        m_mode == rpEdit ? QStringLiteral("Vlastnosti sestavy") : QStringLiteral("Nová sestava");
    // One call with both arguments leaves a "%2" inside the caption untouched; chained calls would
    // replace it.
    setWindowTitle(QStringLiteral(" %1 \"%2\"").arg(title, m_ui->cxTextEdit1->text()));
}

void TadmReportReport::UpdateOk()
{
    // An existing report must be changed before OK is enabled, a new one only completed. Unlike
    // for a folder, an icon value of 0 is accepted here.
    m_actOk->setEnabled((m_changed || m_mode == rpNew) && !m_ui->cxTextEdit1->text().isEmpty() &&
                        !m_ui->cxTextEdit2->text().isEmpty() &&
                        AdmChosenReportIcon(m_ui->cxImageComboBox1) >= 0);
}

void TadmReportReport::actOkExecute()
{
    // Repeats the check, so an incomplete form never gets as far as the question.
    UpdateOk();
    if (!m_actOk->isEnabled())
        return;
    // Any answer but yes closes the dialog as cancelled, with the internal parameters untouched;
    // it does not return to editing.
    if (acMessageDlg(GetMessage(QStringLiteral("messages.confirmations.post_record")), mtConfirmation,
                     {mbYes, mbNo}, 0) != mrYes) {
        SetModalResult(mrCancel);
        return;
    }
    TVarList& values = InternalParameters();
    values.PutValue(NameKey, m_ui->cxTextEdit2->text());
    values.PutValue(CaptionKey, m_ui->cxTextEdit1->text());
    values.PutValue(IconKey, AdmChosenReportIcon(m_ui->cxImageComboBox1));
    values.PutValue(SystemKey, m_ui->cxCheckBox1->isChecked());
    values.PutValue(FrameKey, m_ui->cxTextEdit5->text());
    // Kept up to date by QueriesChanged(), or still the value received if no query was edited.
    values.PutValue(QueriesKey, m_queries);
    values.PutValue(ParametersKey, AdmEncodeParameters(m_parameters));
    SetModalResult(mrOk);
}
