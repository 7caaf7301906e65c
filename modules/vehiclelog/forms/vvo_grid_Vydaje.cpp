/*
 * Shows the expenses register as a grid form and adds one action to it, the import of a fuel-card
 * statement. The constructor creates the action, the menu and toolbar builders place it, and its
 * trigger runs ImportCcs(), which passes the chosen file and a separate write transaction to
 * ImportCcsDataFromCvs(). While that runs, m_importing keeps the form from closing and from
 * starting a second import. Messages and progress come back through a prompts object that lives
 * just as long as the import call.
 */
#include "vvo_grid_Vydaje.h"

#include "vehiclelog/vvo_u_ccs_import.h"
#include "vvo_RegisterDescriptions.h"

#include "globalni/glo_u_exchangeprogress.h"

#include "repository/controls/rps_Properties.h"
#include "repository/forms/rps_BarManager.h"
#include "repository/lists/rps_GridFormSupport.h"

#include "appframe/db/ac_DBComponents.h"
#include "appframe/ui/ac_WaitCursor.h"

#include <QAction>
#include <QFileDialog>
#include <QPointer>

#include <memory>

namespace {

const QString ImportCaption = QStringLiteral("Importovat z CCS");

// The import's messages as message boxes, its saving in the progress window, whose "Přerušit"
// stops it.
class TCcsWindowPrompts : public TCcsMessageBoxPrompts
{
public:
    bool Progress(int done, int count) override
    {
        // The window is made at the first report, so a file that fails to load shows its message
        // box without it. The total is fixed by that first call.
        if (!m_progress)
            m_progress = std::make_unique<TGloExchangeProgress>(
                ImportCaption, QStringLiteral("Ukládání výdajů"), QStringLiteral("Uloženo řádků: "), count);
        const bool goOn = m_progress->Step(done);
        // Only the closing report has done equal to count: for 450 lines the import reports 0,
        // 200, 400 and 450. A stop on that last report skips Complete().
        if (goOn && done == count)
            m_progress->Complete();
        return goOn;
    }

private:
    std::unique_ptr<TGloExchangeProgress> m_progress;
};

} // namespace

TVvoGridVydaje::TVvoGridVydaje(QObject* owner, const TVarList* parameters, const TVarList* internalParameters)
    : TAgdGridForm(VvoRegisters::Vydaje(), owner, parameters, internalParameters),
      m_actImportCcs(NewGridAction(this, "actImportCCS", ImportCaption, {}, QStringLiteral("Funkce"), 172))
{
    TrpsGridProperties& properties = *GridProperties();
    properties.AllowFunction = true;
    // The sums of the expenses under the columns.
    properties.GridFooter = true;
    connect(m_actImportCcs, &QAction::triggered, this, [this] { ImportCcs(); });
}

TVvoGridVydaje::~TVvoGridVydaje() = default;

void TVvoGridVydaje::BuildMenu()
{
    TAgdGridForm::BuildMenu();
    CreateMenuItem(m_actImportCcs, QStringLiteral("siFunkce"), -1, false);
    if (QMenu* popup = BarManager() ? BarManager()->FindSubItem(QStringLiteral("siPopupFunctions")) : nullptr)
        LinkPopupMenuItem(m_actImportCcs, popup, -1, false);
}

void TVvoGridVydaje::BuildToolbars()
{
    TAgdGridForm::BuildToolbars();
    CreateToolBarButton(m_actImportCcs, GetCaption(QStringLiteral("functions")).remove(u'&'), -1, false);
}

bool TVvoGridVydaje::CloseQuery()
{
    return !m_importing && TAgdGridForm::CloseQuery();
}

bool TVvoGridVydaje::ImportCcs()
{
    // Disabling the action stops the user; the flag also stops a direct call of this public
    // method.
    if (m_importing || !Transaction() || !Transaction()->DefaultDatabase())
        return false;
    const QString file = QFileDialog::getOpenFileName(
        this, ImportCaption, QString(), QStringLiteral("CVS data (*.csv);;Všechny soubory (*.*)"));
    if (file.isEmpty())
        return false;
    // The import's own transaction on the company database, kept for the next import.
    if (!m_importTransaction) {
        m_importTransaction = new TacTransaction(this);
        m_importTransaction->SetDefaultDatabase(Transaction()->DefaultDatabase());
        m_importTransaction->SetDatabase(Transaction()->DefaultDatabase());
        m_importTransaction->SetParams({QStringLiteral("read"), QStringLiteral("write"),
                                        QStringLiteral("nowait"), QStringLiteral("read_committed"),
                                        QStringLiteral("rec_version")});
    }
    // The progress window lets the other windows work meanwhile: this one waits for the import.
    m_importing = true;
    m_actImportCcs->setEnabled(false);
    bool imported = false;
    {
        // This block ends before the action is enabled again and the list refreshed, so the
        // progress window and the wait cursor are gone by then.
        const TacHourGlassCursor cursor;
        TCcsWindowPrompts prompts;
        imported =
            ImportCcsDataFromCvs(file, *Transaction()->DefaultDatabase(), *m_importTransaction, prompts);
    }
    m_importing = false;
    m_actImportCcs->setEnabled(true);
    if (imported)
        RefreshData();
    return imported;
}
