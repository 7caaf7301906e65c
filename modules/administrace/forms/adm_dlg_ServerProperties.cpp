/*
 * Shows what a running database server reports about itself. The constructor builds the page and
 * hangs acFormAfterInit() on OnAfterInit; that method takes the server object from the parameters
 * and adds each answer to the text its label already carries. An answer that comes back as a null
 * pointer leaves its labels as they were, while an exception closes the form.
 */
#include "adm_dlg_ServerProperties.h"

#include "ui_adm_dlg_ServerProperties.h"

#include "administrace/adm_u_classes.h"
#include "administrace/objects/ao_Server.h"

#include "repository/forms/rps_ClassCreator.h"

#include "appframe/centre/ac_CentreLink.h"
#include "appframe/db/ac_ErrorDisplay.h"

#include <QTabWidget>

namespace {

// Adds to the text the label already has instead of replacing it, so filling the same label twice
// would show both values in a row.
void Append(QLabel* label, const QString& value)
{
    label->setText(label->text() + value);
}

} // namespace

TAdmDlgServerProperties::TAdmDlgServerProperties(QObject* owner, const TVarList* parameters,
                                                 const TVarList* internalParameters)
    : TrpsPropertiesForm(owner, parameters, internalParameters),
      m_ui(std::make_unique<Ui::TAdmDlgServerProperties>())
{
    m_ui->setupUi(tabMain());
    pcMain()->setTabText(0, QStringLiteral("Všeobecné informace"));
    setWindowTitle(QStringLiteral("Vlastnosti serveru"));
    SetHelpContext(8210);
    resize(460, 400);
    OnAfterInit = [this](QObject*) { acFormAfterInit(); };
}

TAdmDlgServerProperties::~TAdmDlgServerProperties() = default;

void TAdmDlgServerProperties::acFormAfterInit()
{
    try {
        pcMain()->setCurrentIndex(0);
        auto* server = AdmObjectParameter<TaoServer>(ParamValue(Parameters(), QLatin1String(csAdminObject)));
        if (!server)
            throw EfrmServerProperties(AdmMessage(QStringLiteral("errors.InternalError")));
        // Null skips only these three labels; the sections below are still filled.
        if (const kis::fb::ServerVersionInfo* version = server->GetVersionInfo()) {
            Append(m_ui->lblServerVersion, version->ServerVersion);
            Append(m_ui->lblServerImplementation, version->Implementation);
            Append(m_ui->lblServiceVersion, QString::number(version->ServiceVersion));
        }
        // A server without a port of its own listens on the engine's standard one.
        if (!server->ServerName().isEmpty())
            Append(m_ui->lblServicePort, QString::number(server->Port() > 0 ? server->Port() : 3050));
        if (const kis::fb::ServerDatabaseInfo* databases = server->GetDatabaseInfo()) {
            Append(m_ui->lblNoOfAttachments, QString::number(databases->Attachments));
            m_ui->lbDatabases->addItems(databases->Databases);
        }
        if (const QString* location = server->GetConfigParams())
            Append(m_ui->lblBaseLocation, *location);
    } catch (const std::exception& error) {
        // The missing-server throw above ends here too, so it gets the same message and closing as
        // a failed query.
        SetCloseForm(true);
        acShowDatabaseException(error, QString(), this);
    }
}
