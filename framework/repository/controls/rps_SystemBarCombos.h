#pragma once

#include "repository/forms/rps_BarManager.h"

#include <QDate>
#include <QList>
#include <QPointer>
#include <QString>

#include <functional>
#include <stdexcept>

class QComboBox;
class TacBook;
class TacBooks;
class TacPeriod;
class TacPeriodSegment;
class TacPeriods;
class TrpsPeriodSegmentsBarComboBox;

class ESystemBarComboBoxError : public std::runtime_error
{
public:
    explicit ESystemBarComboBoxError(const QString& message) : std::runtime_error(message.toStdString()) {}
};

// A tool-bar item choosing a period, a segment of it or a document book from the shared models of
// the company database: a combo box the user only picks from. Item 0 is "Vše" (ID -1). The item is
// switched on explicitly, then follows its model and reports the user's choice through OnChange
// and every refill of its list through OnItemsChange. Enabled exactly while active.
class TrpsSystemBarComboBox : public TrpsCustomBarItem
{
    Q_OBJECT
public:
    explicit TrpsSystemBarComboBox(QObject* parent = nullptr);
    ~TrpsSystemBarComboBox() override;

    QComboBox* Combo() const { return m_combo; }
    int ItemIndex() const;
    void SetItemIndex(int index);
    int DefaultID() const { return m_defaultID; }
    void SetDefaultID(int id) { m_defaultID = id; }
    bool Active() const { return m_active; }
    virtual void SetActive(bool active) = 0;
    // -1 for "all" or no choice.
    virtual int GetID() const;

    std::function<void(QObject* sender)> OnChange;
    std::function<void(QObject* sender)> OnItemsChange;

protected:
    // The user's choice (or a choice made in code) changed.
    virtual void Change();
    void DoChange();
    void DoItemsChange();
    // Empties the list and adds "Vše" without reporting a change.
    void ClearToAll();
    void AddItem(const QString& text, int id);
    int IndexOfID(int id) const;
    void SelectAll();
    void SetEnabledState(bool enabled);

    bool m_active = false;
    bool m_destroying = false;
    int m_defaultID = 0;

private:
    QPointer<QComboBox> m_combo;
};

class TrpsPeriodsBarComboBox : public TrpsSystemBarComboBox
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit TrpsPeriodsBarComboBox(QObject* parent = nullptr);
    ~TrpsPeriodsBarComboBox() override;

    // The list windows give the centre's periods; none while it is no live object.
    TacPeriods* Periods() const;
    void SetPeriods(TacPeriods* periods);
    // Switched on only over an active periods model; linked segment items follow.
    void SetActive(bool active) override;

    // Only while active: a loaded period's item (when listed); any other ID chooses "all".
    void SetID(int id);
    TacPeriod* GetPeriod() const;
    // Null for "all"; GetDateFrom also while inactive.
    QDate GetDateFrom() const;
    QDate GetDateTo() const;
    void Refresh();

    Q_INVOKABLE void OnPeriodsChange(QObject* sender);
    Q_INVOKABLE void PeriodsDeactivate(QObject* sender);

protected:
    void Change() override;

private:
    friend class TrpsPeriodSegmentsBarComboBox;

    void SegmentsComboAdd(TrpsPeriodSegmentsBarComboBox* combo);
    void SegmentsComboRemove(TrpsPeriodSegmentsBarComboBox* combo);
    QList<TrpsPeriodSegmentsBarComboBox*> LiveSegments() const;

    QPointer<TacPeriods> m_periods;
    bool m_refreshing = false;
    QList<QPointer<TrpsPeriodSegmentsBarComboBox>> m_segmentCombos;
};

class TrpsPeriodSegmentsBarComboBox : public TrpsSystemBarComboBox
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit TrpsPeriodSegmentsBarComboBox(QObject* parent = nullptr);
    ~TrpsPeriodSegmentsBarComboBox() override;

    TrpsPeriodsBarComboBox* PeriodsBarCombo() const { return m_periodsCombo; }
    // Links to the period item and takes its state; none unlinks and switches off.
    void SetPeriodsBarCombo(TrpsPeriodsBarComboBox* combo);
    // Its own periods model, else the linked period item's.
    TacPeriods* Periods() const;
    void SetPeriods(TacPeriods* periods);
    void SetActive(bool active) override;

    // -1 also while inactive.
    int GetID() const override;
    void SetID(int id);
    TacPeriodSegment* GetPeriodSegment() const;
    // Null unless active with a segment chosen.
    QDate GetDateFrom() const;
    QDate GetDateTo() const;
    QString GetGroup() const;
    void Refresh();
    // Lists the segments of the period now chosen in the linked item.
    void PeriodsComboChange();

private:
    friend class TrpsPeriodsBarComboBox;

    QPointer<TacPeriods> m_periods;
    QPointer<TrpsPeriodsBarComboBox> m_periodsCombo;
};

class TrpsBooksBarComboBox : public TrpsSystemBarComboBox
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit TrpsBooksBarComboBox(QObject* parent = nullptr);
    ~TrpsBooksBarComboBox() override;

    // Its own books model, else the centre's.
    TacBooks* Books() const;
    void SetBooks(TacBooks* books);
    // Selects the only book listed, else DefaultID.
    void SetActive(bool active) override;
    int BookType() const { return m_bookType; }
    // -1 lists every type; a type the model does not know is ignored.
    void SetBookType(int type);
    int IDPeriod() const { return m_idPeriod; }
    // The period whose active books are listed: -1 or a loaded period.
    void SetIDPeriod(int id);

    // A book that is not listed raises ESystemBarComboBoxError; 0 or less chooses "all".
    void SetID(int id);
    TacBook* GetBook() const;
    QString GetCode() const;
    QString GetDescription() const;
    // The ID as text for filters, "Null" for "all".
    QString GetFilterID() const;
    // Lists the books of the type active in the period; empty while inactive.
    void Refresh();

    Q_INVOKABLE void BooksChange(QObject* sender);

private:
    QPointer<TacBooks> m_books;
    int m_bookType = 0;
    int m_idPeriod = 0;
};
