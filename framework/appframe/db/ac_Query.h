#pragma once

#include "data/SqlDataSet.h"
#include "data/UpdateSql.h"

#include <QPointer>

#include "appframe/runtime/ac_Logger.h"

// The query data set of editors and ad-hoc statements: logs its statements, can be made
// read-only and answers cheaply whether the current record is the first or the last.
class TacQuery : public kis::data::SqlDataSet
{
    Q_OBJECT
public:
    explicit TacQuery(QObject* owner = nullptr);

    // The SQL text before the first macro substitution of the report functions.
    QString MacroSourceSQL;

    TacLogger* Logger() const { return m_logger; }
    void SetLogger(TacLogger* logger) { m_logger = logger; }
    bool ReadOnly() const { return ReadOnlyMode(); }
    void SetReadOnly(bool readOnly) { SetReadOnlyMode(readOnly); }

    bool IsBof();
    bool IsEof();
    // 1-based position of the current record, counted by walking from the first one.
    int GetRecordNumber();
    // Reopens and returns to the same position.
    void FullRefresh();
    // Reads the current record again through the update object's refresh statement; without one,
    // the whole query is read again. False when the statement no longer finds the record.
    bool RefreshRecord();
    void DisableDataEvents() { m_dataEventsDisabled = true; }
    void EnableDataEvents() { m_dataEventsDisabled = false; }

protected:
    void DataEvent(kis::data::DataEvent event, int info) override;
    void DoBeforeEdit() override;
    bool GetCanModify() const override;
    void InternalInsert() override;
    void InternalDelete() override;
    void InternalOpen() override;
    void InternalExecQuery() override;
    bool InternalRefreshRow() override;
    // A company database numbers the editors' new records through P_SYS$GENERATOR_NEXT: its users
    // hold no right on the generators themselves.
    kis::Variant NextGeneratorValue(const QString& generator, int increment) override;

private:
    void LogUpdateStatement(const char* step, kis::data::UpdateKind kind);
    bool CachedEdge(bool first);

    QPointer<TacLogger> m_logger;
    bool m_dataEventsDisabled = false;
    bool m_lastAnswer = false;
    bool m_firstAnswer = false;
    bool m_lastValid = false;
    bool m_firstValid = false;
    bool m_computingFirst = false;
    bool m_computingLast = false;
};
