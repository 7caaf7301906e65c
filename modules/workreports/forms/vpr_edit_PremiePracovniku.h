/*
 * Declares the bonus edit window, which adds its own controls and new-record defaults to the
 * register form.
 */
#pragma once

#include "vpr_Registers.h"

#include <memory>

namespace Ui {
class TVprEditPremiePracovniku;
}

// A worker's bonus of a day, with its unit, state and confirmation.
class TVprEditPremiePracovniku : public TVprEditRegister
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit TVprEditPremiePracovniku(QObject* owner = nullptr,
                                                  const TVarList* parameters = nullptr,
                                                  const TVarList* internalParameters = nullptr);
    // Defined in the .cpp, where the Ui class is complete: unique_ptr cannot delete a type that is
    // only forward-declared.
    ~TVprEditPremiePracovniku() override;
    Ui::TVprEditPremiePracovniku& Form() const { return *m_ui; }

protected:
    void DoMainQueryAfterInsert(kis::data::DataSet& dataSet) override;

private:
    std::unique_ptr<Ui::TVprEditPremiePracovniku> m_ui;
};
