#pragma once

#include "ui/DbImage.h"

// The data-aware picture: the format of the stored picture (PNG, JPEG, icon, bitmap) is
// recognised from its first bytes, whatever fixed format the form named.
class TrpsDBImage : public kis::ui::DbImage
{
    Q_OBJECT
public:
    using kis::ui::DbImage::DbImage;

protected:
    QByteArray FormatOf(const QByteArray& data) const override;
};
