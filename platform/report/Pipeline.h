#pragma once

#include "core/Variant.h"
#include "data/DataSet.h"

#include <QHash>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <vector>

namespace kis::report {

// The records a report prints: a named cursor over rows of fields.
class DataPipeline
{
public:
    explicit DataPipeline(QString name) : m_name(std::move(name)) {}
    virtual ~DataPipeline() = default;
    DataPipeline(const DataPipeline&) = delete;
    DataPipeline& operator=(const DataPipeline&) = delete;

    const QString& Name() const { return m_name; }

    virtual bool IsOpen() const = 0;
    // Opens when closed; a reopen reads the records again.
    virtual void Open() = 0;
    virtual void Reopen() = 0;
    virtual void Close() = 0;
    virtual void First() = 0;
    virtual void Next() = 0;
    virtual bool Eof() const = 0;

    virtual QStringList FieldNames() const = 0;
    virtual int FieldCount() const = 0;
    // -1 for a name the records do not have (any case).
    virtual int FieldIndex(const QString& name) const = 0;
    // The field of the current record; empty at the end.
    virtual Variant Value(int field) const = 0;
    Variant Value(const QString& field) const;
    // Every record's values of the fields, leaving the current record where it is.
    virtual std::vector<std::vector<Variant>> Rows(const std::vector<int>& fields) = 0;
    // Sets a parameter of the query behind the pipeline; false when it has none of that name.
    virtual bool SetParameter(const QString& name, const Variant& value);
    // The data set behind the pipeline, when there is one.
    virtual data::DataSet* DataSet() const { return nullptr; }

private:
    QString m_name;
};

// Records held in memory (tests, designer samples, benchmarks).
class MemoryPipeline : public DataPipeline
{
public:
    MemoryPipeline(QString name, QStringList fields, std::vector<std::vector<Variant>> rows = {});

    void SetRows(std::vector<std::vector<Variant>> rows) { m_rows = std::move(rows); }
    void AddRow(std::vector<Variant> row) { m_rows.push_back(std::move(row)); }
    int OpenCount() const { return m_openCount; }

    bool IsOpen() const override { return m_open; }
    void Open() override;
    void Reopen() override;
    void Close() override { m_open = false; }
    void First() override { m_current = 0; }
    void Next() override;
    bool Eof() const override { return !m_open || m_current >= m_rows.size(); }
    QStringList FieldNames() const override { return m_fields; }
    int FieldCount() const override { return static_cast<int>(m_fields.size()); }
    int FieldIndex(const QString& name) const override;
    Variant Value(int field) const override;
    std::vector<std::vector<Variant>> Rows(const std::vector<int>& fields) override;

private:
    QStringList m_fields;
    std::vector<std::vector<Variant>> m_rows;
    std::size_t m_current = 0;
    bool m_open = false;
    int m_openCount = 0;
};

// The records of a data set (a query of the report).
class DataSetPipeline : public DataPipeline
{
public:
    DataSetPipeline(QString name, data::DataSet* dataSet);

    bool IsOpen() const override;
    void Open() override;
    void Reopen() override;
    void Close() override;
    void First() override;
    void Next() override;
    bool Eof() const override;
    QStringList FieldNames() const override;
    int FieldCount() const override;
    int FieldIndex(const QString& name) const override;
    Variant Value(int field) const override;
    std::vector<std::vector<Variant>> Rows(const std::vector<int>& fields) override;
    bool SetParameter(const QString& name, const Variant& value) override;
    data::DataSet* DataSet() const override { return m_dataSet; }

private:
    QPointer<data::DataSet> m_dataSet;
    mutable QHash<QString, int> m_fieldIndex; // by name in capitals; checked on every use
};

} // namespace kis::report
