#pragma once

#include "repository/admin/rps_AdminObject.h"
#include "repository/controls/rps_ImageList.h"

#include <QDate>
#include <QPointer>

class TacPeriods;
class TacTransaction;
class TaoBookTypes;
class TaoPeriods;

// The accounting periods of the company database with their segments, through the branch's own
// periods model, which the books branch of the same tree takes for its details.
class TaoPeriods : public TrpsAdminObject, public IaoRefresh, public IaoGridView, public IaoActions
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit TaoPeriods(TrpsAdminObject* parent = nullptr);
    ~TaoPeriods() override;

    void Refresh() override;
    kis::Variant GetItemValue(int itemIndex, int columnIndex) override;

    TacPeriods* Periods() const { return m_periods; }
    // Every book of the tree lists its details anew (one per period).
    void RefreshBookDetails();
    // Both, once the running action has finished (it may free the node it runs on), and the
    // window shows them.
    void RefreshLater();

private:
    TaoBookTypes* BookTypesNode() const;

    TacPeriods* m_periods;
    TacTransaction* m_transaction;
};

// One period and its segments.
class TaoPeriod : public TrpsAdminObject,
                  public IaoRefresh,
                  public IaoIcon,
                  public IaoActions,
                  public IaoGridView
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit TaoPeriod(TrpsAdminObject* parent = nullptr);

    int GetImageIndex() const override { return iiPeriod; }
    void Refresh() override;
    kis::Variant GetItemValue(int itemIndex, int columnIndex) override;

    int PeriodID() const { return m_periodID; }
    void SetPeriodID(int id) { m_periodID = id; }
    QDate DateFrom() const { return m_dateFrom; }
    QDate DateTo() const { return m_dateTo; }
    TaoPeriods* PeriodsNode() const;

private:
    void Delete();

    int m_periodID = -1;
    QDate m_dateFrom;
    QDate m_dateTo;
};

// One segment of a period.
class TaoPeriodSegment : public TrpsAdminObject, public IaoRefresh, public IaoIcon, public IaoActions
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit TaoPeriodSegment(TrpsAdminObject* parent = nullptr);

    int GetImageIndex() const override { return iiPeriodSegment; }
    void Refresh() override;

    int SegmentID() const { return m_segmentID; }
    void SetSegmentID(int id) { m_segmentID = id; }
    const QString& Group() const { return m_group; }
    QDate DateFrom() const { return m_dateFrom; }
    QDate DateTo() const { return m_dateTo; }
    TaoPeriod* PeriodNode() const;
    TaoPeriods* PeriodsNode() const;

private:
    void Delete();

    int m_segmentID = -1;
    QString m_group;
    QDate m_dateFrom;
    QDate m_dateTo;
};
