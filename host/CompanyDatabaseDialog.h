#pragma once

#include <QDialog>

class QListWidget;
class TacCompanies;

namespace kestrovan {

// The choice of the company database to work in.
class TfrmCompanyDatabase : public QDialog
{
    Q_OBJECT
public:
    TfrmCompanyDatabase(const TacCompanies& companies, int currentDatabaseID, QWidget* parent = nullptr);

    // The chosen database's ID, -1 when none.
    int DatabaseID() const;
    int Count() const;

private:
    QListWidget* m_list;
};

} // namespace kestrovan
