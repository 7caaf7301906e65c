/*
 * Declares the dialog for a book type's default settings and the exception thrown when its type
 * can't be found. Editing is inherited from the settings form, while loading and storing are
 * supplied here.
 */
#pragma once

#include "adm_u_booksettingsform.h"

#include "appframe/runtime/ac_Exception.h"

#include <QPointer>

#include <memory>

namespace Ui {
class TAdmDlgBookTypeProperties;
}

class TaoBookTypes;

class EAdmDlgBookTypeProperties : public EacException
{
public:
    explicit EAdmDlgBookTypeProperties(const QString& message) : EacException(message) {}
};

// The settings new books of a type start with: the type "BookTypeID" of the book-types object
// "Books".
class TAdmDlgBookTypeProperties : public TAdmBookSettingsForm
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit TAdmDlgBookTypeProperties(QObject* owner = nullptr,
                                                   const TVarList* parameters = nullptr,
                                                   const TVarList* internalParameters = nullptr);
    ~TAdmDlgBookTypeProperties() override;

protected:
    bool SaveSettings(const TacBookTypeDefaults& settings) override;

private:
    void acFormAfterInit();

    std::unique_ptr<Ui::TAdmDlgBookTypeProperties> m_ui;
    // QPointer turns null when the object is destroyed elsewhere, so test it before each use; the
    // dialog doesn't own it.
    QPointer<TaoBookTypes> m_bookTypes;
    // It stays -1 until acFormAfterInit has found the type.
    int m_bookTypeID = -1;
};
