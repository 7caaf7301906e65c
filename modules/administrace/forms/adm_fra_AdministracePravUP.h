#pragma once

#include "repository/forms/rps_Frame.h"

#include <QString>
#include <QStringList>

#include <cstdint>

class QButtonGroup;
class QCheckBox;
class QPushButton;
class QSplitter;
class QStandardItemModel;
class QTableView;
class QTreeWidget;
class QTreeWidgetItem;
class TacSelectProc;
class TacStoredProc;
class TacTransaction;

// The rights of users and groups on organisational units and their items, for many units and many
// holders at once. The left tree is the point of view (units or holders); the right tree lists the
// other kind; the grid shows every named right of the selection as allow and deny (set, clear or
// mixed) and saving writes them for all selected holders on all selected records in one call.
class TAdmFraAdministracePravUP : public TrpsFrame
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit TAdmFraAdministracePravUP(QWidget* parent = nullptr,
                                                   const TVarList* parameters = nullptr,
                                                   const TVarList* internalParameters = nullptr);
    ~TAdmFraAdministracePravUP() override;

    // Offers to save a pending change; true when nothing stays pending.
    bool SaveRights();

protected:
    // The widths of the trees' panel and of the grid's panel.
    void LoadFrameSettings() override;
    void SaveFrameSettings() override;

private:
    enum class TreeKind
    {
        Units,
        Holders
    };
    void LoadTree(TreeKind kind, QTreeWidget* tree, const QString& list, int allowDeny);
    void ViewChanged();
    void ObjectsChanged();
    void ClearGrid();
    void GridItemChanged(int row, int column);
    void MarkPending();
    int UnitsRootReference(const QString& holders) const;
    int FilterIndex() const;
    static QTreeWidgetItem* RootOf(const QTreeWidgetItem* item);
    static QList<QTreeWidgetItem*> ChosenNodes(QTreeWidget* tree);
    static QString ReferenceList(const QList<QTreeWidgetItem*>& nodes);
    static QString HolderList(const QList<QTreeWidgetItem*>& nodes);

    TacTransaction* m_transaction;
    TacSelectProc* m_read;
    TacStoredProc* m_write;
    QSplitter* m_splitter;
    QTreeWidget* m_view;
    QTreeWidget* m_objects;
    QButtonGroup* m_filter;
    QStandardItemModel* m_rights;
    QTableView* m_grid;
    QCheckBox* m_inherit;
    QPushButton* m_save;
    QString m_references;
    QString m_holders;
    bool m_pending = false;
    bool m_loading = false;
};
