#pragma once

#include <QTableWidget>

#include <vector>

// A kind of document book the configuration wizard offers: the table whose records it numbers.
struct TAdmBookType
{
    QString TableName;
    QString Description;
};

// A book as the wizard's grid holds it; an empty type is none chosen.
struct TAdmWizardBook
{
    QString Code;
    QString Description;
    QString TableName;
};

// The book kinds offered, in their order.
const std::vector<TAdmBookType>& AdmWizardBookTypes();
// The books a new database starts with.
std::vector<TAdmWizardBook> AdmWizardDefaultBooks();

// The document books of the configuration wizard: code, description and type (chosen from the
// offered kinds), edited in place; Enter moves to the next cell as Tab does.
class TAdmWizardBooks : public QTableWidget
{
    Q_OBJECT
public:
    enum Column
    {
        colKOD = 0,
        colPOPIS = 1,
        colTYP = 2
    };

    explicit TAdmWizardBooks(QWidget* parent = nullptr);

    void SetBooks(const std::vector<TAdmWizardBook>& books);
    std::vector<TAdmWizardBook> Books() const;
    // Appends an empty book and opens its code; its row.
    int AddBook();
    void DeleteFocusedBook();
    void SetBookType(int row, const QString& tableName);
    // Focuses the cell and opens its editor.
    void EditCell(int row, int column);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void SetRow(int row, const TAdmWizardBook& book);
};
