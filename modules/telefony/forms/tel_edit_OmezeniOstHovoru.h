#pragma once

#include "tel_u_actsforothers.h"

#include "repository/editors/rps_EditForm.h"

#include <memory>

namespace Ui {
class TTelEditOmezeniOstHovoru;
}

// The editor of one limit of other calls: how many calls and how much the firm pays at most.
class TTelEditOmezeniOstHovoru : public TTelActingForOthersForm<TrpsEditForm>
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit TTelEditOmezeniOstHovoru(QObject* owner = nullptr,
                                                  const TVarList* parameters = nullptr,
                                                  const TVarList* internalParameters = nullptr);
    ~TTelEditOmezeniOstHovoru() override;

    Ui::TTelEditOmezeniOstHovoru& Form() const { return *m_ui; }

private:
    std::unique_ptr<Ui::TTelEditOmezeniOstHovoru> m_ui;
};
