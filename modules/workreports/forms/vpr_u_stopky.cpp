/*
 * Keeps a worker's stopwatch in the database, where an activity's time is stored in slices with a
 * start, an end and a length as a fraction of a day. Each operation runs through Step, which
 * commits on success, rolls back on failure and passes the exception on. FillRunningActivityRecord
 * has to come before SaveActuallyRunningActivity, which relies on the copy in m_running. Starting
 * or stopping does not change that copy, so it has to be filled again afterwards.
 */
#include "vpr_u_stopky.h"

#include "appframe/db/ac_DBComponents.h"

#include "fb/Statement.h"

#include <QDateTime>

#include <algorithm>

namespace {

// Runs an executable procedure of the module with its inputs in order; its output row.
struct Procedure
{
    // The name and the placeholders become part of the SQL text, so they are given as literals;
    // values go in through Set. The name X with the inputs :A and :B gives EXECUTE PROCEDURE X(:A,
    // :B).
    Procedure(TacTransaction& transaction, const QString& name, const QStringList& inputs)
        : statement(*transaction.DefaultDatabase(), transaction,
                    QStringLiteral("EXECUTE PROCEDURE %1(%2)").arg(name, inputs.join(QStringLiteral(", "))))
    {}
    Procedure& Set(const QString& name, const kis::Variant& value)
    {
        statement.SetParam(name, value);
        return *this;
    }
    Procedure& Run()
    {
        statement.Execute();
        return *this;
    }
    // Compares both name and alias regardless of case. An unknown column gives null just as an
    // empty value does, so a misspelt name raises no error here.
    kis::Variant Value(const QString& column) const
    {
        for (int c = 0; c < statement.ColumnCount(); ++c)
            if (statement.Column(c).Name.compare(column, Qt::CaseInsensitive) == 0 ||
                statement.Column(c).Alias.compare(column, Qt::CaseInsensitive) == 0)
                return statement.Value(c);
        return kis::Variant::Null();
    }

    kis::fb::Statement statement;
};

// Noon is 43,200,000 ms after midnight and gives 0.5.
double DayFraction(QTime time)
{
    return time.msecsSinceStartOfDay() / 86400000.0;
}

} // namespace

// Counts across midnight: started yesterday at 22:00 (0.91667) and now 01:00 (0.04167) gives 1 +
// 0.04167 - 0.91667 = 0.125, three hours. An invalid day counts as today, and a start later than
// now gives 0.
double VprRunningSince(QDate day, double startOfDay, const QDateTime& now)
{
    // Wall-clock days and times, as the slices store them.
    const qint64 days = day.isValid() ? day.daysTo(now.date()) : 0;
    return std::max(0.0, double(days) + DayFraction(now.time()) - startOfDay);
}

TVprStopky::TVprStopky(TacTransaction& transaction, int workerID)
    : m_transaction(transaction), m_workerID(workerID)
{}

// A valid m_today takes the place of the system clock, as m_now does in Now. The two are
// independent: setting one leaves the other on the clock.
QDate TVprStopky::Today() const
{
    return m_today.isValid() ? m_today : QDate::currentDate();
}

QTime TVprStopky::Now() const
{
    return m_now.isValid() ? m_now : QTime::currentTime();
}

void TVprStopky::Begin()
{
    if (!m_transaction.InTransaction())
        m_transaction.StartTransaction();
}

void TVprStopky::Commit()
{
    if (m_transaction.InTransaction())
        m_transaction.Commit();
}

// Joins a transaction that is already open, so the commit or rollback here also covers what the
// caller did in it before. A return inside the work ends only the work, and the commit still
// follows.
template <class Work> void TVprStopky::Step(Work work)
{
    Begin();
    try {
        work();
        Commit();
    } catch (...) {
        // A failed commit arrives here too, so it is first checked whether there is still
        // something to roll back.
        if (m_transaction.InTransaction())
            m_transaction.Rollback();
        throw;
    }
}

