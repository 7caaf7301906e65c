#pragma once

#include "ac_Listeners.h"
#include "appframe/db/ac_DBComponents.h"
#include "appframe/runtime/ac_Exception.h"

#include <QDate>
#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

class TacLogger;
class TacPeriod;
class TacPeriods;
class TacPeriodsSegments;
class TacSelectProc;
class TacTransaction;

namespace kis::fb {
class EventListener;
}

class EPeriodsException : public EacException
{
public:
    explicit EPeriodsException(const QString& message, QObject* sender = nullptr)
        : EacException(message, sender)
    {}
};

// The index of a periods event (any case): 0 "SYS$PERIODS_I", 1 "SYS$PERIODS_D", 2 "SYS$PERIODS_U",
// 3 "SYS$PERIOD_SEGMENTS_I", 4 "SYS$PERIOD_SEGMENTS_D", 5 "SYS$PERIOD_SEGMENTS_U"; -1 for any other.
int PeriodEventToIndex(const QString& eventName);

// A part of a period with a group name. Dates are whole days; none is a null date.
class TacPeriodSegment
{
public:
    TacPeriodSegment(TacPeriodsSegments* owner, int id, TacPeriod* period, QDate dateFrom, QDate dateTo,
                     QString name, QString group);

    QDate DateFrom() const { return m_dateFrom; }
    QDate DateTo() const { return m_dateTo; }
    const QString& Group() const { return m_group; }
    int ID() const { return m_id; }
    const QString& Name() const { return m_name; }
    // The loaded period it belongs to; none when that is not loaded.
    TacPeriod* Period() const { return m_period; }
    // -1 without a period.
    int PeriodID() const;
    // Links the loaded period of the ID; none when it is not loaded.
    void SetPeriodID(int id);
    TacPeriodsSegments* Owner() const { return m_owner; }

private:
    friend class TacPeriods;
    friend class TacPeriodsSegments;

    QDate m_dateFrom;
    QDate m_dateTo;
    QString m_group;
    int m_id;
    QString m_name;
    TacPeriod* m_period;
    TacPeriodsSegments* m_owner;
};

// An accounting period: a named range of days.
class TacPeriod
{
public:
    TacPeriod(TacPeriods* owner, int id, QDate dateFrom, QDate dateTo, QString name);

    QDate DateFrom() const { return m_dateFrom; }
    QDate DateTo() const { return m_dateTo; }
    int ID() const { return m_id; }
    const QString& Name() const { return m_name; }
    TacPeriods* Periods() const { return m_owner; }
    // Whether the day lies in the period (its first and last day included).
    bool Contains(QDate day) const { return day.isValid() && m_dateFrom <= day && day <= m_dateTo; }

    // The index-th of its segments in the order of the segment list; none when the segments are
    // not active or there are fewer.
    TacPeriodSegment* GetSegments(int index) const;
    int GetSegmentsCount() const;

private:
    friend class TacPeriods;

    QDate m_dateFrom;
    QDate m_dateTo;
    int m_id;
    QString m_name;
    TacPeriods* m_owner;
};

// The segments of all periods, owned by the periods; they share the periods' transaction.
class TacPeriodsSegments
{
public:
    explicit TacPeriodsSegments(TacPeriods* periods);
    ~TacPeriodsSegments();
    TacPeriodsSegments(const TacPeriodsSegments&) = delete;
    TacPeriodsSegments& operator=(const TacPeriodsSegments&) = delete;

    bool Active() const { return m_active; }
    // True reads every segment (an error is shown and the segments stay marked active); False
    // empties the list.
    void SetActive(bool active);
    TacPeriods* Periods() const { return m_periods; }
    TacTransaction* GetTransaction() const;

    // The new segment's ID, -1 on failure (shown).
    int AddPeriodSegment(int periodID, QDate dateFrom, QDate dateTo, const QString& name,
                         const QString& group);
    // False when the ID is not loaded or on failure (shown).
    bool Update(int id, QDate dateFrom, QDate dateTo, const QString& name, const QString& group);
    bool DeletePeriodSegment(int index);
    bool DeletePeriodSegmentByID(int id);

    int GetCount() const { return static_cast<int>(m_segments.size()); }
    // None outside the list.
    TacPeriodSegment* GetItem(int index) const;
    int IndexOf(int id) const;
    TacPeriodSegment* GetItemsByID(int id) const;
    bool SegmentExist(int id) const { return IndexOf(id) >= 0; }
    // -1 when the segment is not loaded or has no period.
    int PeriodIDBySegmentID(int id) const;
    void Clear();

private:
    friend class TacPeriods;

