/*
 * Keeps the folders of stored reports as one flat list and derives the tree by comparing parent
 * IDs, so parents, children, roots and full names are searched for on each call. The list is
 * filled through the transaction of the owning TacReports; a folder saves itself with Update,
 * while moving and deleting go through the list. An ID of -1 marks a folder not yet saved and a
 * parent of -1 a root folder, so code that compares the two has to keep them apart.
 */
#include "ac_ReportFolders.h"

#include "ac_Reports.h"
#include "ac_ReportsStrings.h"
#include "ac_ReportsSupport.h"
#include "appframe/appframeStrings.h"
#include "appframe/db/ac_DBComponents.h"
#include "appframe/db/ac_DBUtils.h"
#include "appframe/db/ac_ErrorDisplay.h"
#include "appframe/db/ac_ModelProc.h"
#include "appframe/db/ac_SelectProc.h"
#include "appframe/ui/ac_WaitCursor.h"

#include <QSet>

using appframeStrings::Text;

// --- TacReportFolder ---

void TacReportFolder::SetFolderName(const QString& name)
{
    // The test is exact, so a change of case alone, "Sales" to "sales", goes on and is stored. The
    // loop skips the folder itself, or it would clash with its own old name.
    if (name == m_folderName)
        return;
    for (int i = 0; i < m_folders->Count(); ++i) {
        const TacReportFolder* other = m_folders->Items(i);
        // Siblings are recognised by IDParent, so the parent has to be set before the name.
        if (other != this && other->IDParent == IDParent &&
            other->FolderName().compare(name.trimmed(), Qt::CaseInsensitive) == 0)
            throw EacReports(Text(appframeStrings::EReportFolderExists).arg(name));
    }
    m_folderName = name.trimmed();
}

TacReportFolder* TacReportFolder::ParentFolder() const
{
    // A root must not be looked up, as ItemsByID(-1) would find the first unsaved folder. A parent
    // ID that is not in the list gives none too, although such a folder is not a root.
    return IsRoot() ? nullptr : m_folders->ItemsByID(IDParent);
}

bool TacReportFolder::HasChilds() const
{
    return SubFoldersCount() > 0;
}

int TacReportFolder::SubFoldersCount() const
{
    // The ID -1 of an unsaved folder equals the IDParent of the root folders, so without this test
    // they would all count as its children.
    if (ID == -1)
        return 0;
    int count = 0;
    for (int i = 0; i < m_folders->Count(); ++i)
        if (m_folders->Items(i)->IDParent == ID)
            ++count;
    return count;
}

TacReportFolder* TacReportFolder::SubFolders(int index) const
{
    if (ID == -1)
        return nullptr;
    // The index goes down only on a child, as && stops before it otherwise: index 1 becomes 0 at
    // the first child and the second is returned. A negative index never meets 0 and gives none.
    for (int i = 0; i < m_folders->Count(); ++i)
        if (m_folders->Items(i)->IDParent == ID && index-- == 0)
            return m_folders->Items(i);
    return nullptr;
}

QString TacReportFolder::FullName() const
{
    // The walk goes upwards and puts each parent in front: "C" below "B" below the root "A" grows
    // from "C" to "B", "C" and ends as "A.B.C".
    QStringList names{m_folderName};
    QSet<const TacReportFolder*> seen{this};
    for (const TacReportFolder* parent = ParentFolder(); parent; parent = parent->ParentFolder()) {
        // A cycle in the parents (which the database refuses) ends the walk instead of looping.
        if (seen.contains(parent))
            break;
        seen.insert(parent);
        names.prepend(parent->FolderName());
    }
    return names.join(QLatin1Char('.'));
}

bool TacReportFolder::Update()
{
    // Thrown outside the try block, so it reaches the caller, while a database error below is
    // shown and returned as False.
    if (m_folderName.isEmpty())
        throw EacReports(Text(appframeStrings::EReportFolderNameEmpty));
    TacTransaction* transaction = m_folders->GetTransaction();
    if (!IsTransactionActive(m_folders, transaction, Text(appframeStrings::EReportsTransactionNotAssigned),
                             false))
        return false;
    try {
        TacProcParams params{{QStringLiteral("AID_ICON"), kis::Variant(IDIcon)},
                             {QStringLiteral("ANAME"), m_folderName},
                             {QStringLiteral("ACAPTION"), Caption},
                             {QStringLiteral("AID_PARENT"), NoneAsNull(IDParent)}};
        // The insert returns the new ID, and storing it makes the next Update take the other
        // branch. If the call throws, ID stays -1 and a repeated save is again an insert.
        if (ID == -1) {
            ID = ExecuteModelProc(m_folders, transaction, QStringLiteral("P_SYS$REPORT_FOLDERS_INSERT"),
                                  params)
                     .AsInt();
        } else {
            params.insert(params.begin(), {QStringLiteral("AID"), kis::Variant(ID)});
            ExecuteModelProc(m_folders, transaction, QStringLiteral("P_SYS$REPORT_FOLDERS_UPDATE"), params);
        }
        return true;
    } catch (const std::exception& error) {
        acShowDatabaseException(error, {}, m_folders);
        return false;
    }
}

