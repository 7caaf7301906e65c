#include "rps_DBImage.h"

#include "appframe/runtime/ac_Utils.h"

QByteArray TrpsDBImage::FormatOf(const QByteArray& data) const
{
    switch (DetectGraphicClass(kis::Variant(data)).value_or(TGraphicClass::Metafile)) {
    case TGraphicClass::Jpeg:
        return "JPEG";
    case TGraphicClass::Png:
        return "PNG";
    case TGraphicClass::Bitmap:
        return "BMP";
    case TGraphicClass::Icon:
        return "ICO";
    case TGraphicClass::Metafile:
        break;
    }
    return {}; // left to the image readers, which know no metafile
}
