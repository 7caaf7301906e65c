#pragma once

#include "glo_grid_CustomOsoby.h"

#include <QComboBox>
#include <QPointer>

// The persons list of the menu: the company's persons (not private contacts), the person-type
// combo ("[Vše]", "Pracovníci", "Zaměstnanci", preselected by the form parameter "PersonType"),
// the reports on persons, and the inactive filter remembered per user.
class TGloGridOsoby : public TGloGridCustomOsoby
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit TGloGridOsoby(QObject* owner = nullptr, const TVarList* parameters = nullptr,
                                       const TVarList* internalParameters = nullptr);

    QComboBox* PersonTypeCombo() const { return m_personType; }

protected:
    void BuildToolbars() override;
    void FilterDataset() override;

private:
    void SelectPersonType();
    void GridPropertiesGetInsertParameters(TVarList& parameters);

    QPointer<QComboBox> m_personType;
    bool m_initialised = false;
};
