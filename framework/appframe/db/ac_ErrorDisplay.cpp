/*
 * Sends error texts to one display shared by the whole program: a replacement function when one is
 * set, otherwise the default log and, in an application with windows, a dialog. Database
 * exceptions are sorted first into stopped queries, lost connections and the rest, and each kind
 * leaves by its own path.
 */
#include "ac_ErrorDisplay.h"

#include "ac_DBUtils.h"

#include "appframe/appframeStrings.h"
#include "appframe/runtime/ac_Logger.h"
#include "appframe/ui/ac_Dialogs.h"
#include "appframe/ui/ac_MessageForm.h"

#include "fb/Error.h"

#include <QApplication>

namespace {

// An empty std::function tests false, which is how the functions below tell that no replacement is
// set.
TacErrorDisplay& Replacement()
{
    static TacErrorDisplay display;
    return display;
}

bool HasWindows()
{
    // The cast also gives null when no application object exists, so that case counts as
    // windowless too.
    return qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr;
}

} // namespace

void SetErrorDisplay(TacErrorDisplay display)
{
    Replacement() = std::move(display);
}

void acShowDatabaseErrorBox(const QString& text)
{
    if (Replacement()) {
        Replacement()(text);
        return;
    }
    if (TacLogger* logger = DefaultLogger())
        logger->Writeln(text, lfTimeStamp);
    if (HasWindows())
        acMessageDlg(text, mtError, {mbOK}, 0);
}

void acShowErrorBox(const QString& caption, const QString& text)
{
    if (Replacement()) {
        // The replacement gets the text without the caption; the log line below joins both, as in
        // "Printer: no paper".
        Replacement()(text);
        return;
    }
    if (TacLogger* logger = DefaultLogger())
        logger->Writeln(caption + QStringLiteral(": ") + text, lfTimeStamp);
    if (!HasWindows())
        return;
    const auto box = acCreateMessageDialog(text, mtError, {mbOK});
    box->setWindowTitle(caption);
    box->exec();
}

void acShowDatabaseException(const std::exception& error, const QString& text, QObject* sender)
{
    // A query the user stopped is no failure: he is told it was stopped, and nothing more.
    if (const auto* engine = dynamic_cast<const kis::fb::Error*>(&error); engine && engine->IsCancelled()) {
        const QString cancelled = appframeStrings::Text(appframeStrings::SQueryCancelled);
        if (Replacement())
            Replacement()(cancelled);
        else if (HasWindows())
            acMessageDlg(cancelled, mtInformation, {mbOK}, 0);
        return;
    }
    // Nothing works without the connection: wherever its loss surfaces, the user is told so and
    // the application ends.
    if (IsConnectionLost(error)) {
        HandleDatabaseError(error, text);
        return;
    }
    if (Replacement()) {
        // The text "Save failed" with the error "deadlock" arrives as two lines; an empty text
        // leaves the error alone, without a leading line break.
        Replacement()(text.isEmpty() ? QString::fromUtf8(error.what())
                                     : text + u'\n' + QString::fromUtf8(error.what()));
        return;
    }
    if (HasWindows())
        acExceptionDlg(&error, text, sender, true, true);
    else if (TacLogger* logger = DefaultLogger())
        logger->Writeln(text + u' ' + QString::fromUtf8(error.what()), lfTimeStamp);
}
