#pragma once

#include "vpr_u_stopky.h"

#include "repository/forms/rps_MenuForm.h"

#include <QDate>

#include <memory>

namespace Ui {
class TVprFrmOnLinePracovnik;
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

class QStyledItemDelegate;
class QTimer;
class TacQuery;
class TacTransaction;
class TVprCacheLookups;
class TVprRozpracPage;
class TVprWorkerFilter;
class TrpsUnitsColumnEditor;

// Why a list of selected rows is built: running rows are left out of a delete and of a move, with
// a word to the user.
enum TGetRecsReason
{
    grrCommon,
    grrDelete,
    grrMoveToRozprac
};

// "Stopky": the timed activities of a worker on a day with their slices and the worker's activities
// not yet moved on; the logged-in worker starts and stops his activities here and the running one's
// time counts on screen. The page "Rozpracované" holds the semi-finished records and their moves.
// Every client of the activities re-reads them on the database event STOPKY_REFRESH.
class TVprFrmOnLinePracovnik : public TrpsMenuForm
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit TVprFrmOnLinePracovnik(QObject* owner = nullptr,
                                                const TVarList* parameters = nullptr,
                                                const TVarList* internalParameters = nullptr);
    ~TVprFrmOnLinePracovnik() override;

    Ui::TVprFrmOnLinePracovnik& Form() const { return *m_ui; }
    kis::ui::Grid* ActivitiesGrid() const;
    kis::ui::Grid* SlicesGrid() const;
    kis::ui::Grid* UnconfirmedGrid() const;
    TacQuery* qStopky() const { return m_qStopky; }
    TacQuery* qStopkyDetail() const { return m_qStopkyDetail; }
    TacQuery* qStopkyCinnosti() const { return m_qStopkyCinnosti; }
    TacTransaction* traPresun() const { return m_traPresun; }
    TVprRozpracPage& Rozprac() const { return *m_rozprac; }
    TVprStopky& Stopky() const { return *m_stopky; }
    TVprCacheLookups& Cache() const { return *m_cache; }
    TVprWorkerFilter* WorkerFilter() const { return m_workerFilter; }

    // The worker chosen; -1 when the combo names none.
    int SelectedWorkerID() const { return m_selectedWorkerID; }
    bool EditAllWorkers() const { return m_editAllWorkers; }
    bool ChosenIsLoggedIn() const;
    // The day chosen; invalid for every day.
    QDate ChosenDay() const;
    void SetChosenDay(QDate day);
    // The time of the window's clock (tests set it).
    QDateTime Now() const;
    void SetClock(const QDateTime& now);

    // Reads the data set again, staying on its row.
    void RefreshData(kis::data::DataSet* dataSet);
    void RefreshDataInWholeStoppers();
    // "(12,15,17)" of the selected rows' IDs, running rows left out (with a word for a delete or a
    // move); empty when none remains.
    QString GetSelectedRecord(kis::ui::Grid* grid, TGetRecsReason reason);
    void StartStopActivity();
    // The elapsed time of an activity row or a slice row as the window shows it.
    double ElapsedOfRow(const kis::data::DataSet& rows, int row) const;
    // The one-second tick: a new day, and the live time of the running rows.
    void SecondTick();
    // The one-minute tick: the running slice saved.
    void MinuteTick();

    QAction *actStartActivity, *actStopActivity, *actNewActivity, *actOpenActivity, *actEditActivity,
        *actDeleteActivity, *actRefreshActivity, *actRefreshAllActivity, *actDeleteDetailActivity,
        *actOptions;

    void UpdateActions();

protected:
    void BuildMenu() override;
    void BuildToolbars() override;
    void AfterLoadFormSettings() override;
    void LoadFormSettings() override;
    void SaveFormSettings() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void CreateComponents();
    void CreateActions();
    void SetUpGrids();
    static QStyledItemDelegate* StatusDelegate(kis::ui::Grid& grid);
    QStyledItemDelegate* ElapsedDelegate(kis::ui::Grid& grid, bool withRounded);
    void Start();
    void WorkerChosen();
    void DayChosen();
    void AfterActivitiesOpen();
    void FocusedActivityChanged();
    void UnconfirmedDoubleClicked();
    void OpenActivityEditor(int mode);
    void OpenOptions();
    void DeleteRows(bool slices);
    void StartActivity();
    void StopActivity();
    void ShowMenuPage(int index);
    void ShowActivitiesSum();
    void CloseQuery(bool& canClose);
    void ReadSettings();
    void ShowError(const std::exception& error, const QString& text);
    bool ActivitiesHaveFocus() const;
    // The focused activity runs, so the delete is off though it would be offered for any other.
    bool RunningActivityKeepsDeleteOff();
    void FocusLastSlice();
    int FocusedActivityRow() const;
    kis::Variant FocusedValue(kis::ui::Grid* grid, const QString& field) const;
    void OpenQuery(TacQuery* query);

    std::unique_ptr<Ui::TVprFrmOnLinePracovnik> m_ui;
    TacTransaction* m_traStopky;
    TacTransaction* m_traPresun;
    TacTransaction* m_traCiselniky;
    TacQuery* m_qStopky;
    TacQuery* m_qStopkyDetail;
    TacQuery* m_qStopkyCinnosti;
    kis::data::DataSetModel* m_dsStopky;
    kis::data::DataSetModel* m_dsStopkyDetail;
    kis::data::DataSetModel* m_dsStopkyCinnosti;
    TVprCacheLookups* m_cache;
    TVprRozpracPage* m_rozprac;
    TVprWorkerFilter* m_workerFilter = nullptr;
    std::shared_ptr<TrpsUnitsColumnEditor> m_unitsColumn;
    std::unique_ptr<TVprStopky> m_stopky;
    std::unique_ptr<kis::fb::EventListener> m_events;
    QTimer* m_secondTimer;
    QTimer* m_minuteTimer;
    QDateTime m_clock;
    QDate m_lastDate;
    int m_selectedWorkerID = -1;
    bool m_editAllWorkers = true;
    bool m_locateAfterDateChange = false;
    bool m_starting = true;
    bool m_autoAlignColumns = false;
};
