#pragma once

#include "rps_ExtGridForm.h"

#include <QPointer>

class TrpsBooksBarComboBox;

// The list window of documents numbered in books: a book combo on a tool bar of its own chooses
// the book whose documents are listed, or "Vše" (every book). New documents are made only in a
// chosen book, and every editor opened from the list is told the book ("BOOKID"). The chosen book
// is kept with the window's saved layout.
class TrpsDocGridForm : public TrpsExtGridForm
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit TrpsDocGridForm(QObject* owner = nullptr, const TVarList* parameters = nullptr,
                                         const TVarList* internalParameters = nullptr);
    ~TrpsDocGridForm() override;

    // -1 for every book.
    int BookID() const { return m_bookID; }
    // The book read from the saved layout; 0 without one.
    int StoredBookID() const { return m_storedBookID; }
    TrpsBooksBarComboBox* BooksComboBox() const;
    void SetBooksComboBox(TrpsBooksBarComboBox* combo);
    // Chooses a book that exists and is active in the window's period, or every book (any negative
    // ID, and a stored 0); another ID is logged and changes nothing.
    void SetBook(int id);

    void SetPeriod(int id) override;
    void FilterDataset() override;
    bool OnNewRecordUpdate() override;
    void NewRecord() override;
    void OpenRecord() override;
    void EditRecord() override;

protected:
    void FormThread() override;
    void AfterBuildUserInterface() override;
    void AfterLoadFormSettings() override;
    void BuildToolbars() override;
    void SaveItemsToStream(QIODevice& stream) override;
    bool LoadItemsFromStream(QIODevice& stream, bool loadPrintSettings, bool withFilter) override;

private:
    void PutBookParameter();
    void BooksComboChange();

    QPointer<TrpsBooksBarComboBox> m_booksCombo;
    int m_bookID = -1;
    int m_storedBookID = 0;
};
