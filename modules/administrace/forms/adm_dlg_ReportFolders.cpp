/*
 * Edits a report folder's name, caption and icon purely in the internal parameters and saves
 * nothing itself. Loading first checks that every expected parameter exists, then fills the fields
 * while a loading flag keeps their signals from counting as changes. Each later change reconsiders
 * whether OK is enabled. OK writes the three values back and ends with mrOk; cancelling leaves the
 * parameters as they were.
 */
#include "adm_dlg_ReportFolders.h"

#include "ui_adm_dlg_ReportFolders.h"

#include "adm_u_reporticons.h"

#include "repository/forms/rps_ClassCreator.h"

#include "appframe/ui/ac_ModalResult.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

namespace {

const QString ModeKey = QStringLiteral("MODE");
const QString NameKey = QStringLiteral("FOLDER_NAME");
const QString CaptionKey = QStringLiteral("FOLDER_CAPTION");
const QString IDKey = QStringLiteral("FOLDER_ID");
const QString IconKey = QStringLiteral("FOLDER_ID_ICON");

} // namespace

TadmReportFolders::TadmReportFolders(QObject* owner, const TVarList* parameters,
                                     const TVarList* internalParameters)
    : TrpsDialogForm(owner, parameters, internalParameters), m_ui(std::make_unique<Ui::TadmReportFolders>()),
      m_actOk(new QAction(QStringLiteral("&Ok"), this)),
      m_actCancel(new QAction(QStringLiteral("&Zrušit"), this))
{
    m_ui->setupUi(pnlClient());
    SetFormCaption(QStringLiteral(" Vlastnosti složky"));
    m_ui->cxImageComboBox1->setIconSize(QSize(16, 16));
    m_actOk->setObjectName(QStringLiteral("actOk"));
    m_actCancel->setObjectName(QStringLiteral("actCancel"));
    connect(m_actOk, &QAction::triggered, this, &TadmReportFolders::actOkExecute);
    connect(m_actCancel, &QAction::triggered, this, [this] { SetModalResult(mrCancel); });
    BindButton(Button1(), m_actOk);
    BindButton(Button2(), m_actCancel);
    // The window title quotes this text, so it follows each keystroke.
    connect(m_ui->cxTextEdit1, &QLineEdit::textChanged, this, [this] {
        UpdateCaption();
        SetChanged();
    });
    connect(m_ui->cxTextEdit2, &QLineEdit::textChanged, this, &TadmReportFolders::SetChanged);
    connect(m_ui->cxImageComboBox1, &QComboBox::currentIndexChanged, this, &TadmReportFolders::SetChanged);
}

TadmReportFolders::~TadmReportFolders() = default;

void TadmReportFolders::FormThread()
{
    TrpsDialogForm::FormThread();
    // The base class may already have decided to close the form; nothing is loaded then.
    if (CloseForm())
        return;
    setFixedSize(360, 145);
    // The folder's identifier must be present too, although the dialog does not read its value.
    for (const QString& key : {ModeKey, NameKey, CaptionKey, IDKey, IconKey})
        if (!InternalParameters().Exists(key)) {
            ExpectedParamNotExist(key);
            return;
        }
    // Set before the texts, because filling the caption already rebuilds the title, which depends
    // on the mode. A value other than rpEdit counts as a new folder.
    m_mode = ParamValue(InternalParameters(), ModeKey).AsInt() == rpEdit ? rpEdit : rpNew;
    m_ui->cxTextEdit2->setText(ParamValue(InternalParameters(), NameKey).AsString());
    m_ui->cxTextEdit1->setText(ParamValue(InternalParameters(), CaptionKey).AsString());
    AdmFillReportIcons(m_ui->cxImageComboBox1);
    AdmChooseReportIcon(m_ui->cxImageComboBox1, ParamValue(InternalParameters(), IconKey).AsInt());
    UpdateCaption();
    // From here on signals mean changes by the user, so the flag is dropped only after all fields
    // are filled.
    m_loading = false;
    m_changed = false;
    UpdateOk();
}

void TadmReportFolders::showEvent(QShowEvent* event)
{
    TrpsDialogForm::showEvent(event);
    // The focus is set from the event loop, once the handling of the show event has finished.
    QTimer::singleShot(0, this, [this] { m_ui->cxTextEdit1->setFocus(); });
}

void TadmReportFolders::SetChanged()
{
    if (!m_loading)
        m_changed = true;
    // Runs during loading too, since the fields decide about OK as much as the changed flag does.
    UpdateOk();
}

void TadmReportFolders::UpdateCaption()
{
    const QString title =
        m_mode == rpEdit ? QStringLiteral("Vlastnosti složky") : QStringLiteral("Nová složka");
    // Both arguments are replaced in one pass, so a caption containing "%1" is shown as typed.
    setWindowTitle(QStringLiteral(" %1 \"%2\"").arg(title, m_ui->cxTextEdit1->text()));
}

void TadmReportFolders::UpdateOk()
{
    // A new folder with name, caption and icon filled in can be confirmed at once; an existing one
    // needs a change first. The icon must be greater than 0, so 0 does not count as chosen.
    m_actOk->setEnabled((m_changed || m_mode == rpNew) && !m_ui->cxTextEdit1->text().isEmpty() &&
                        !m_ui->cxTextEdit2->text().isEmpty() &&
                        AdmChosenReportIcon(m_ui->cxImageComboBox1) > 0);
}

void TadmReportFolders::actOkExecute()
{
    // Checked afresh, so the parameters are written only from a complete form.
    UpdateOk();
    if (!m_actOk->isEnabled())
        return;
    InternalParameters().PutValue(NameKey, m_ui->cxTextEdit2->text());
    InternalParameters().PutValue(CaptionKey, m_ui->cxTextEdit1->text());
    InternalParameters().PutValue(IconKey, AdmChosenReportIcon(m_ui->cxImageComboBox1));
    SetModalResult(mrOk);
}
