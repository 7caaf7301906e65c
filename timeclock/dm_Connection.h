#pragma once

#include <QObject>

class TacDatabase;
class TacTransaction;

// The program's one database connection and its default transaction. The settings database and
// then the company database are reached through it one after the other; its name and parameters
// are replaced before every connection attempt.
class TdmConnection : public QObject
{
    Q_OBJECT
public:
    explicit TdmConnection(QObject* owner = nullptr);
    ~TdmConnection() override;

    TacDatabase& Database() const { return *m_database; }
    TacTransaction& IBTransaction() const { return *m_transaction; }

private:
    TacDatabase* m_database;
    TacTransaction* m_transaction;
};
