/*
 * Offers message, input, file and exception dialogs as plain function calls. The message functions
 * fill in defaults and end in acMessageDlgPosHelp, which builds, places and runs the box. Both
 * input queries share RunInputQuery, and acExceptionDlg turns whatever it is given into an
 * EacException before showing it. The functions that run a dialog return only after it has closed.
 */
#include "ac_Dialogs.h"

#include "ac_ExceptionForm.h"
#include "ac_InputForm.h"
#include "ac_MessageForm.h"
#include "appframe/runtime/ac_Exception.h"

#include <QFileDialog>
#include <QLineEdit>

namespace {

// Reads the text after exec has returned, while the caller's form object still exists, and touches
// value on OK alone.
bool RunInputQuery(TacInputForm& form, QString& value)
{
    if (form.exec() != mrOk)
        return false;
    value = form.Edit()->text();
    return true;
}

// "Text|*.txt|All|*.*" as "Text (*.txt);;All (*.*)".
QString QtFilter(const QString& filter)
{
    const QStringList parts = filter.split(u'|');
    QStringList filters;
    // Parts are taken in pairs, so a last part without a partner is dropped.
    // "Text|*.txt;*.csv|All|*.*" splits into four parts and gives "Text (*.txt *.csv);;All (*.*)";
    // an empty filter gives an empty one.
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QString patterns = parts[i + 1];
        patterns.replace(u';', u' ');
        filters << QStringLiteral("%1 (%2)").arg(parts[i], patterns);
    }
    return filters.join(QStringLiteral(";;"));
}

} // namespace

QString acDialogText(const QString& text)
{
    // The pairs go first; otherwise each CR LF would become two line breaks.
    return QString(text).replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(u'\r', u'\n');
}

std::unique_ptr<TacMessageForm> acCreateMessageDialog(const QString& text, TMsgDlgType type,
                                                      TMsgDlgButtons buttons)
{
    return std::make_unique<TacMessageForm>(text, type, buttons);
}

int acMessageDlgPosHelp(const QString& text, TMsgDlgType type, TMsgDlgButtons buttons, int helpContext, int x,
                        int y, const QString& helpFileName)
{
    const std::unique_ptr<TacMessageForm> box = acCreateMessageDialog(text, type, buttons);
    box->SetHelpContext(helpContext);
    box->SetHelpFile(helpFileName);
    // The box is built centred; a given coordinate replaces the centred one.
    QPoint position = box->pos();
    if (x >= 0)
        position.setX(x);
    if (y >= 0)
        position.setY(y);
    box->move(position);
    return box->exec();
}

int acMessageDlgPos(const QString& text, TMsgDlgType type, TMsgDlgButtons buttons, int helpContext, int x,
                    int y)
{
    return acMessageDlgPosHelp(text, type, buttons, helpContext, x, y, QString());
}

int acMessageDlg(const QString& text, TMsgDlgType type, TMsgDlgButtons buttons, int helpContext)
{
    // Negative coordinates leave the box where it was built, centred.
    return acMessageDlgPosHelp(text, type, buttons, helpContext, -1, -1, QString());
}

void acShowMessagePos(const QString& text, int x, int y)
{
    acMessageDlgPos(text, mtCustom, {mbOK}, 0, x, y);
}

void acShowMessage(const QString& text)
{
    acShowMessagePos(text, -1, -1);
}

void acErrorMessage(const QString& text)
{
    acMessageDlg(text, mtError, {mbOK}, 0);
}

void acInformationMessage(const QString& text)
{
    acMessageDlg(text, mtInformation, {mbOK}, 0);
}

void acWarningMessage(const QString& text)
{
    acMessageDlg(text, mtWarning, {mbOK}, 0);
}

bool acInputQuery(const QString& caption, const QString& prompt, QString& value)
{
    TacInputForm form(caption, prompt, value, TacInputForm::EditKind::Plain);
    return RunInputQuery(form, value);
}

bool acInputQueryMasked(const QString& caption, const QString& prompt, QString& value,
                        const QString& editMask, int maskKind)
{
    TacInputForm form(caption, prompt, value, TacInputForm::EditKind::Masked);
    form.SetMask(editMask, maskKind);
    return RunInputQuery(form, value);
}

QString acInputBox(const QString& caption, const QString& prompt, const QString& defaultValue)
{
    QString value = defaultValue;
    // The return value is not needed: a cancelled query leaves value alone, so the default text is
    // returned.
    acInputQuery(caption, prompt, value);
    return value;
}

bool acPromptForFileName(QString& fileName, const QString& filter, const QString& defaultExt,
                         const QString& title, const QString& initialDir, bool saveDialog)
{
    // Without a starting folder the dialog opens in the folder of the given file name.
    QFileDialog dialog(nullptr, title, initialDir.isEmpty() ? QFileInfo(fileName).absolutePath() : initialDir,
                       QtFilter(filter));
    dialog.setAcceptMode(saveDialog ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    // Saving may name a file that does not exist yet, while opening accepts existing files only.
    dialog.setFileMode(saveDialog ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    // Both ".txt" and "txt" set the suffix "txt".
    dialog.setDefaultSuffix(defaultExt.startsWith(u'.') ? defaultExt.mid(1) : defaultExt);
    if (!fileName.isEmpty())
        dialog.selectFile(fileName);
    // On cancel the caller's file name stays as it was.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return false;
    fileName = dialog.selectedFiles().constFirst();
    return true;
}

void acExceptionDlg(const std::exception* exception, const QString& text, QObject* sender, bool, bool)
{
    try {
        // Declared outside the branch so that a wrapped exception outlives the dialog that shows
        // it.
        std::unique_ptr<EacException> wrapper;
        const EacException* shown = dynamic_cast<const EacException*>(exception);
        if (shown) {
            // Exception objects are never const themselves; the sender only annotates the report.
            if (!shown->SenderObject())
                const_cast<EacException*>(shown)->SetSenderObject(sender);
        } else {
            // Reached for other exception types and for null, because dynamic_cast gives null for
            // both.
            wrapper = EacException::Wrapping(exception, sender);
            shown = wrapper.get();
        }
        // A text given by the caller takes the place of the exception's own message.
        TacExceptionForm form(*shown, text.isEmpty() ? shown->Message() : text);
        form.exec();
    } catch (...) {
        // The exception dialog never raises on its own account.
    }
}