// Finds the running activity first and then reads its slice for the date, the start and the hours
// so far. When nothing runs only IsRunning is cleared; the other members keep their old values and
// mean nothing without that flag.
void TVprStopky::FillRunningActivityRecord()
{
    Step([this] {
        Procedure running(m_transaction, QStringLiteral("P_VPR_STOPKY_BEZICI_CINNOST"),
                          {QStringLiteral(":AID_PRACOVNIKA")});
        running.Set(QStringLiteral("AID_PRACOVNIKA"), m_workerID).Run();
        if (running.Value(QStringLiteral("ID_CINNOSTI")).IsNull()) {
            m_running.IsRunning = false;
            return;
        }
        const kis::Variant detail = running.Value(QStringLiteral("ID_DETAILU_CINNOSTI"));
        Procedure read(m_transaction, QStringLiteral("P_VPR_STOPKY_AND_DETAIL_READ"),
                       {QStringLiteral(":AID_STOPKY_DETAIL")});
        read.Set(QStringLiteral("AID_STOPKY_DETAIL"), detail).Run();
        m_running.ActivityID = running.Value(QStringLiteral("ID_CINNOSTI")).AsInt();
        m_running.ActivityDate = read.Value(QStringLiteral("DATUM_CINNOSTI")).AsDate();
        m_running.IsRunning = true;
        m_running.SumHours = read.Value(QStringLiteral("SUM_POCET_HODIN")).AsDouble();
        m_running.DetailID = detail.AsInt();
        m_running.DetailStart = read.Value(QStringLiteral("CAS_OD")).AsTime();
    });
}

// Writes the time up to now into the running slice and, when asked to stop, sets the activity's
// status to 0 in the same transaction. The result tells whether m_running held a running activity.
bool TVprStopky::SaveActuallyRunningActivity(bool stop)
{
    if (!m_running.IsRunning) {
        // Has no work to do, but still commits a transaction that was left open.
        Step([] {});
        return false;
    }
    Step([this, stop] {
        kis::Variant detail(m_running.DetailID);
        // The slice was begun on another day, and times of day alone cannot be subtracted across
        // midnight: 22:00 to 01:00 would come out negative. The procedure returns the slice to go
        // on with, and its start is read below in place of the remembered one.
        if (Today() != m_running.ActivityDate) {
            Procedure carry(m_transaction, QStringLiteral("P_VPR_STOPKY_SYNCHRONIZE_ACT"),
                            {QStringLiteral(":AID_PRACOVNIKA")});
            carry.Set(QStringLiteral("AID_PRACOVNIKA"), m_workerID).Run();
            detail = carry.Value(QStringLiteral("ID_DETAILU_CINNOSTI"));
        }
        if (detail.IsNull())
            return;
        Procedure read(m_transaction, QStringLiteral("P_VPR_STOPKY_AND_DETAIL_READ"),
                       {QStringLiteral(":AID_STOPKY_DETAIL")});
        read.Set(QStringLiteral("AID_STOPKY_DETAIL"), detail).Run();
        const QTime start = read.Value(QStringLiteral("CAS_OD")).AsTime();
        // Read once, so that the stored end and the stored length agree: 08:00 to 09:30 is saved
        // as 0.0625.
        const QTime now = Now();
        // A slice another machine's clock started ahead of this one's counts nothing yet, as it shows.
        const double hours = std::max(0.0, DayFraction(now) - DayFraction(start));
        Procedure save(m_transaction, QStringLiteral("P_VPR_STOPKY_DETAIL_U"),
                       {QStringLiteral(":AID"), QStringLiteral(":AID_VPR_STOPKY"), QStringLiteral(":ACAS_OD"),
                        QStringLiteral(":ACAS_DO"), QStringLiteral(":APOCET_HODIN")});
        save.Set(QStringLiteral("AID"), read.Value(QStringLiteral("ID_STOPKY_DETAIL")))
            .Set(QStringLiteral("AID_VPR_STOPKY"), read.Value(QStringLiteral("ID_STOPKY")))
            .Set(QStringLiteral("ACAS_OD"), start)
            .Set(QStringLiteral("ACAS_DO"), now)
            .Set(QStringLiteral("APOCET_HODIN"), hours)
            .Run();
        if (stop) {
            Procedure status(m_transaction, QStringLiteral("P_VPR_STOPKY_UPDATE_STATUS"),
                             {QStringLiteral(":AID"), QStringLiteral(":ASTATUS")});
            status.Set(QStringLiteral("AID"), read.Value(QStringLiteral("ID_STOPKY")))
                .Set(QStringLiteral("ASTATUS"), 0)
                .Run();
        }
    });
    return true;
}

