/*
 * Builds the text report of an import from its status, its counts and the lines set aside.
 */
#include "tel_u_importresult.h"

namespace telefony {

QString TTelImportResult::Report(const QString& warning) const
{
    static const QString LineBreak = QStringLiteral("\n\r");
    QString text;
    if (Status == TTelImportStatus::StoppedAtKnownCall || Status == TTelImportStatus::AlreadyStored)
        text += warning;
    // Added even without a warning, so such a report begins with an empty line.
    text += LineBreak;
    text += QStringLiteral("Hovorů celkem: %1").arg(Read) + LineBreak;
    text += QStringLiteral("Bylo naimportovano: %1 hovorů").arg(Stored) + LineBreak;
    if (!SetAside.IsEmpty())
        text += QStringLiteral("Vynechané řádky:") + LineBreak + SetAside.Text(LineBreak) + LineBreak;
    return text;
}

} // namespace telefony
