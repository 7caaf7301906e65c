#pragma once

#include "repository/editors/rps_ExtEditForm.h"

#include "core/Variant.h"

#include <QDate>
#include <QTime>

#include <memory>

namespace Ui {
class TVprEditWorkreports;
}

class TGloLookupList;
class TVprCacheLookups;

// "Výkaz práce": one work record on its own, the editor of the list of all work records and of a
// continuous form's rows. A record of a form keeps its worker and may move only within the form's
// days; saving and starting a new record goes on where the saved one ended.
class TVprEditWorkreports : public TrpsExtEditForm
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit TVprEditWorkreports(QObject* owner = nullptr, const TVarList* parameters = nullptr,
                                             const TVarList* internalParameters = nullptr);
    ~TVprEditWorkreports() override;

    Ui::TVprEditWorkreports& Form() const { return *m_ui; }
    // The kind of the form that owns the record: 1 continuous, 2 weekly, 3 monthly, 0 none.
    int FormKind() const { return m_kind; }
    // The typed hours "hh:mm" as the record books them: a daily flag by the worker's working time
    // of the record's day (half or whole of it), other hours to five minutes.
    QString ZmenaPoctuHodin(const QString& value);

    bool MainDataPost() override;
    void MainDataDuplicate() override;

protected:
    TVprEditWorkreports(QObject* owner, const TVarList* parameters, const TVarList* internalParameters,
                        const QString& securityTag);

    void SetRights() override;
    void AfterLoadFormSettings() override;
    void DoMainQueryAfterInsert(kis::data::DataSet& dataSet) override;
    void DoMainDataSourceDataChange() override;
    void DoMainQueryPostError(const std::exception& error, bool& handled) override;

private:
    bool CalledByList() const;
    bool CalledByForm() const;
    void OpenLookups();
    void HookFields(kis::data::DataSet& record);
    void RecordChanged();
    void ReadRange();
    void ShowEntrySource();
    void FirmCheckClicked();
    void DateChanged();
    void TimesChanged();
    void HoursTyped();
    void FlagChanged();
    void UnitChanged();
    void SetTimeEdits();
    bool Editing() const;

    std::unique_ptr<Ui::TVprEditWorkreports> m_ui;
    TGloLookupList* m_workers;
    TGloLookupList* m_firms;
    TVprCacheLookups* m_cache;
    int m_kind = 0;
    QDate m_rangeFrom;
    QDate m_rangeTo;
    QDate m_newDate;
    kis::Variant m_callerFirm;
    kis::Variant m_callerWorker;
    // Where the last saved record ended, for the next new one.
    QDate m_lastDate;
    QTime m_lastEnd;
    kis::Variant m_lastWorker;
    QDate m_acceptedDate;
    int m_lastRecordID = -1;
    bool m_editAllWorkers = true;
    bool m_changing = false;
};
