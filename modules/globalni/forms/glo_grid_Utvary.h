#pragma once

#include "repository/lists/rps_ExtGridForm.h"

#include <QStringList>

class QAction;
class QMenu;
class TacUnit;

// The organisational units the user may see, filtered by the unit groups ticked on the groups
// tool bar; from here the selected units get their items, groups and item templates.
class TGloGridUtvary : public TrpsExtGridForm
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit TGloGridUtvary(QObject* owner = nullptr, const TVarList* parameters = nullptr,
                                        const TVarList* internalParameters = nullptr);
    ~TGloGridUtvary() override;

    QAction* actPolozkyUtvaru() const { return m_actPolozkyUtvaru; }
    QAction* actUtvarySkupiny() const { return m_actUtvarySkupiny; }
    QAction* actSablonaUtvaru() const { return m_actSablonaUtvaru; }
    QAction* actUtvarSablona() const { return m_actUtvarSablona; }
    QAction* actSkupinyUtvaruAllow() const { return m_actAllow; }
    QAction* actSkupinyUtvaruUnGroup() const { return m_actUnGroup; }
    QAction* actSkupinyUtvaruCheckAll() const { return m_actCheckAll; }
    QAction* actSkupinyUtvaruUnCheckAll() const { return m_actUnCheckAll; }
    // The check item of a unit group; none for an unknown group.
    QAction* GroupAction(int groupID) const;

    // Bit 0: filter by the ticked groups; bit 1: with the units of no group.
    int GetParamFilter() const;
    // "(3,7)" for the ticked groups, empty when none is ticked.
    QString GetIDSkupinyUtvaru() const;
    void RefreshDataGrid();
    void GroupsCheckAll();
    void GroupsUnCheckAll();
    // Opens the window of the class on the selected units, modally or as an ordinary window.
    void VytvorOkno(const QString& className, bool modal);
    // The module books to units with their items.
    bool WorksWithUnitItems() const { return m_unitsWithItems; }

    bool OnNewRecordUpdate() override;
    bool OnEditRecordUpdate() override;
    bool OnDeleteRecordUpdate() override;
    void FilterDataset() override;

protected:
    void AfterBuildUserInterface() override;
    void BuildMenu() override;
    void BuildToolbars() override;
    void LoadFormSettings() override;
    void SaveFormSettings() override;

private:
    QList<QAction*> FunctionActions() const;
    QList<QAction*> FilterActions() const;
    void CreateGroupActions();
    void ApplyStoredGroups();
    void UpdateFunctionActions();
    // The focused unit in the units model when the user may change it with the rights bit.
    bool FocusedUnitAllows(int bit) const;

    QAction* m_actPolozkyUtvaru;
    QAction* m_actUtvarySkupiny;
    QAction* m_actSablonaUtvaru;
    QAction* m_actUtvarSablona;
    QAction* m_actAllow;
    QAction* m_actUnGroup;
    QAction* m_actCheckAll;
    QAction* m_actUnCheckAll;
    QList<QAction*> m_groupActions;
    QMenu* m_groupsMenu = nullptr;
    QStringList m_storedNames;
    QStringList m_storedChecks;
    bool m_unitsWithItems = true;
    bool m_initialised = false;
};