// Asks the database and not m_running whether something runs, so an activity started elsewhere is
// noticed too. In that case it does nothing and reports nothing.
void TVprStopky::StartActivity(int activityID)
{
    Step([this, activityID] {
        Procedure running(m_transaction, QStringLiteral("P_VPR_STOPKY_BEZICI_CINNOST"),
                          {QStringLiteral(":AID_PRACOVNIKA")});
        running.Set(QStringLiteral("AID_PRACOVNIKA"), m_workerID).Run();
        if (!running.Value(QStringLiteral("ID_CINNOSTI")).IsNull())
            return;
        // The status and the first slice are written in one step, so a failure cannot leave an
        // activity marked as running without a slice.
        Procedure status(m_transaction, QStringLiteral("P_VPR_STOPKY_UPDATE_STATUS"),
                         {QStringLiteral(":AID"), QStringLiteral(":ASTATUS")});
        status.Set(QStringLiteral("AID"), activityID).Set(QStringLiteral("ASTATUS"), 1).Run();
        Procedure slice(m_transaction, QStringLiteral("P_VPR_STOPKY_DETAIL_I"),
                        {QStringLiteral(":AID"), QStringLiteral(":AID_VPR_STOPKY"),
                         QStringLiteral(":ACAS_OD"), QStringLiteral(":ACAS_DO"),
                         QStringLiteral(":APOCET_HODIN")});
        // The null ID marks a slice that does not exist yet. Its end and hours stay null until
        // SaveActuallyRunningActivity fills them in.
        slice.Set(QStringLiteral("AID"), kis::Variant::Null())
            .Set(QStringLiteral("AID_VPR_STOPKY"), activityID)
            .Set(QStringLiteral("ACAS_OD"), Now())
            .Set(QStringLiteral("ACAS_DO"), kis::Variant::Null())
            .Set(QStringLiteral("APOCET_HODIN"), kis::Variant::Null())
            .Run();
    });
}

void TVprStopky::InsertFavourites()
{
    Step([this] {
        Procedure(m_transaction, QStringLiteral("P_VPR_STOPKY_INS_Z_OBLIBENYCH"),
                  {QStringLiteral(":AID_PRACOVNIKA")})
            .Set(QStringLiteral("AID_PRACOVNIKA"), m_workerID)
            .Run();
    });
}

// Runs one statement again for each ID of a text such as (3, 8), trimming blanks around the
// numbers. All calls share one step, so a failure undoes the whole deletion.
void TVprStopky::DeleteActivities(const QString& ids)
{
    if (ids.isEmpty())
        return;
    Step([this, &ids] {
        kis::fb::Statement each(*m_transaction.DefaultDatabase(), m_transaction,
                                QStringLiteral("EXECUTE PROCEDURE P_VPR_STOPKY_D(:ID)"));
        for (const QString& id : QString(ids).remove(u'(').remove(u')').split(u',', Qt::SkipEmptyParts)) {
            each.SetParam(QStringLiteral("ID"), id.trimmed().toInt());
            each.Execute();
        }
    });
}

// Works like DeleteActivities, but on single slices. An empty selection returns before Step and so
// leaves an open transaction untouched.
void TVprStopky::DeleteSlices(const QString& ids)
{
    if (ids.isEmpty())
        return;
    Step([this, &ids] {
        kis::fb::Statement each(*m_transaction.DefaultDatabase(), m_transaction,
                                QStringLiteral("EXECUTE PROCEDURE P_VPR_STOPKY_DETAIL_D(:ID)"));
        for (const QString& id : QString(ids).remove(u'(').remove(u')').split(u',', Qt::SkipEmptyParts)) {
            each.SetParam(QStringLiteral("ID"), id.trimmed().toInt());
            each.Execute();
        }
    });
}