    // Frees the segments of the period.
    void RemoveOf(const TacPeriod* period);

    TacPeriods* m_periods;
    bool m_active = false;
    std::vector<std::unique_ptr<TacPeriodSegment>> m_segments;
};

// The accounting periods of the company database with their segments, loaded whole when activated.
// Writes run one procedure each in the model's transaction, commit at once and bring memory in
// line. While active the model follows the changes other clients commit through the six events of
// the period and segment tables. Listeners are told through their invokable methods
// "OnPeriodsChange(QObject*)" after every change and "PeriodsDeactivate(QObject*)" when the
// periods are deactivated, with the periods as the argument.
class TacPeriods : public QObject
{
    Q_OBJECT
public:
    explicit TacPeriods(QObject* owner = nullptr);
    ~TacPeriods() override;

    bool Active() const { return m_active; }
    void SetActive(bool active);
    TacLogger* Logger() const { return m_logger; }
    void SetLogger(TacLogger* logger) { m_logger = logger; }
    TacTransaction* Transaction() const { return m_transaction; }
    void SetTransaction(TacTransaction* transaction);
    // True while one of the model's own writes runs.
    bool Changing() const { return m_changing; }
    void SetChanging(bool changing) { m_changing = changing; }

    // The new period's ID, -1 on failure (shown).
    int AddPeriod(QDate dateFrom, QDate dateTo, const QString& name);
    // False when the ID is not loaded or on failure (shown).
    bool Update(int id, QDate dateFrom, QDate dateTo, const QString& name);
    // False for a position outside the list or on failure (shown); the period then stays.
    bool DeletePeriod(int index);
    bool DeletePeriodByID(int id);

    int GetCount() const { return static_cast<int>(m_periods.size()); }
    // The list's index error outside the list.
    TacPeriod* GetItems(int index) const;
    int IndexOf(int id) const;
    TacPeriod* PeriodByID(int id) const;
    bool FindPeriod(int id, TacPeriod*& period) const;
    bool PeriodExist(int id) const { return IndexOf(id) >= 0; }
    // "Vše" for any negative ID; empty for an ID that is not loaded.
    QString PeriodNameByID(int id) const;
    // A null date (no date) for an ID that is not loaded.
    QDate GetPeriodFromByID(int id) const;
    QDate GetPeriodToByID(int id) const;
    // False and both dates null for an ID that is not loaded.
    bool GetPeriodDatesByID(int id, QDate& dateFrom, QDate& dateTo) const;
    // The ID of the first period in list order whose days hold the day (a time of day does not
    // matter: a record of the afternoon of a period's last day belongs to it); -1 when none.
    int GetIDPeriodFromDate(QDate day) const;
    int GetIDPeriodFromDate(const QDateTime& moment) const { return GetIDPeriodFromDate(moment.date()); }

    void RegisterForMsg(QObject* listener) { m_listeners.Add(listener); }
    void UnregisterForMsg(QObject* listener) { m_listeners.Remove(listener); }
    TacPeriodsSegments* GetPeriodsSegments() const { return m_segments.get(); }

    // Called with the periods after every change of the periods or segments in memory (the books
    // mark their details stale by it).
    std::function<void(QObject* sender)> OnChange;

private:
    friend class TacPeriodsSegments;
    struct PeriodRow;
    struct SegmentRow;

    void Activate();
    void Deactivate();
    void ListenToEvents();
    void DBEventAlert(const QStringList& eventNames);
    std::vector<PeriodRow> ReadPeriods();
    std::vector<SegmentRow> ReadSegments();
    // Each answers whether it changed memory.
    bool MergePeriods(const std::vector<PeriodRow>& rows);
    bool MergeSegments(const std::vector<SegmentRow>& rows);
    void RemovePeriodAt(int index);
    void Notify(const char* method);
    void PeriodsChanged();
    void CommitQuietly() noexcept;
    void RollbackQuietly() noexcept;
    // The running transaction of a read or write, started when none runs.
    TacTransaction* StartedTransaction();

    bool m_active = false;
    bool m_changing = false;
    bool m_destroying = false;
    QPointer<TacLogger> m_logger;
    QPointer<TacTransaction> m_transaction;
    std::vector<std::unique_ptr<TacPeriod>> m_periods;
    std::unique_ptr<TacPeriodsSegments> m_segments;
    std::unique_ptr<kis::fb::EventListener> m_events;
    TacListenerList m_listeners{false};
    TacSelectProc* m_periodsReader;
    TacSelectProc* m_segmentsReader;
};
