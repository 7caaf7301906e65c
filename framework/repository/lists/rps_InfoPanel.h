#pragma once

#include "core/Variant.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class QAction;
class QLabel;
class QTableView;
class QTimer;
class QTreeWidget;
class TacDatabase;
class TacDocuments;
class TacNotations;
class TacTransaction;
class TVarList;

namespace Ui {
class TrpsInfoPanel;
}
namespace kis::ui {
class SidePages;
}

// The value of a column of the focused record; none when the list has no such column.
using TrpsRecordValues = std::function<std::optional<kis::Variant>(const QString& fieldName)>;
// Whether the window lets an action of the panel run now (its rights and edit mode), on top of the
// panel's own test.
using TrpsPanelActionFilter = std::function<bool(const QAction* action)>;

// The information panel docked at the right edge of a list window. It follows the focused record,
// given by the list's table name and the record's ID: the documents attached to it, who created it
// and when it reached each state, and its notations. Documents and notations are read only on
// their open page and only once the user has stayed on a record for a moment, so running through
// the list reads nothing. Documents are attached from a file or from the scanner; an opened
// document goes to the program's private temporary folder under a name safe for a file.
class TrpsInfoPanel : public QWidget
{
    Q_OBJECT
public:
    // How long the focus has to stay on a record before its documents and notations are read.
    static constexpr int RefreshDelay = 460;

    explicit TrpsInfoPanel(QWidget* parent = nullptr);
    ~TrpsInfoPanel() override;

    // The company database the documents and notations are read from; the centre's by default.
    void SetDatabase(TacDatabase* database);
    const QString& TableName() const { return m_tableName; }
    // Without a table name the panel never reads documents or notations.
    void SetTableName(const QString& tableName);
    // The columns the list defines; the record page shows the ones it knows of them.
    void SetRecordFields(const QStringList& fieldNames);
    // The focused record changed: its ID (none without a row) and its column values.
    void SetRecord(std::optional<int> id, TrpsRecordValues values = {});
    std::optional<int> RecordID() const { return m_recordID; }

    // The pages, every one closed at first.
    kis::ui::SidePages* tbPages() const;
    QWidget* DocumentsPage() const;
    QWidget* RecordInfoPage() const;
    QWidget* NotationsPage() const;
    // Takes a page the window does not offer out of the panel for good, its frame at once.
    void RemovePage(QWidget* page);
    QTreeWidget* DocumentsList() const;
    QTableView* NotationsGrid() const;
    TacDocuments* Documents() const { return m_documents; }
    TacNotations* Notations() const { return m_notations; }
    // The value label of a record column, none when the page does not show it.
    QLabel* RecordInfoValue(const QString& fieldName) const;

    QAction* actLinkFromFile() const;
    QAction* actLinkFromScan() const;
    QAction* actShowDocument() const;
    QAction* actSaveAsDocument() const;
    QAction* actDeleteDocument() const;
    QAction* actDeleteAllDocuments() const;
    QAction* actNewNotation() const;
    QAction* actDeleteNotation() const;
    QAction* actSaveNotations() const;
    QAction* actCancelNotations() const;

    // A notation is being written: a new one not saved yet, or a cell of the grid in edit.
    bool NotationsChanged() const;
    // Saves what is being written (a new notation without text is dropped), or drops it.
    void SaveNotations();
    void CancelNotations();

    // Reads the focused record's documents and notations now (what the delay ends in).
    void RefreshDocuments();
    void RefreshNotations();
    void RefreshRecordInfo();
    // Attaches a file to the focused record: its name, its path as the location, its bytes. A file
    // over MaxDocumentBytes is refused unread; a name the record holds already asks whether to
    // replace that document, and "Ne" links nothing.
    bool LinkFile(const QString& fileName);
    // Attaches the picture the scan dialog returned ("RESULT", "PICTURENAME", "SCANPICTURE").
    void CloseModalScanImage(const TVarList& internalParameters);
    // The selected document's index in the documents model, -1 when none is selected.
    int SelectedDocument() const;
    void SetActionFilter(TrpsPanelActionFilter filter);
    // Tests the actions again (the window's state changed).
    void UpdateActions();

private:
    bool CanLink() const;
    void PageChanged();
    void RecordChanged();
    bool ActivateDocuments();
    // Whether a document may go under the name: a name the record holds already asks whether to
    // replace that document.
    bool MayLinkUnder(const QString& name);
    // The documents of the current record; false for a record that can carry none, said to the
    // user when asked.
    bool PointDocumentsAtRecord(bool explain);
    void FillDocumentsItems();
    void BuildRecordInfo();
    void ShowDocumentsMenu(const QPoint& position);
    void ShowNotationsMenu(const QPoint& position);
    void actLinkFromFileExecute();
    void actLinkFromScanExecute();
    void actShowDocumentExecute();
    void actSaveAsDocumentExecute();
    void actDeleteDocumentExecute();
    void actDeleteAllDocumentsExecute();
    void actNewNotationExecute();
    void actDeleteNotationExecute();
    // Leaving the notations grid with a notation being written asks whether to save it.
    void NotationsFocusChanged(QWidget* old, QWidget* now);
    QWidget* NotationEditor() const;
    QString Message(const QString& key) const;

    std::unique_ptr<Ui::TrpsInfoPanel> m_ui;
    QTimer* m_documentsTimer;
    QTimer* m_notationsTimer;
    TacTransaction* m_documentsTransaction;
    TacTransaction* m_notationsTransaction;
    TacDocuments* m_documents;
    TacNotations* m_notations;
    QString m_tableName;
    QStringList m_recordFields;
    std::optional<int> m_recordID;
    TrpsRecordValues m_values;
    TrpsPanelActionFilter m_actionFilter;
    bool m_askingNotation = false;
};
