/*
 * Declares the statement list, which carries its report actions from construction to the building
 * of its menu.
 */
#pragma once

#include "tel_u_actsforothers.h"

#include "repository/lists/rps_ExtGridForm.h"

#include <vector>

// The imported operators' statements.
class TTelGridDatoveVyuctovani : public TTelActingForOthersForm<TrpsExtGridForm>
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit TTelGridDatoveVyuctovani(QObject* owner = nullptr,
                                                  const TVarList* parameters = nullptr,
                                                  const TVarList* internalParameters = nullptr);

protected:
    void BuildMenu() override;

private:
    // Filled by the constructor and read by BuildMenu. The vector holds plain pointers and does
    // not delete the actions.
    std::vector<QAction*> m_reports;
};
