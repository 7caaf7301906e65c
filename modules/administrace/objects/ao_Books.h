/*
 * Declares the tree nodes of the books administration, four levels deep: all book types, one book
 * type, one book, and one book's settings in a period. Each node keeps its own ID and texts. The
 * books model and its transaction are held only by the top node, and the lower ones find their way
 * up through typed parent accessors such as BookTypesNode().
 */
#pragma once

#include "repository/admin/rps_AdminObject.h"
#include "repository/controls/rps_ImageList.h"

#include "appframe/models/ac_Books.h"

#include <QDate>

class TacTransaction;
class TaoBookTypes;

// The book types of the company database with their books; the branch works on its own copy of
// the books model in a transaction of its own.
class TaoBookTypes : public TrpsAdminObject, public IaoRefresh, public IaoGridView, public IaoActions
{
    Q_OBJECT
public:
    // Q_INVOKABLE lets Qt's meta-object system construct the node from its class alone, with the
    // parent as the one argument.
    Q_INVOKABLE explicit TaoBookTypes(TrpsAdminObject* parent = nullptr);
    ~TaoBookTypes() override;

    void Refresh() override;
    kis::Variant GetItemValue(int itemIndex, int columnIndex) override;

    TacBooks* Books() const { return m_books; }

private:
    // Neither pointer has a default here, so the constructor has to set both.
    TacBooks* m_books;
    TacTransaction* m_transaction;
};

// One book type: its books and the defaults new books take.
class TaoBookType : public TrpsAdminObject,
                    public IaoRefresh,
                    public IaoIcon,
                    public IaoActions,
                    public IaoGridView
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit TaoBookType(TrpsAdminObject* parent = nullptr);

    int GetImageIndex() const override { return iiBookType; }
    void Refresh() override;
    kis::Variant GetItemValue(int itemIndex, int columnIndex) override;

    int BookTypeID() const { return m_bookTypeID; }
    // Sets the ID alone; Description() and TableName() have no setters, so filling them is left to
    // the class itself.
    void SetBookTypeID(int id) { m_bookTypeID = id; }
    const QString& Description() const { return m_description; }
    const QString& TableName() const { return m_tableName; }
    TaoBookTypes* BookTypesNode() const;

private:
    // -1 marks a node that has not been given its ID yet.
    int m_bookTypeID = -1;
    QString m_description;
    QString m_tableName;
};

// One book: its code, description and its settings in each period.
class TaoBook : public TrpsAdminObject,
                public IaoRefresh,
                public IaoIcon,
                public IaoActions,
                public IaoGridView
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit TaoBook(TrpsAdminObject* parent = nullptr);

    int GetImageIndex() const override { return 105; }
    void Refresh() override;
    kis::Variant GetItemValue(int itemIndex, int columnIndex) override;

    int BookID() const { return m_bookID; }
    void SetBookID(int id) { m_bookID = id; }
    // A reference into the node: copy the text if it is needed after the node is freed.
    const QString& Code() const { return m_code; }
    const QString& Description() const { return m_description; }
    TaoBookType* BookTypeNode() const;
    TaoBookTypes* BookTypesNode() const;

private:
    void Delete();

    int m_bookID = -1;
    QString m_code;
    QString m_description;
};

// A book's settings in one period.
class TaoBookDetail : public TrpsAdminObject, public IaoRefresh, public IaoIcon, public IaoActions
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit TaoBookDetail(TrpsAdminObject* parent = nullptr);

    int GetImageIndex() const override { return iiBookDetail; }
    void Refresh() override;

    int BookDetailID() const { return m_bookDetailID; }
    // Takes the ID together with both ends of the period, so the three change in one call.
    void SetBookDetail(int id, QDate periodFrom, QDate periodTo);
    QDate PeriodFrom() const { return m_periodFrom; }
    QDate PeriodTo() const { return m_periodTo; }
    const TacBookTypeDefaults& Settings() const { return m_settings; }
    TaoBook* BookNode() const;

private:
    void SetPeriodCaption();

    int m_bookDetailID = -1;
    // A QDate starts out null, so the period is invalid until one is set.
    QDate m_periodFrom;
    QDate m_periodTo;
    // Held by value, which is why ac_Books.h is included and not just forward declared.
    TacBookTypeDefaults m_settings;
};
