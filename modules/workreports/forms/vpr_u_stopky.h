#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTime>

class TacTransaction;

// The logged-in worker's running activity as a client last read it; never written back.
struct TVprRunningActivity
{
    bool IsRunning = false;
    int ActivityID = 0;
    int DetailID = 0;
    QTime DetailStart;
    double SumHours = 0;
    QDate ActivityDate;
};

// The running time of a slice that began at the time of day startOfDay (a fraction of a day) on the
// day, up to now, as a fraction of a day: a slice begun before midnight goes on counting past it.
double VprRunningSince(QDate day, double startOfDay, const QDateTime& now);

// The operations on a worker's timed activities that the on-line worker window (and the time
// clock) run: each in its own step of the transaction given, started when it is not running and
// committed at its end; an error rolls the transaction back and passes to the caller.
class TVprStopky
{
public:
    TVprStopky(TacTransaction& transaction, int workerID);

    int WorkerID() const { return m_workerID; }
    const TVprRunningActivity& Running() const { return m_running; }

    // Reads the worker's running activity.
    void FillRunningActivityRecord();
    // Saves the running slice up to now (a running activity of an earlier day is first carried over
    // to today) and, with stop, stops the activity. False when nothing runs.
    bool SaveActuallyRunningActivity(bool stop);
    // Starts the activity when none of the worker runs (the database refuses a second one).
    void StartActivity(int activityID);
    // The worker's every-day favourites among today's activities.
    void InsertFavourites();
    // Deletes activities or slices (a list "(1,2)" of their IDs); running ones stay.
    void DeleteActivities(const QString& ids);
    void DeleteSlices(const QString& ids);

    // The time the operations take as "now" (tests set it).
    void SetClock(QDate today, QTime now) { m_today = today, m_now = now; }

private:
    QDate Today() const;
    QTime Now() const;
    void Begin();
    void Commit();
    template <class Work> void Step(Work work);

    TacTransaction& m_transaction;
    int m_workerID;
    TVprRunningActivity m_running;
    QDate m_today;
    QTime m_now;
};
