/*
 * Lets the user pick the company database and hands the choice to AppCore and to the stored
 * settings. The constructor does nearly all the work: it connects to the settings database, and
 * Fill reads the list and either decides at once or leaves the combo for the user. A caller has to
 * look at Decided() after creation and run the dialog only when it is false. Both ways of choosing
 * end in Take, so AppCore and the settings hold the same pair of names.
 */
#include "vpr_frm_DBList.h"

#include "ui_vpr_frm_DBList.h"

#include "u_AppCore.h"

#include "appframe/db/ac_DBComponents.h"
#include "appframe/ui/ac_Dialogs.h"
#include "appframe/ui/ac_WaitCursor.h"

#include "fb/Statement.h"

#include <QSettings>

TVprFrmDBList::TVprFrmDBList(QWidget* parent) : QDialog(parent), m_ui(std::make_unique<Ui::TVprFrmDBList>())
{
    m_ui->setupUi(this);
    setWindowFlag(Qt::MSWindowsFixedSizeDialogHint);
    m_ui->btnOK->setEnabled(false);
    connect(m_ui->cmbList, &QComboBox::currentTextChanged, this,
            [this](const QString& text) { m_ui->btnOK->setEnabled(!text.isEmpty()); });
    connect(m_ui->btnOK, &QPushButton::clicked, this, &TVprFrmDBList::accept);
    const TacHourGlassCursor cursor;
    // Cleared before connecting, so a name left from an earlier choice cannot pass for a new one:
    // decided with an empty DatabaseName means that no database was taken.
    AppCore->DatabaseName.clear();
    AppCore->DatabaseFullName.clear();
    if (!AppCore->ConnectSettings(AppCore->Server, AppCore->Port, AppCore->UserName, AppCore->Password)) {
        m_decided = true;
        return;
    }
    Fill();
}

TVprFrmDBList::~TVprFrmDBList() = default;

void TVprFrmDBList::Fill()
{
    TacTransaction traDB;
    traDB.setObjectName(QStringLiteral("traDB"));
    traDB.SetParams({QStringLiteral("read"), QStringLiteral("write"), QStringLiteral("nowait"),
                     QStringLiteral("read_committed")});
    traDB.SetDefaultDatabase(&AppCore->Database());
    try {
        traDB.StartTransaction();
        kis::fb::Statement list(AppCore->Database(), traDB,
                                QStringLiteral("SELECT * FROM P_COMPANY_DATABASE_LIST(:ACOMPANY, :AWITHDB)"));
        list.SetParam(QStringLiteral("ACOMPANY"), kis::Variant::Null());
        list.SetParam(QStringLiteral("AWITHDB"), 1);
        list.Execute();
        int name = -1;
        int fullName = -1;
        // The columns are found by alias, in any letter case, so their order in the procedure's
        // result does not matter.
        for (int c = 0; c < list.ColumnCount(); ++c) {
            if (list.Column(c).Alias.compare(QLatin1String("CD_NAME"), Qt::CaseInsensitive) == 0)
                name = c;
            if (list.Column(c).Alias.compare(QLatin1String("COMPDB_FULL_NAME"), Qt::CaseInsensitive) == 0)
                fullName = c;
        }
        // The full name is what the user sees; the short name travels as item data and becomes
        // DatabaseName.
        while (list.Fetch())
            m_ui->cmbList->addItem(list.Value(fullName).AsString(), list.Value(name).AsString());
        traDB.Commit();
    } catch (const std::exception& error) {
        if (traDB.InTransaction())
            traDB.Rollback();
        AppCore->ShowError(error, QStringLiteral("Nepodařilo se načíst seznam databází!"));
        m_decided = true;
        return;
    }
    if (m_ui->cmbList->count() == 0) {
        acMessageDlg(QStringLiteral("Neexistuje žádná přístupná databáze."), mtWarning, {mbOK}, 0);
        m_decided = true;
    } else if (m_ui->cmbList->count() == 1) {
        Take(m_ui->cmbList->itemData(0).toString(), m_ui->cmbList->itemText(0));
        m_decided = true;
    } else {
        // The first added entry may already be the current one, and then this emits no signal; the
        // button is therefore set directly.
        m_ui->cmbList->setCurrentIndex(0);
        m_ui->btnOK->setEnabled(!m_ui->cmbList->currentText().isEmpty());
    }
}

void TVprFrmDBList::Take(const QString& name, const QString& fullName)
{
    AppCore->DatabaseName = name;
    AppCore->DatabaseFullName = fullName;
    // Stored in the same settings group as the login's name, server and port.
    const std::unique_ptr<QSettings> stored = TAppCore::UserSettings();
    stored->beginGroup(QStringLiteral("VprFrmPrihlaseni"));
    stored->setValue(QStringLiteral("DB"), name);
    stored->setValue(QStringLiteral("FullDBName"), fullName);
    stored->endGroup();
}

void TVprFrmDBList::accept()
{
    const int chosen = m_ui->cmbList->currentIndex();
    if (chosen < 0)
        return;
    Take(m_ui->cmbList->itemData(chosen).toString(), m_ui->cmbList->itemText(chosen));
    QDialog::accept();
}
