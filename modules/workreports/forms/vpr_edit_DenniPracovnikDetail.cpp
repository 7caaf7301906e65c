/*
 * Opens a row in the shared work-record editor, handing it the same security tag as the form over
 * a span of days.
 */
#include "vpr_edit_DenniPracovnikDetail.h"

TVprEditDenniPracovnikDetail::TVprEditDenniPracovnikDetail(QObject* owner, const TVarList* parameters,
                                                           const TVarList* internalParameters)
    : TVprEditWorkreports(owner, parameters, internalParameters,
                          QStringLiteral("WORKREPORTS.FORMULARE_VYKAZU_PRACE"))
{}
