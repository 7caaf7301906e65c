#pragma once

#include "bilance/bil_u_filter.h"

#include <QWidget>

#include <optional>
#include <vector>

class QDateEdit;
class QListWidget;
class QPlainTextEdit;
class QStackedWidget;
class QTreeWidget;
class QTreeWidgetItem;
class TacTransaction;

// The balance filter: the tree of filter items (a checked item takes part), the page of the
// item chosen in the tree, and the memo with the readable form of the filter in use.
class TBilFilterPanel : public QWidget
{
    Q_OBJECT
public:
    explicit TBilFilterPanel(QWidget* parent = nullptr);

    // Creates the items offered with their pages and fills the pages' lists; the messages of
    // lists that cannot be read, in the order they failed.
    QStringList CreateFilters(const QList<TFiltreType>& types, TacTransaction& transaction);

    int FiltersItemsCount() const { return static_cast<int>(m_items.size()); }
    int FiltersItemsSelectedCount() const;
    bool ItemEnabled(TFiltreType type) const;
    void SetEnable(TFiltreType type, bool enable);
    void SetAllEnabled(bool enable);
    // The item of the tree's current node; none without a node.
    std::optional<TFiltreType> CurrentType() const;
    // Switches the current node's item on or off and recomputes the filter.
    void SetCurrentEnabled(bool enable);

    // The filter string of the enabled items, one line "Name=values" each (CR LF ended).
    QString Filter() const;
    // Disables every item, then enables and fills those the lines name (the first line of a
    // name counts, unknown names are ignored); the reason when a value does not convert.
    std::optional<QString> SetFilter(const QString& filter);
    // The values of an enabled item (empty when nothing is chosen), by item.
    QString FilterValues(TFiltreType type) const;
    // The readable lines of the enabled items.
    QStringList FilterText() const;
    // The enabled items that choose something, with their values, for the query.
    std::vector<TBilEnabledFilter> EnabledFilters() const;

    QTreeWidget* Tree() const { return m_tree; }
    QStackedWidget* Pages() const { return m_pages; }
    QPlainTextEdit* Memo() const { return m_memo; }
    QListWidget* AgendaList() const { return m_agendas; }
    QListWidget* WorkerList() const { return m_workers; }
    QDateEdit* DateFrom() const { return m_from; }
    QDateEdit* DateTo() const { return m_to; }
    QTreeWidget* UnitGrid() const { return m_units; }
    QTreeWidget* VehicleGrid() const { return m_vehicles; }
    QTreeWidget* MachineGrid() const { return m_machines; }

signals:
    // A value or the enabled state of an item changed.
    void Changed();
    // An item was switched on or off without the filter being recomputed.
    void EnabledChanged();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct TFilterItem
    {
        TFiltreType Typ;
        bool Enable = false;
        QTreeWidgetItem* Node = nullptr;
        QWidget* Page = nullptr;
    };
    const TFilterItem* Find(TFiltreType type) const;
    QWidget* PageOf(TFiltreType type) const;
    // The control Enter in the tree goes on to.
    QWidget* FirstControl(TFiltreType type) const;
    QString ComputeFilter(TFiltreType type) const;
    QString ComputeFilterText(TFiltreType type) const;
    void DecompileFilter(TFiltreType type, const TBilFilterValue& value);
    void RefreshMemo();
    void OnTreeItemChanged(QTreeWidgetItem* node);

    QTreeWidget* m_tree;
    QStackedWidget* m_pages;
    QPlainTextEdit* m_memo;
    QListWidget* m_agendas;
    QListWidget* m_workers;
    QDateEdit* m_from;
    QDateEdit* m_to;
    QTreeWidget* m_units;
    QTreeWidget* m_vehicles;
    QTreeWidget* m_machines;
    std::vector<TFilterItem> m_items;
    bool m_updating = false;
};