// --- TacReportFolders ---

TacReportFolders::TacReportFolders(TacReports* reports) : QObject(reports), m_reports(reports)
{
    setObjectName(QStringLiteral("Folders"));
}

TacReportFolders::~TacReportFolders() = default;

TacTransaction* TacReportFolders::GetTransaction() const
{
    return m_reports ? m_reports->Transaction() : nullptr;
}

void TacReportFolders::SetActive(bool active)
{
    if (active == m_active)
        return;
    TacSQLWaitCursor cursor;
    if (!active) {
        // Destroys unsaved folders too, and leaves pointers handed out earlier dangling.
        m_folders.clear();
        m_active = false;
        return;
    }
    if (!IsTransactionActive(this, GetTransaction(), Text(appframeStrings::EReportsTransactionNotAssigned),
                             false))
        return;
    try {
        Load();
        m_active = true;
    } catch (const std::exception& error) {
        RollbackQuietly(GetTransaction());
        acShowDatabaseException(error, {}, this);
    }
}

void TacReportFolders::Load()
{
    // The administration mode is passed here, so a change to it on an active list takes effect
    // only with the next load.
    ForEachReportsRow(this, *GetTransaction(), QStringLiteral("P_SYS$REPORT_FOLDERS_READ"),
                      {{QStringLiteral("AID"), kis::Variant::Null()},
                       {QStringLiteral("AADMIN_MODE"), ReadsAsAdministration(m_adminMode) ? 1 : 0}},
                      [this](const TacSelectProc& row) {
                          auto folder = std::make_unique<TacReportFolder>(this);
                          folder->ID = row.FieldByName(QStringLiteral("ID")).AsInteger();
                          folder->IDReference = row.FieldByName(QStringLiteral("ID_REFERENCE")).AsInteger();
                          folder->Caption = row.FieldByName(QStringLiteral("CAPTION")).AsString();
                          folder->IDParent = IdOrNone(row.FieldByName(QStringLiteral("ID_PARENT")));
                          folder->IDIcon = IdOrNone(row.FieldByName(QStringLiteral("ID_ICON")));
                          // Comes after IDParent, which the search for siblings uses. The folder
                          // is not in the list yet and is tested against the rows already read:
                          // siblings "A" and "a" throw here and end the load.
                          folder->SetFolderName(row.FieldByName(QStringLiteral("NAME")).AsString());
                          m_folders.push_back(std::move(folder));
                      });
}

TacReportFolder* TacReportFolders::Items(int index) const
{
    return index >= 0 && index < Count() ? m_folders[index].get() : nullptr;
}

TacReportFolder* TacReportFolders::ItemsByID(int id) const
{
    const int index = IndexByID(id);
    return index < 0 ? nullptr : m_folders[index].get();
}

int TacReportFolders::IndexByID(int id) const
{
    // Unsaved folders share the ID -1, so a search for -1 finds the first of them.
    for (int i = 0; i < Count(); ++i)
        if (m_folders[i]->ID == id)
            return i;
    return -1;
}

