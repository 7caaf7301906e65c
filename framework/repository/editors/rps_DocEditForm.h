#pragma once

#include "rps_ExtEditForm.h"

#include <QPointer>

#include <memory>
#include <optional>

class QLabel;
class TacBook;
class TacBookDetail;

// How a document editor numbers its documents, from the book's settings in the editor's period.
enum TBookNumbering
{
    bnAutomatic,           // the book numbers the document; the number controls are locked
    bnGenerateAppropriate, // the book numbers a document left without one; the user may type one
    bnManual               // the user types the number
};

// The editor of documents numbered in a book: the book comes from "BOOKID" and is shown on the
// "books" tool bar. A document gets its number (CISLO_DOKLADU) and full number (PLNE_CISLO_DOKLADU)
// from the database as it is stored, in the transaction that stores it, so a new document the user
// cancels takes no number; the editor shows them once the stored record is read back.
class TrpsDocEditForm : public TrpsExtEditForm
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit TrpsDocEditForm(QObject* owner = nullptr, const TVarList* parameters = nullptr,
                                         const TVarList* internalParameters = nullptr);
    ~TrpsDocEditForm() override;

    // -1 stands for all books (no particular one).
    int BookID() const { return m_bookID; }
    void SetBookID(int bookID);
    // None when the books model does not know the book.
    TacBook* Book() const;
    void SetBook(TacBook* book);
    const std::shared_ptr<TacBookDetail>& BookDetail() const { return m_bookDetail; }
    void SetBookDetail(std::shared_ptr<TacBookDetail> detail);
    TBookNumbering BookNumbering() const { return m_bookNumbering; }
    void SetBookNumbering(TBookNumbering numbering);
    QLabel* BookLabel() const { return m_bookLabel; }

    // ID_KNIHY of the current record; -1 without a current query or that column.
    int GetEditedRecordBookID() const;
    // Opens or locks every number control inside the container.
    void UpdateDocNumberControls(QWidget* container, bool enable);

    bool OnNewRecordUpdate() const override;
    bool OnDuplicateRecordUpdate() const override;
    bool MainDataOpen(const QStringList& records) override;
    void FormThread() override;

protected:
    void AfterLoadFormSettings() override;
    void BuildToolbars() override;
    void DoMainQueryAfterEdit(kis::data::DataSet& dataSet) override;
    void DoMainQueryAfterInsert(kis::data::DataSet& dataSet) override;
    void DoMainQueryPostError(const std::exception& error, bool& handled) override;
    // The main record's state changed.
    virtual void DoOnStateFieldChange(kis::data::Field& field);

private:
    void HookStateField();
    void ApplyNumberingToControls();

    int m_bookID = 0;
    std::optional<int> m_book;
    std::shared_ptr<TacBookDetail> m_bookDetail;
    TBookNumbering m_bookNumbering = bnAutomatic;
    // On the window's own tool bar, gone only with it.
    QLabel* m_bookLabel = nullptr;
    QPointer<kis::data::DataSet> m_stateFieldDataSet;
};
