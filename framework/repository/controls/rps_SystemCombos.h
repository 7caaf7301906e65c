#pragma once

#include <QComboBox>
#include <QDate>
#include <QList>
#include <QPointer>
#include <QString>

#include <memory>
#include <stdexcept>

class TacBook;
class TacBooks;
class TacPeriod;
class TacPeriodSegment;
class TacPeriods;
class TrpsPeriodSegmentsComboBox;

class ESystemComboBoxError : public std::runtime_error
{
public:
    explicit ESystemComboBoxError(const QString& message) : std::runtime_error(message.toStdString()) {}
};

// Combo boxes of editors that choose a period, a segment of it or a document book from the shared
// models of the company database. Item 0 is "all" (ID -1). A selector is switched on explicitly;
// it then follows its model through the model's listener calls and reports the user's choice
// through Change. Without a model given, the application centre's is taken.
class TrpsPeriodsComboBox : public QComboBox
{
    Q_OBJECT
public:
    explicit TrpsPeriodsComboBox(QWidget* parent = nullptr);
    ~TrpsPeriodsComboBox() override;

    TacPeriods* Periods() const;
    void SetPeriods(TacPeriods* periods);
    bool Active() const { return m_active; }
    virtual void SetActive(bool active);
    int DefaultID() const { return m_defaultID; }
    void SetDefaultID(int id) { m_defaultID = id; }

    // -1 for "all" or no choice.
    int GetID() const;
    // Only while active: a loaded period's item; any other ID above 0 leaves the choice, the rest
    // chooses "all".
    void SetID(int id);
    TacPeriod* GetPeriod() const;
    // Null for "all"; GetDateFrom also while inactive.
    QDate GetDateFrom() const;
    QDate GetDateTo() const;
    void Refresh();

    Q_INVOKABLE void OnPeriodsChange(QObject* sender);
    Q_INVOKABLE void PeriodsDeactivate(QObject* sender);

signals:
    void Change(QObject* sender);

private:
    friend class TrpsPeriodSegmentsComboBox;

    void SegmentsComboAdd(TrpsPeriodSegmentsComboBox* combo);
    void SegmentsComboRemove(TrpsPeriodSegmentsComboBox* combo);
    void DoChange();

    QPointer<TacPeriods> m_periods;
    bool m_active = false;
    bool m_destroying = false;
    int m_defaultID = 0;
    QList<QPointer<TrpsPeriodSegmentsComboBox>> m_segmentCombos;
};

class TrpsPeriodSegmentsComboBox : public QComboBox
{
    Q_OBJECT
public:
    explicit TrpsPeriodSegmentsComboBox(QWidget* parent = nullptr);
    ~TrpsPeriodSegmentsComboBox() override;

    TrpsPeriodsComboBox* PeriodsCombo() const { return m_periodsCombo; }
    // Links to the period selector (none unlinks and switches off).
    void SetPeriodsCombo(TrpsPeriodsComboBox* combo);
    bool Active() const { return m_active; }
    virtual void SetActive(bool active);
    int DefaultID() const { return m_defaultID; }
    void SetDefaultID(int id) { m_defaultID = id; }

    int GetID() const;
    void SetID(int id);
    TacPeriodSegment* GetPeriodSegment() const;
    // Null unless active with a segment chosen.
    QDate GetDateFrom() const;
    QDate GetDateTo() const;
    QString GetGroup() const;
    void Refresh();
    // Lists the segments of the period now chosen; Change runs once at the end.
    void PeriodsComboChange();

    // Change is held back until the last EndUpdate, which then runs it.
    void BeginUpdate() { ++m_updateCount; }
    void EndUpdate();

signals:
    void Change(QObject* sender);

private:
    TacPeriods* Periods() const;
    void DoChange();

    QPointer<TrpsPeriodsComboBox> m_periodsCombo;
    bool m_active = false;
    int m_defaultID = 0;
    int m_updateCount = 0;
    bool m_changed = false;
};

class TrpsBooksComboBox : public QComboBox
{
    Q_OBJECT
public:
    explicit TrpsBooksComboBox(QWidget* parent = nullptr);
    ~TrpsBooksComboBox() override;

    TacBooks* Books() const;
    void SetBooks(TacBooks* books);
    bool Active() const { return m_active; }
    // Enables or disables the control with it.
    virtual void SetActive(bool active);
    int DefaultID() const { return m_defaultID; }
    void SetDefaultID(int id) { m_defaultID = id; }
    int BookType() const { return m_bookType; }
    // -1 lists every type; a type the model does not know means -1.
    void SetBookType(int type);
    int IDPeriod() const { return m_idPeriod; }
    // The period whose active books are listed; -1 or a loaded period.
    void SetIDPeriod(int id);
    void SetTableName(const QString& name) { m_tableName = name; }

    int GetID() const;
    // A book that is not listed raises ESystemComboBoxError; 0 or less chooses "all".
    void SetID(int id);
    TacBook* GetBook() const;
    QString GetCode() const;
    // "(bez výběru)" for "all", empty without a choice.
    QString GetDescription() const;
    // The ID as text for filters, "Null" for "all".
    QString GetFilterID() const;
    void Refresh();

    Q_INVOKABLE void BooksChange(QObject* sender);

signals:
    void Change(QObject* sender);

private:
    QPointer<TacBooks> m_books;
    bool m_active = false;
    bool m_destroying = false;
    int m_defaultID = 0;
    int m_bookType = -1;
    int m_idPeriod = 0;
    QString m_tableName;
};
