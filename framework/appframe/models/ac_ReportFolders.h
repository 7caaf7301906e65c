#pragma once

#include <QObject>
#include <QString>

#include <memory>
#include <vector>

class TacReports;
class TacReportFolders;
class TacTransaction;

// A folder of stored reports: a node of the tree by its parent's ID (-1 for a root folder).
class TacReportFolder
{
public:
    explicit TacReportFolder(TacReportFolders* folders) : m_folders(folders) {}

    QString Caption;
    int ID = -1;
    int IDIcon = -1;
    int IDParent = -1;
    int IDReference = 0;

    TacReportFolders* Owner() const { return m_folders; }
    const QString& FolderName() const { return m_folderName; }
    // Stored trimmed; EacReports "Složka s názvem %1 již v této větvi existuje!" when a sibling has
    // the name in any case. The current name exactly does nothing.
    void SetFolderName(const QString& name);
    void SetIDParent(int id) { IDParent = id; }
    void SetIDIcon(int id) { IDIcon = id; }

    bool IsRoot() const { return IDParent == -1; }
    bool GetIsRoot() const { return IsRoot(); }
    // None for a root folder.
    TacReportFolder* ParentFolder() const;
    TacReportFolder* GetParentFolder() const { return ParentFolder(); }
    // Folders whose parent is this saved folder.
    bool HasChilds() const;
    bool GetHasChilds() const { return HasChilds(); }
    int SubFoldersCount() const;
    int GetSubFoldersCount() const { return SubFoldersCount(); }
    TacReportFolder* SubFolders(int index) const;
    TacReportFolder* GetSubFolders(int index) const { return SubFolders(index); }
    // The names from the root down to this folder joined with "."; a broken chain of parents
    // ends the walk.
    QString FullName() const;
    QString GetFullName() const { return FullName(); }
    // Inserts or updates the folder; False when the transaction is unusable or the database
    // refuses (shown). EacReports for an empty name.
    bool Update();

private:
    TacReportFolders* m_folders;
    QString m_folderName;
};

// The folder tree of the stored reports, owned by a TacReports and read with it.
class TacReportFolders : public QObject
{
    Q_OBJECT
public:
    explicit TacReportFolders(TacReports* reports);
    ~TacReportFolders() override;

    bool Active() const { return m_active; }
    void SetActive(bool active);
    bool AdminMode() const { return m_adminMode; }
    void SetAdminMode(bool adminMode) { m_adminMode = adminMode; }
    TacReports* Reports() const { return m_reports; }
    TacTransaction* GetTransaction() const;

    int Count() const { return static_cast<int>(m_folders.size()); }
    int GetCount() const { return Count(); }
    TacReportFolder* Items(int index) const;
    TacReportFolder* GetItems(int index) const { return Items(index); }
    TacReportFolder* ItemsByID(int id) const;
    TacReportFolder* GetItemsByID(int id) const { return ItemsByID(id); }
    int IndexByID(int id) const;
    int IndexOf(const QString& name, int parentID) const;
    int IndexOfFullName(const QString& fullName) const;
    int RootFoldersCount() const;
    int GetRootFoldersCount() const { return RootFoldersCount(); }
    TacReportFolder* RootFolders(int index) const;
    TacReportFolder* GetRootFolders(int index) const { return RootFolders(index); }

    // A new unsaved root folder without an icon at the end of the list (index not used).
    TacReportFolder* Insert(int index = -1);
    // Insert, then the parent, the name (tested among that parent's folders), caption and icon.
    TacReportFolder* Add(const QString& name, const QString& caption, int idIcon, int idParent);
    // "Složka", else "Složka_" with the first free number from 1 among the parent's folders;
    // "Složka" for a negative parent.
    QString NewDefaultName(int parentID) const;
    // Gives the folder a new parent and saves it; a move into itself or below itself is refused.
    // False (shown as "Nepodařilo se přesunout složku!") when not moved.
    bool MoveFolderToFolder(int folderID, int newParentID);
    // Deletes a saved folder in the database and it and every folder below it from the list.
    bool Delete(int index);

    // Whether `id` is the folder `ancestorID` or lies below it.
    bool IsInSubtree(int id, int ancestorID) const;

private:
    friend class TacReportFolder;
    void Load();

    TacReports* m_reports;
    bool m_active = false;
    bool m_adminMode = false;
    std::vector<std::unique_ptr<TacReportFolder>> m_folders;
};
