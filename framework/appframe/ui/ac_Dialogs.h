#pragma once

#include "ac_ModalResult.h"

#include <QString>

#include <exception>
#include <initializer_list>
#include <memory>

class QObject;
class TacMessageForm;

enum TMsgDlgType
{
    mtWarning,
    mtError,
    mtInformation,
    mtConfirmation,
    mtCustom
};

// In the order the buttons stand in a box.
enum TMsgDlgBtn
{
    mbYes,
    mbNo,
    mbOK,
    mbCancel,
    mbAbort,
    mbRetry,
    mbIgnore,
    mbAll,
    mbNoToAll,
    mbYesToAll,
    mbHelp
};

class TMsgDlgButtons
{
public:
    TMsgDlgButtons() = default;
    TMsgDlgButtons(std::initializer_list<TMsgDlgBtn> buttons)
    {
        for (const TMsgDlgBtn button : buttons)
            m_bits |= Bit(button);
    }
    bool Contains(TMsgDlgBtn button) const { return (m_bits & Bit(button)) != 0; }
    TMsgDlgButtons& operator<<(TMsgDlgBtn button)
    {
        m_bits |= Bit(button);
        return *this;
    }

private:
    static unsigned Bit(TMsgDlgBtn button) { return 1u << static_cast<unsigned>(button); }
    unsigned m_bits = 0;
};

// The system's texts break their lines with CR or CR LF, which Qt does not take for line breaks:
// the text with each of them as LF, as the dialogs show it.
QString acDialogText(const QString& text);

// Message boxes: the modal result of the pressed button.
int acMessageDlg(const QString& text, TMsgDlgType type, TMsgDlgButtons buttons, int helpContext);
int acMessageDlgPos(const QString& text, TMsgDlgType type, TMsgDlgButtons buttons, int helpContext, int x,
                    int y);
// Left := x when x >= 0 and Top := y when y >= 0; centred on the screen when both are negative.
int acMessageDlgPosHelp(const QString& text, TMsgDlgType type, TMsgDlgButtons buttons, int helpContext, int x,
                        int y, const QString& helpFileName);
// The built box, not yet shown.
std::unique_ptr<TacMessageForm> acCreateMessageDialog(const QString& text, TMsgDlgType type,
                                                      TMsgDlgButtons buttons);

void acShowMessage(const QString& text);
void acShowMessagePos(const QString& text, int x, int y);
template <class... Args> void acShowMessageFmt(const QString& format, const Args&... args)
{
    acShowMessage(format.arg(args...));
}
void acErrorMessage(const QString& text);
void acInformationMessage(const QString& text);
void acWarningMessage(const QString& text);

// Input boxes: True and the edited value after OK, False and the value unchanged otherwise.
bool acInputQuery(const QString& caption, const QString& prompt, QString& value);
// maskKind 0: editMask is an edit mask ("mask;save literals;blank"); 1 and 2: a regular
// expression the whole value must match.
bool acInputQueryMasked(const QString& caption, const QString& prompt, QString& value,
                        const QString& editMask, int maskKind);
QString acInputBox(const QString& caption, const QString& prompt, const QString& defaultValue);
// filter: "Description|*.ext;*.ext2|Description|*.*"
bool acPromptForFileName(QString& fileName, const QString& filter, const QString& defaultExt,
                         const QString& title, const QString& initialDir, bool saveDialog);

// The exception dialog. Any exception (or none) is shown; the two flags are accepted and ignored.
void acExceptionDlg(const std::exception* exception, const QString& text, QObject* sender, bool, bool);
