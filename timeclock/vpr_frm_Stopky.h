#pragma once

#include "vpr_edit_Stopky.h"

#include "core/Variant.h"
#include "workreports/forms/vpr_u_stopky.h"

#include <QDateTime>
#include <QMainWindow>
#include <QPointer>

#include <memory>

namespace Ui {
class TVprFrmStopky;
}

namespace kis::data {
class DataSet;
class DataSetModel;
} // namespace kis::data

namespace kis::fb {
class EventListener;
}

namespace kis::ui {
class Grid;
}

class QLabel;
class QMenu;
class QStandardItemModel;
class QSystemTrayIcon;
class QTimer;
class TacQuery;
class TacTransaction;

// "Stopky - zadávání výkazu práce": the logged-in worker's activities of today with the slices of
// the focused one. The worker starts and stops them here or from the tray menu; the running slice
// is saved every minute, the change of day carries a running activity over, and the lists follow
// the database event STOPKY_REFRESH, whichever client changed the activities. Closing hides the
// window to the tray; "Konec" ends the program. Without a tray it is an ordinary window.
class TVprFrmStopky : public QMainWindow
{
    Q_OBJECT
public:
    explicit TVprFrmStopky(QWidget* parent = nullptr);
    ~TVprFrmStopky() override;

    Ui::TVprFrmStopky& Form() const { return *m_ui; }
    kis::ui::Grid* ActivitiesGrid() const;
    kis::ui::Grid* SlicesGrid() const;
    TacQuery* qStopky() const { return m_qStopky; }
    TacQuery* qStopkyDetail() const { return m_qStopkyDetail; }
    QMenu* TrayMenu() const { return m_pmTray; }
    QSystemTrayIcon* TrayIcon() const { return m_tray; }
    TVprEditStopky* Editor() const { return m_editor; }
    const TVprRunningActivity& Running() const;
    bool IsWorker() const { return m_isWorker; }
    // True until the first showing has finished its start-up.
    bool Starting() const { return m_starting; }
    QString StatusText(int panel) const;
    QString TrayHint() const;

    // The first showing's start-up (also run by the first show event): false when the window closed.
    bool Start();
    // The time the window takes as now (tests set it); the invalid time means the clock's own.
    QDateTime Now() const;
    void SetClock(const QDateTime& now);

    void ReadRunningActivity();
    bool SaveRunningActivity(bool stop);
    void RunActivity(int activityID);
    void RefreshAll();
    // "(3)", "(3,7)": the selected rows' IDs without the running one (with a warning); empty for none.
    QString BuildIdList(kis::ui::Grid* grid, bool slices);
    void BuildTrayMenu();
    // The elapsed day fraction of a row as the window shows it, live for the running one.
    double ElapsedOfRow(const kis::data::DataSet& rows, int row, bool slices) const;
    // The one-second tick: a new day, the live times, the day's total.
    void SecondTick();
    // The one-minute tick: the running slice saved (and a lost connection tried again).
    void MinuteTick();
    // Chooses an activity of the tray menu: the running one stops, another one starts.
    void ChooseTrayActivity(int activityID);
    // "Konec": the window really closes, which ends the program.
    void Quit();
    // The program ends, whatever ended it ("Konec", a termination signal, the session's end): the
    // window keeps its settings and saves the running activity's open slice up to now; the activity
    // runs on in the database. Once only.
    void EndWork();
    void ShowFromTray();

    QAction *actStartActivity, *actStopActivity, *actDeleteDetailActivity, *actNewActivity, *actOpenActivity,
        *actEditActivity, *actDeleteActivity, *actRefreshActivity, *actQuit;

    void UpdateActions();

signals:
    // The window closed for good (not hidden to the tray): the program ends.
    void Closed();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void CreateComponents();
    void CreateActions();
    void SetUpGrids();
    void CreateTray();
    void ListenToEvents();
    void OpenActivities();
    void ReopenDataSet(TacQuery* query);
    void FocusedActivityChanged();
    void StartStopActivity();
    void StartActivity();
    void StopActivity();
    void DeleteRows(bool slices);
    void OpenEditor(int mode);
    void ShowTotalHours();
    void UpdateTrayHint();
    kis::Variant FocusedValue(kis::ui::Grid* grid, const QString& field) const;
    void ReadWindowSettings();
    void WriteWindowSettings() const;
    bool HandleLostConnection(const std::exception& error);
    bool Reconnect();
    void FailStart();

    std::unique_ptr<Ui::TVprFrmStopky> m_ui;
    TacTransaction* m_traStopky;
    TacTransaction* m_traPresun;
    TacQuery* m_qStopky;
    TacQuery* m_qStopkyDetail;
    kis::data::DataSetModel* m_dsStopky;
    kis::data::DataSetModel* m_dsStopkyDetail;
    QStandardItemModel* m_mqUtvary;
    QStandardItemModel* m_mqPolozky;
    std::unique_ptr<TVprStopky> m_stopky;
    std::unique_ptr<kis::fb::EventListener> m_events;
    QPointer<TVprEditStopky> m_editor;
    QMenu* m_pmTray;
    QSystemTrayIcon* m_tray = nullptr;
    QTimer* m_secondTimer;
    QTimer* m_minuteTimer;
    QTimer* m_hintTimer;
    QLabel* m_panels[3];
    QDateTime m_clock;
    QDate m_lastDate;
    bool m_isWorker = false;
    bool m_closeAllowed = false;
    bool m_firstShow = true;
    bool m_starting = true;
    bool m_recomputing = false;
    bool m_connectionLost = false;
    bool m_workEnded = false;
};
