/*
 * Lets the user pick one database from a flat list over all companies. The constructor fills the
 * list, selects the current database and connects the buttons; DatabaseID then reads the selection
 * back. The ID travels in each item's user data, so the shown text can change freely.
 */
#include "CompanyDatabaseDialog.h"

#include "appframe/models/ac_Companies.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace kestrovan {

TfrmCompanyDatabase::TfrmCompanyDatabase(const TacCompanies& companies, int currentDatabaseID,
                                         QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmCompanyDatabase"));
    setWindowTitle(QStringLiteral("Výběr databáze"));
    m_list = new QListWidget(this);
    m_list->setObjectName(QStringLiteral("lbDatabases"));
    for (int c = 0; c < companies.GetCount(); ++c) {
        const TacCompany* company = companies.GetCompany(c);
        for (int d = 0; d < company->Databases().GetCount(); ++d) {
            const TacCompanyDatabase* database = company->Databases().GetDatabases(d);
            // Company "A" with database "B" shows as "A – B", or "A – B (C)" when the description
            // is "C".
            QString text = company->Name() + QStringLiteral(" – ") + database->Name();
            if (!database->Description().isEmpty())
                text += QStringLiteral(" (%1)").arg(database->Description());
            // Passing the list as parent both adds the item and gives the list ownership of it.
            auto* item = new QListWidgetItem(text, m_list);
            item->setData(Qt::UserRole, database->ID());
            if (database->ID() == currentDatabaseID)
                m_list->setCurrentItem(item);
        }
    }
    // Reached when no entry has the current ID. An empty list keeps no current item, and
    // DatabaseID then returns -1.
    if (!m_list->currentItem() && m_list->count() > 0)
        m_list->setCurrentRow(0);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("Vybrat"));
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Zrušit"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(m_list, &QListWidget::itemDoubleClicked, this, &QDialog::accept);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Databáze, se kterou chcete pracovat:"), this));
    layout->addWidget(m_list);
    layout->addWidget(buttons);
}

int TfrmCompanyDatabase::DatabaseID() const
{
    // Reads the selection whether the dialog was accepted or cancelled, so the caller must check
    // the dialog's result first.
    const QListWidgetItem* item = m_list->currentItem();
    return item ? item->data(Qt::UserRole).toInt() : -1;
}

int TfrmCompanyDatabase::Count() const
{
    return m_list->count();
}

} // namespace kestrovan
