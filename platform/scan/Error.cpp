/*
 * Gives each known status of the scanning library a Czech text and builds the message of an Error
 * from the operation and that text.
 */
#include "Error.h"

namespace kis::scan {

QString StatusText(Status status)
{
    switch (status) {
    case Status::Good:
        return QStringLiteral("Bez chyby");
    case Status::Unsupported:
        return QStringLiteral("Skener tuto operaci nepodporuje");
    case Status::Cancelled:
        return QStringLiteral("Operace byla zrušena");
    case Status::DeviceBusy:
        return QStringLiteral("Skener je zaneprázdněn, zkuste to později");
    case Status::Invalid:
        return QStringLiteral("Neplatná hodnota nebo skener nenalezen");
    case Status::Eof:
        return QStringLiteral("Žádná další data");
    case Status::Jammed:
        return QStringLiteral("V podavači uvízl papír");
    case Status::NoDocuments:
        return QStringLiteral("V podavači nejsou žádné předlohy");
    case Status::CoverOpen:
        return QStringLiteral("Víko skeneru je otevřené");
    case Status::IoError:
        return QStringLiteral("Chyba při komunikaci se skenerem");
    case Status::NoMemory:
        return QStringLiteral("Nedostatek paměti");
    case Status::AccessDenied:
        return QStringLiteral("Přístup ke skeneru byl odepřen");
    case Status::WarmingUp:
        return QStringLiteral("Lampa skeneru se ještě zahřívá, zkuste to znovu");
    case Status::Locked:
        return QStringLiteral("Mechanika skeneru je zajištěna pro přepravu");
    }
    // The status may be cast straight from the library's number, so one outside the enum ends up
    // here with its number shown, for example 99.
    return QStringLiteral("Neznámý stav skeneru: %1").arg(static_cast<int>(status));
}

Error::Error(const QString& operation, Status status) : Error(operation, status, StatusText(status)) {}

// The message reads like "Zahájení snímání: V podavači uvízl papír" and is stored as UTF-8, so
// read it back with QString::fromStdString. Operation and status are also kept apart, so a caller
// can act on the status without parsing the text.
Error::Error(const QString& operation, Status status, const QString& text)
    : std::runtime_error((operation + QStringLiteral(": ") + text).toStdString()), m_operation(operation),
      m_status(status)
{}

} // namespace kis::scan
