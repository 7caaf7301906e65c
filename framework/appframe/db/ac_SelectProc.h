#pragma once

#include "data/SqlDataSet.h"

#include <QPointer>
#include <QStringList>

#include "appframe/runtime/ac_Logger.h"

// A data set over a selectable stored procedure: the caller names the procedure and sets its
// input parameters; every open reads the procedure's signature from the catalogue and builds
// "SELECT * FROM" the procedure with them. Filter is a server-side condition.
class TacSelectProc : public kis::data::SqlDataSet
{
    Q_OBJECT
public:
    explicit TacSelectProc(QObject* owner = nullptr);
    ~TacSelectProc() override;

    TacLogger* Logger() const { return m_logger; }
    void SetLogger(TacLogger* logger) { m_logger = logger; }

    const QString& StoredProcName() const { return m_procName; }
    void SetProcName(const QString& name);
    void SetStoredProcName(const QString& name) { SetProcName(name); }

    // Server-side condition appended as " WHERE " + Filter while Filtered.
    const QString& Filter() const { return m_filter; }
    void SetFilter(const QString& filter) { m_filter = filter; }
    void SetFiltered(bool filtered) override;

    void Prepare();
    void UnPrepare();
    void SetPrepare(bool prepare) { prepare ? Prepare() : UnPrepare(); }
    bool IsPrepared() const { return m_prepared; }
    // Prepares first when there are no parameters yet.
    kis::data::Param& ParamByName(const QString& name);
    int GetParamsCount() const { return Params().Count(); }
    void CopyParams(kis::data::ParamList& target);
    // Only while closed; a prepared data set is prepared again with the new list.
    void SetParamsList(const kis::data::ParamList& params);
    // The names of the database's stored procedures.
    const QStringList& GetStoredProcedureNames();
    void Disconnect();
    // The generated statement.
    const QString& GeneratedSQL() const { return m_generatedSql; }

protected:
    QString SelectSQL() const override { return m_generatedSql; }
    void SetStatementParams(kis::fb::Statement& statement) override;
    void InternalOpen() override;
    void InternalRefresh() override;

private:
    void GenerateSQL();
    void CreateParamDesc();
    void RequireClosed() const;

    QPointer<TacLogger> m_logger;
    QString m_procName;
    QString m_filter;
    QString m_generatedSql;
    bool m_prepared = false;
    QStringList m_procedureNames;
};
