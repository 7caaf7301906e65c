#pragma once

#include "repository/lists/rps_ExtGridForm.h"

#include <vector>

// The imported operators' statements.
class TTelGridDatoveVyuctovani : public TrpsExtGridForm
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit TTelGridDatoveVyuctovani(QObject* owner = nullptr,
                                                  const TVarList* parameters = nullptr,
                                                  const TVarList* internalParameters = nullptr);

protected:
    void BuildMenu() override;

private:
    std::vector<QAction*> m_reports;
};
