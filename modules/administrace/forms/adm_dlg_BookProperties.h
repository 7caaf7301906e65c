#pragma once

#include "repository/forms/rps_PropertiesForm.h"

#include "appframe/runtime/ac_Exception.h"

#include <QPointer>

#include <memory>

namespace Ui {
class TAdmDlgBookProperties;
}

class TaoBookTypes;

class EAdmDlgBookProperties : public EacException
{
public:
    explicit EAdmDlgBookProperties(const QString& message) : EacException(message) {}
};

// A book's code and description: a new book of the type "BookTypeID" ("New"), or the book
// "BookID" of that type, in the books of the book-types object "Books".
class TAdmDlgBookProperties : public TrpsPropertiesForm
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit TAdmDlgBookProperties(QObject* owner = nullptr, const TVarList* parameters = nullptr,
                                               const TVarList* internalParameters = nullptr);
    ~TAdmDlgBookProperties() override;

protected:
    void actOKExecute() override;

private:
    void acFormAfterInit();
    bool Save();

    std::unique_ptr<Ui::TAdmDlgBookProperties> m_ui;
    QPointer<TaoBookTypes> m_bookTypes;
    int m_bookTypeID = -1;
    int m_bookID = -1;
    bool m_new = false;
    bool m_modified = false;
};
