#include "vvo_grid_Vydaje.h"

#include "vehiclelog/vvo_u_ccs_import.h"
#include "vvo_RegisterDescriptions.h"

#include "appframe/centre/ac_AppCentre.h"
#include "appframe/db/ac_DBComponents.h"

#include <QAction>
#include <QFileDialog>

TVvoGridVydaje::TVvoGridVydaje(QObject* owner, const TVarList* parameters, const TVarList* internalParameters)
    : TAgdGridForm(VvoRegisters::Vydaje(), owner, parameters, internalParameters),
      m_actImportCcs(new QAction(QStringLiteral("Importovat z CCS"), this)),
      m_prompts(std::make_unique<TCcsMessageBoxPrompts>())
{
    m_actImportCcs->setObjectName(QStringLiteral("actImportCCS"));
    m_actImportCcs->setProperty("category", QStringLiteral("Funkce"));
    connect(m_actImportCcs, &QAction::triggered, this, [this] { ImportCcs(); });
}

TVvoGridVydaje::~TVvoGridVydaje() = default;

void TVvoGridVydaje::SetPrompts(std::unique_ptr<TCcsImportPrompts> prompts)
{
    m_prompts = std::move(prompts);
}

void TVvoGridVydaje::BuildMenu()
{
    TAgdGridForm::BuildMenu();
    CreateMenuItem(m_actImportCcs, QStringLiteral("siFunkce"), -1, true);
}

void TVvoGridVydaje::BuildToolbars()
{
    TAgdGridForm::BuildToolbars();
    CreateToolBarButton(m_actImportCcs, GetCaption(QStringLiteral("functions")).remove(u'&'), -1, true);
}

bool TVvoGridVydaje::ImportCcs(const QString& fileName)
{
    QString file = fileName;
    if (file.isEmpty())
        file = QFileDialog::getOpenFileName(this, m_actImportCcs->text(), QString(),
                                            QStringLiteral("CVS data (*.csv);;Všechny soubory (*.*)"));
    if (file.isEmpty() || !Transaction() || !Transaction()->DefaultDatabase())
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
    const bool imported =
        ImportCcsDataFromCvs(file, *Transaction()->DefaultDatabase(), *m_importTransaction, *m_prompts);
    if (imported)
        RefreshData();
    return imported;
}
