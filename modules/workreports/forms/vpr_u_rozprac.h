#pragma once

#include <QDate>
#include <QObject>
#include <QString>
#include <QTime>
#include <QVariant>

#include <memory>
#include <optional>

class QAction;
class QCheckBox;
class QComboBox;
class TacQuery;
class TacTransaction;
class TacUpdateSQL;
class TVprFrmOnLinePracovnik;
class TVprWorkRows;

namespace kis::data {
class DataSet;
class DataSetModel;
} // namespace kis::data

namespace kis::ui {
class Grid;
}

// The page "Rozpracované" of the on-line worker window: the semi-finished records of the chosen
// worker typed in the grid, the moves of activities into them and of them into work records. A
// row carries a unit with its item or a non-working flag; its hours follow its times, and typed
// hours are booked as the window books them.
class TVprRozpracPage : public QObject
{
    Q_OBJECT
public:
    explicit TVprRozpracPage(TVprFrmOnLinePracovnik& window);
    ~TVprRozpracPage() override;

    TacQuery* qRozprac() const { return m_qRozprac; }
    TacTransaction* traGrid() const { return m_traGrid; }
    kis::ui::Grid* Grid() const;

    // Opens the firms and flags (the lookups of the page); throws what the database says.
    void OpenLookups();
    void Open();
    // The page's settings: rounding modes and the minimum interval of the moves.
    int RoundTimeClock() const;
    int RoundSemiFinished() const;
    QString MinimumInterval() const;

    // Moves the selected activities of the activities list (1 summarised, 2 in detail, 3 merged).
    void MoveActivities(int mode);
    // Moves the selected semi-finished records into work records.
    void MoveToWorkRecords();
    // Saves the row being edited; false when it was refused.
    bool Save();
    // Asks whether to save the unsaved row; true when the window may go on.
    bool AskToSave();
    void UpdateActions();

    QAction *actNewRozprac, *actSaveRozprac, *actCancelRozprac, *actDeleteRozprac, *actRefreshRozprac,
        *actMoveSumRozprac, *actMoveDetailRozprac, *actMoveSumGroupRozprac, *actMoveRozprac2Sharp;

private:
    void CreateActions();
    void SetUpGrid();
    void NewRecord();
    void Cancel();
    void Delete();
    void FirmChecked(bool checked);
    void ShowSum();
    bool OnPage() const;
    bool Modified() const;
    void SetTimesEditable();

    TVprFrmOnLinePracovnik& m_window;
    TacTransaction* m_traGrid;
    TacQuery* m_qRozprac;
    TacUpdateSQL* m_usRozprac;
    kis::data::DataSetModel* m_dsRozprac;
    TacQuery* m_qFirmy;
    TacQuery* m_qPriznaky;
    kis::data::DataSetModel* m_dsPriznaky;
    TVprWorkRows* m_rows;
    QDate m_newDate;
    QTime m_newStart;
    bool m_saving = false;
};
