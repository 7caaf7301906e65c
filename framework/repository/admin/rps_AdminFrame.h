#pragma once

#include "repository/forms/rps_Frame.h"

#include <QPointer>

class TrpsAdminObject;

// A frame that shows one administration object: the one whose identity the internal parameter
// "AdminObject" gives, and later the ones handed to ChangeAdminObject.
class TrpsAdminFrame : public TrpsFrame
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit TrpsAdminFrame(QWidget* parent = nullptr, const TVarList* parameters = nullptr,
                                        const TVarList* internalParameters = nullptr);

    TrpsAdminObject* ShownAdminObject() const { return m_shownAdminObject; }
    void ChangeAdminObject(TrpsAdminObject* adminObject);

protected:
    virtual void AdminObjectChanged() {}

private:
    QPointer<TrpsAdminObject> m_shownAdminObject;
};
