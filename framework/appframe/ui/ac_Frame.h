#pragma once

#include "appframe/runtime/ac_VarList.h"

#include <QPointer>
#include <QWidget>

class TacForm;

// The base of every frame: two parameter lists (copies of the caller's) and the base form it is
// placed on.
class TacFrame : public QWidget
{
    Q_OBJECT

public:
    explicit TacFrame(QWidget* parent = nullptr, const TVarList* parameters = nullptr,
                      const TVarList* internalParameters = nullptr);

    TVarList& Parameters() { return m_parameters; }
    TVarList& InternalParameters() { return m_internalParameters; }
    // The nearest TacForm among the frame's parents; nullptr when there is none.
    TacForm* ParentForm() const { return m_parentForm; }

    // Descendants load their editors from Parameters.
    virtual bool GetParameters() { return true; }
    // Descendants check their editors and write the values into Parameters; False refuses.
    virtual bool SetParameters() { return true; }

protected:
    bool event(QEvent* event) override;

private:
    void FindParentForm();

    TVarList m_parameters;
    TVarList m_internalParameters;
    QPointer<TacForm> m_parentForm;
};
