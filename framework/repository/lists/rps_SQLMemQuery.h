#pragma once

#include "appframe/db/ac_SelectProc.h"

#include "data/DataSet.h"
#include "data/Params.h"

#include <QSqlDatabase>
#include <QString>
#include <QVariant>

#include <memory>
#include <optional>
#include <vector>

class QSqlQuery;

// A read-only data set over a statement on an in-memory SQLite database (the database-object
// cache): the statement's ":NAME" markers are its parameters, bound by value on every open.
class TSQLMemQuery : public kis::data::DataSet
{
    Q_OBJECT
public:
    explicit TSQLMemQuery(QObject* owner = nullptr);
    ~TSQLMemQuery() override;

    QSqlDatabase Database() const { return m_database; }
    void SetDatabase(const QSqlDatabase& database) { m_database = database; }
    const QString& SQL() const { return m_sql; }
    // Closes the data set; parameters are made from the markers, keeping the values of names that stay.
    void SetSQL(const QString& sql);
    kis::data::ParamList& Params() { return m_params; }
    kis::data::Param* FindParam(const QString& name) const { return m_params.FindParam(name); }
    // The one record of the key (its field's value) as the open statement gives it now, with the
    // same parameters: one value per field; none when the statement no longer gives it.
    std::optional<std::vector<kis::Variant>> ReadRecord(const QString& keyField, const kis::Variant& key);

protected:
    void InternalOpen() override;
    bool InternalFetch(int count) override;
    void InternalClose() override;
    bool GetCanModify() const override { return false; }

private:
    // The statement run with its parameters, within `wrapping` ("%1" stands for the statement)
    // and with the values of `extra` bound after them.
    std::unique_ptr<QSqlQuery> Execute(const QString& wrapping = QStringLiteral("%1"),
                                       const QList<QVariant>& extra = {});

    QSqlDatabase m_database;
    QString m_sql;
    kis::data::ParamList m_params;
    std::unique_ptr<QSqlQuery> m_query;
    std::vector<int> m_columnField; // field number of each column, -1 when not read
};

// The list's procedure data set, which can read one record again through its update object's
// refresh statement.
class TrpsGridSelectProc : public TacSelectProc
{
    Q_OBJECT
public:
    explicit TrpsGridSelectProc(QObject* owner = nullptr) : TacSelectProc(owner) {}

    // False when there is no current record, no refresh statement, or the statement gives no
    // row for it.
    bool RefreshCurrentRecord();
    // The one record of the key as the open list's procedure gives it now: the same statement and
    // parameters, the key parameter given the key. One value per field; none when the procedure
    // no longer gives it (gone, or out of the list's filter).
    std::optional<std::vector<kis::Variant>> ReadRecord(const QString& keyParam, const kis::Variant& key);
};
