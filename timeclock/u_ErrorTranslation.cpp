/*
 * Turns database engine errors into the time clock's own sentences by testing the error's kind and
 * codes one after another; the first match decides. Constraint, table and object names are cut out
 * of the engine's text with regular expressions, and constraint names are looked up through the
 * message function. An error that fits no test gives no text, which leaves its display to the
 * caller.
 */
#include "u_ErrorTranslation.h"

#include "fb/Error.h"

#include <QRegularExpression>

namespace {

const QChar CR(u'\r');

// The quoted name that follows the words in the error text ("constraint", "on table").
QString QuotedNameAfter(const QString& errorText, const QString& words)
{
    // With the words "on table", a text containing on table "ITEMS" gives ITEMS. Without a match
    // the result is empty.
    const QRegularExpression pattern(QRegularExpression::escape(words) + QStringLiteral("\\s+\"([^\"]*)\""),
                                     QRegularExpression::CaseInsensitiveOption);
    return pattern.match(errorText).captured(1);
}

// The unknown object of an error text: what follows "Table unknown" on its own line.
QString UnknownObject(const QString& errorText)
{
    // "Table unknown" followed by a line "-ITEMS" gives ITEMS; the dash is optional.
    const QRegularExpression pattern(QStringLiteral("Table unknown\\s*[\\r\\n]+\\s*-?\\s*([^\\r\\n]+)"),
                                     QRegularExpression::CaseInsensitiveOption);
    return pattern.match(errorText).captured(1).trimmed();
}

} // namespace

std::optional<QString> TimeClockErrorText(const std::exception& exception, const QString& text,
                                          const std::function<QString(const QString& key)>& message)
{
    const auto* error = dynamic_cast<const kis::fb::Error*>(&exception);
    if (!error || !error->IsEngineError())
        return std::nullopt;
    const QString blankLine = QString(CR) + CR;
    const QString errorText = error->Text();
    if (error->IsLockConflict())
        return text + CR + message(QStringLiteral("messages.errors.record_is_modified"));
    if (error->HasCode(335544466)) {
        QString name = message(QStringLiteral("messages.constrains.") +
                               QuotedNameAfter(errorText, QStringLiteral("constraint")));
        // A constraint without a text of its own is replaced by the table the engine names.
        if (name.isEmpty())
            name = QuotedNameAfter(errorText, QStringLiteral("on table"));
        return text + blankLine + QStringLiteral("Záznam je využíván v tabulce \"%1\"!").arg(name);
    }
    if (error->HasCode(335544472))
        return message(QStringLiteral("messages.errors.cannot_login"));
    // The exception's own message is shown alone, without the caller's text.
    if (error->HasCode(335544517))
        return error->ExceptionMessage();
    // The code alone does not decide: the words must be present too, because the object's name is
    // read from the line after them.
    if (error->HasCode(335544569) && errorText.contains(QLatin1String("Table unknown"), Qt::CaseInsensitive))
        return text + blankLine +
               message(QStringLiteral("messages.errors.database_object_not_found"))
                   .arg(UnknownObject(errorText));
    if (error->HasCode(335544665)) {
        const QString field = message(QStringLiteral("messages.constrains.") +
                                      QuotedNameAfter(errorText, QStringLiteral("constraint")));
        // A constraint with a known text names the field; otherwise the quoted table name has to
        // do.
        if (!field.isEmpty())
            return text + blankLine + QStringLiteral("Hodnota pole %1 musí být jedinečná!").arg(field);
        return text + blankLine +
               QStringLiteral("Hodnota pole v tabulce %1 musí být jedinečná!")
                   .arg(u'"' + QuotedNameAfter(errorText, QStringLiteral("on table")) + u'"');
    }
    // A lost connection reads alike whether the network or the server dropped it.
    if (error->HasCode(335544721) || error->HasCode(335544741) || error->HasCode(335544726) ||
        error->HasCode(335544727) || error->HasCode(335544856) || error->HasCode(335544528))
        return message(QStringLiteral("messages.errors.network_error")) + blankLine +
               message(QStringLiteral("messages.captions.application_close"));
    return std::nullopt;
}
