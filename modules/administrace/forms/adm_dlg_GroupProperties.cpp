/*
 * Creates a group of users by running CREATE ROLE through the groups node given in the parameters.
 * acFormAfterInit must find that node, or the form closes. OK checks the typed name, runs the
 * statement and passes on to the base class only if it succeeded; each refusal or error leaves the
 * dialog open.
 */
#include "adm_dlg_GroupProperties.h"

#include "ui_adm_dlg_GroupProperties.h"

#include "administrace/adm_u_classes.h"
#include "administrace/objects/ao_UsersGroups.h"

#include "repository/forms/rps_ClassCreator.h"

#include "appframe/db/ac_ErrorDisplay.h"
#include "appframe/ui/ac_Dialogs.h"

#include "fb/Error.h"

#include <QRegularExpression>
#include <QTabWidget>

namespace {

// The error code that actOKExecute reports as a group name already in use; other codes are shown
// as plain database errors.
constexpr std::intptr_t UnsuccessfulMetadataUpdate = 335544351;

} // namespace

TAdmDlgGroupProperties::TAdmDlgGroupProperties(QObject* owner, const TVarList* parameters,
                                               const TVarList* internalParameters)
    : TrpsPropertiesForm(owner, parameters, internalParameters),
      m_ui(std::make_unique<Ui::TAdmDlgGroupProperties>())
{
    m_ui->setupUi(tabMain());
    pcMain()->setTabText(0, QStringLiteral("Skupina"));
    setWindowTitle(QStringLiteral("Vlastnosti skupiny"));
    resize(360, 140);
    AdmMarkRequired(m_ui->edGroupName);
    // Group names are capitals.
    connect(m_ui->edGroupName, &QLineEdit::textEdited, this, [this](const QString& text) {
        // setText moves the cursor to the end, so its position is restored; otherwise typing in
        // the middle of a name would jump. setText does not emit textEdited, so this handler does
        // not call itself.
        const int cursor = m_ui->edGroupName->cursorPosition();
        m_ui->edGroupName->setText(text.toUpper());
        m_ui->edGroupName->setCursorPosition(cursor);
    });
    OnAfterInit = [this](QObject*) { acFormAfterInit(); };
}

TAdmDlgGroupProperties::~TAdmDlgGroupProperties() = default;

void TAdmDlgGroupProperties::acFormAfterInit()
{
    try {
        AdmSetWindowIcon(this, ParamValue(Parameters(), QStringLiteral("IconID")));
        m_ui->edGroupName->clear();
        m_groups = AdmObjectParameter<TaoGroups>(ParamValue(Parameters(), QStringLiteral("Groups")));
        if (!m_groups || !m_groups->UsersGroups())
            throw EAdmDlgGroupProperties(AdmMessage(QStringLiteral("errors.InternalError")));
        m_ui->edGroupName->setFocus();
    } catch (const std::exception& error) {
        acShowDatabaseException(error, QString(), this);
        SetCloseForm(true);
    }
}

void TAdmDlgGroupProperties::actOKExecute()
{
    const QString name = m_ui->edGroupName->text().trimmed();
    const auto refuse = [this](const char* key) {
        Focus(m_ui->edGroupName);
        acWarningMessage(AdmMessage(QStringLiteral("errors.") + QLatin1String(key)));
    };
    if (name.isEmpty()) {
        acShowMessage(AdmMessage(QStringLiteral("errors.GroupNameEmpty")));
        return;
    }
    // The first character has its own message: "1ABC" fails isUpper, and "ČAS" is upper case but
    // lies beyond Z. "AB-C" passes here and is refused by the pattern below.
    if (!name.front().isUpper() || name.front() > QLatin1Char('Z'))
        return refuse("GroupFirstCharacter");
    static const QRegularExpression allowed(QStringLiteral("^[A-Z][A-Z0-9_ ]*$"));
    if (!allowed.match(name).hasMatch())
        return refuse("GroupDisallowedCharacters");
    // A role name cannot be a statement parameter, so it goes into the text; it is quoted because
    // the pattern allows blanks.
    try {
        // The name passed the checks above: capitals, digits, "_" and blanks only.
        m_groups->UsersGroups()->ExecuteStatement(QStringLiteral("CREATE ROLE ") + AdmQuotedIdentifier(name));
    } catch (const kis::fb::Error& error) {
        if (error.HasCode(UnsuccessfulMetadataUpdate)) {
            acMessageDlg(AdmMessage(QStringLiteral("errors.GroupNameAlreadyExists")), mtError, {mbOK}, 0);
            Focus(m_ui->edGroupName);
        } else {
            acShowDatabaseException(error, QString(), this);
        }
        return;
    } catch (const std::exception& error) {
        acShowDatabaseException(error, QString(), this);
        return;
    }
    TrpsPropertiesForm::actOKExecute();
}