int TacReportFolders::IndexOf(const QString& name, int parentID) const
{
    // The name is not trimmed here, unlike in SetFolderName: "Sales " does not find "Sales".
    for (int i = 0; i < Count(); ++i)
        if (m_folders[i]->IDParent == parentID &&
            m_folders[i]->FolderName().compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

int TacReportFolders::IndexOfFullName(const QString& fullName) const
{
    if (fullName.isEmpty())
        return -1;
    // Builds the full name of one folder after another, each by a walk to its root. Dots within
    // names are not escaped: a root "A.B" and a "B" below "A" read the same, and the first in the
    // list wins.
    for (int i = 0; i < Count(); ++i)
        if (m_folders[i]->FullName().compare(fullName, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

int TacReportFolders::RootFoldersCount() const
{
    return static_cast<int>(std::count_if(m_folders.begin(), m_folders.end(),
                                          [](const auto& folder) { return folder->IsRoot(); }));
}

TacReportFolder* TacReportFolders::RootFolders(int index) const
{
    // Counts roots in list order, unsaved ones included; an index that is negative or too high
    // gives none.
    for (const auto& folder : m_folders)
        if (folder->IsRoot() && index-- == 0)
            return folder.get();
    return nullptr;
}

TacReportFolder* TacReportFolders::Insert(int)
{
    // The list holds pointers, so the returned folder keeps its address when the list grows, until
    // it is removed.
    m_folders.push_back(std::make_unique<TacReportFolder>(this));
    return m_folders.back().get();
}

TacReportFolder* TacReportFolders::Add(const QString& name, const QString& caption, int idIcon, int idParent)
{
    TacReportFolder* folder = Insert();
    // Set before the name, so that the name is tested among the folders of the right parent.
    folder->SetIDParent(idParent);
    try {
        folder->SetFolderName(name);
    } catch (...) {
        // The new folder is still the last one, so this removes exactly it, and a refused name
        // leaves no unnamed folder behind.
        m_folders.pop_back();
        throw;
    }
    folder->Caption = caption;
    folder->SetIDIcon(idIcon);
    return folder;
}

QString TacReportFolders::NewDefaultName(int parentID) const
{
    const QString base = Text(appframeStrings::ReportFolderDefaultName);
    if (parentID < 0)
        return base;
    QString name = base;
    // With "Složka" and "Složka_2" taken, the first try fails, n = 1 gives the free "Složka_1" and
    // the gap is used.
    for (int n = 1; IndexOf(name, parentID) >= 0; ++n)
        name = base + QLatin1Char('_') + QString::number(n);
    return name;
}

bool TacReportFolders::IsInSubtree(int id, int ancestorID) const
{
    QSet<int> seen;
    // Starts at the folder itself, so a folder lies in its own subtree. With 1 above 2 above 3,
    // asking for 3 under 1 visits 3, 2, 1 and is true; asking for 1 under 3 visits only 1 and is
    // false. The seen IDs end a cycle.
    for (const TacReportFolder* folder = ItemsByID(id); folder && !seen.contains(folder->ID);
         folder = folder->ParentFolder()) {
        if (folder->ID == ancestorID)
            return true;
        seen.insert(folder->ID);
    }
    return false;
}

bool TacReportFolders::MoveFolderToFolder(int folderID, int newParentID)
{
    const QString failure = Text(appframeStrings::EReportFolderMoveFailed);
    try {
        TacReportFolder* folder = ItemsByID(folderID);
        if (!folder)
            throw EacReports(Text(appframeStrings::EReportsIndexOutOfRange));
        // A folder below itself would loop every walk up the tree; the database refuses it too.
        if (newParentID != -1 && IsInSubtree(newParentID, folderID))
            throw EacReports(Text(appframeStrings::EReportFolderIntoItself));
        // A new parent of -1 makes the folder a root, which is why the subtree test above leaves
        // that value out.
        folder->SetIDParent(newParentID);
        // Shows database errors itself and returns False; only its exception for an empty name
        // reaches the handler below.
        return folder->Update();
    } catch (const std::exception& error) {
        acShowDatabaseException(error, failure, this);
        return false;
    }
}

bool TacReportFolders::Delete(int index)
{
    TacReportFolder* folder = Items(index);
    // An unsaved folder has no ID by which the database could delete it.
    if (!folder || folder->ID == -1)
        return false;
    TacTransaction* transaction = GetTransaction();
    if (!IsTransactionActive(this, transaction, Text(appframeStrings::EReportsTransactionNotAssigned), false))
        return false;
    TacSQLWaitCursor cursor;
    try {
        // The database goes first, so a refusal leaves the list as it was.
        ExecuteModelProc(this, transaction, QStringLiteral("P_SYS$REPORT_FOLDERS_DELETE"),
                         {{QStringLiteral("AID"), kis::Variant(folder->ID)}});
    } catch (const std::exception& error) {
        acShowDatabaseException(error, {}, this);
        return false;
    }
    // Copied because the folder itself is among those erased below.
    const int root = folder->ID;
    QSet<const TacReportFolder*> removed;
    // Gathered before anything is erased, as IsInSubtree climbs through parents that must still be
    // in the list. An unsaved folder cannot be found by its own ID of -1, so its parent is tested
    // instead.
    for (const auto& f : m_folders)
        if (IsInSubtree(f->ID == -1 ? f->IDParent : f->ID, root))
            removed.insert(f.get());
    std::erase_if(m_folders, [&removed](const auto& f) { return removed.contains(f.get()); });
    return true;
}
