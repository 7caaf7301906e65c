/*
 * Puts the controls from the form data on the dialog's client panel and registers the class for
 * creation by name; beyond the title and size nothing else is set here.
 */
#include "exm_edit_Osoba.h"

#include "ui_exm_edit_Osoba.h"

#include "appframe/centre/ac_CentreLink.h"

namespace {

const TacClassRegistrar registrar(TExmEditOsoba::staticMetaObject);

} // namespace

TExmEditOsoba::TExmEditOsoba(QObject* owner, const TVarList* parameters, const TVarList* internalParameters)
    : TrpsDialogForm(owner, parameters, internalParameters), m_ui(std::make_unique<Ui::TExmEditOsoba>())
{
    m_ui->setupUi(pnlClient());
    setWindowTitle(QStringLiteral("Osoba"));
    resize(440, 330);
}

TExmEditOsoba::~TExmEditOsoba() = default;
