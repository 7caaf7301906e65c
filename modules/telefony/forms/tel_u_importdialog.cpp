/*
 * Holds the frame of an import window: its buttons, its import action and the query behind its
 * lookup. A derived window first calls AttachList, which sets the select and ties the lookup to
 * it, then OpenLists, which reads the rows. From then on each change of the lookup asks the
 * derived CanImport whether the action is enabled, and triggering the action runs ImportHovoru.
 */
#include "tel_u_importdialog.h"

#include "tel_u_lookups.h"

#include "repository/lists/rps_GridFormSupport.h"

#include "appframe/centre/ac_AppCentre.h"
#include "appframe/db/ac_DBComponents.h"
#include "appframe/db/ac_Query.h"
#include "appframe/ui/ac_Dialogs.h"
#include "appframe/ui/ac_WaitCursor.h"

#include "data/DataSetModel.h"
#include "ui/LookupCombo.h"

#include <QAction>
#include <QHBoxLayout>
#include <QPushButton>

TTelImportDialog::TTelImportDialog(QObject* owner, const TVarList* parameters,
                                   const TVarList* internalParameters, int image)
    : TrpsDialogForm(owner, parameters, internalParameters),
      m_actImportHovoru(NewGridAction(this, "actImportHovoru", QStringLiteral("Import hovorů"),
                                      QStringLiteral("Import hovorů"), QStringLiteral("Funkce"), image,
                                      QKeySequence(Qt::CTRL | Qt::Key_I))),
      m_btnHelp(new QPushButton(QStringLiteral("&Nápověda"), pnlAlignedPanel())),
      m_transaction(new TacTransaction(this)), m_list(new TacQuery(this))
{
    m_actImportHovoru->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    addAction(m_actImportHovoru);
    connect(m_actImportHovoru, &QAction::triggered, this, [this] {
        // Asked again here, as the enabled state is only as fresh as the last UpdateImportAction.
        if (CanImport())
            ImportHovoru();
    });
    BindButton(Button1(), m_actImportHovoru);
    Button2()->setText(QStringLiteral("Zrušit"));
    // Drops the button's earlier click connections to this form, which would otherwise run besides
    // the Close below.
    disconnect(Button2(), &QPushButton::clicked, this, nullptr);
    connect(Button2(), &QPushButton::clicked, this, [this] { Close(); });
    m_btnHelp->setObjectName(QStringLiteral("btnHelp"));
    pnlAlignedPanel()->layout()->addWidget(m_btnHelp);
    pnlAlignedPanel()->setMaximumWidth(QWIDGETSIZE_MAX);
    connect(m_btnHelp, &QPushButton::clicked, actHelp(), &QAction::trigger);
    m_transaction->SetParams({QStringLiteral("read"), QStringLiteral("write"), QStringLiteral("nowait"),
                              QStringLiteral("read_committed"), QStringLiteral("rec_version")});
    BecomeMDIChild();
    SetVisibleAtCreation(true);
}

TTelImportDialog::~TTelImportDialog() = default;

// There is one query for the window, so a second call would replace the select of the first.
void TTelImportDialog::AttachList(kis::ui::LookupCombo& lookup, const QString& sql, const QString& shownField)
{
    m_list->SetSQL(sql);
    TelShowLookupList(lookup, new kis::data::DataSetModel(m_list, this), shownField);
    connect(&lookup, &kis::ui::LookupCombo::EditValueChanged, this, [this] { UpdateImportAction(); });
}

bool TTelImportDialog::OpenLists()
{
    const TacHourGlassCursor cursor;
    try {
        TacDatabase* base = AppCentre ? AppCentre->BaseDatabase() : nullptr;
        m_transaction->SetDefaultDatabase(base);
        m_transaction->SetDatabase(base);
        if (!m_transaction->InTransaction())
            m_transaction->StartTransaction();
        // Closed first so that the list can be read again with the current database and
        // transaction.
        m_list->Close();
        m_list->SetDatabase(base);
        m_list->SetTransaction(m_transaction);
        m_list->Open();
        UpdateImportAction();
        return true;
    } catch (const std::exception& error) {
        acExceptionDlg(&error, GetMessage(QStringLiteral("messages.errors.cannot_open_data")), this, true,
                       true);
        SetCloseForm(true);
        // The close is put off so that the caller still gets its false from a living window.
        Later([this] { Close(); });
        return false;
    }
}

// A null value of an integer type converts to 0 with ok set, hence the separate isNull test. 0
// counts as a key: 12 gives 12, 0 gives 0, null, text or -3 give -1.
int TTelImportDialog::ChosenId(const kis::ui::LookupCombo& lookup)
{
    const QVariant value = lookup.EditValue();
    bool ok = false;
    const int id = value.toInt(&ok);
    return ok && !value.isNull() && id >= 0 ? id : -1;
}

void TTelImportDialog::UpdateImportAction()
{
    m_actImportHovoru->setEnabled(CanImport());
}
