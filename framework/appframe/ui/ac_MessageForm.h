#pragma once

#include "ac_Dialogs.h"

#include <QDialog>

class QLabel;
class QPushButton;

// A message box built at run time: icon, text and the requested buttons in their fixed order.
class TacMessageForm : public QDialog
{
    Q_OBJECT

public:
    TacMessageForm(const QString& text, TMsgDlgType type, TMsgDlgButtons buttons);

    QLabel* MessageLabel() const { return m_message; }
    // In box order.
    const QList<QPushButton*>& Buttons() const { return m_buttons; }
    QPushButton* DefaultButton() const { return m_defaultButton; }
    // The button that answers Esc; nullptr when none does.
    QPushButton* EscapeButton() const { return m_escapeButton; }

    int HelpContext() const { return m_helpContext; }
    void SetHelpContext(int value) { m_helpContext = value; }
    const QString& HelpFile() const { return m_helpFile; }
    void SetHelpFile(const QString& value) { m_helpFile = value; }

    // "----" framed caption, message and button captions, as Ctrl+C puts them on the clipboard.
    QString ClipboardText() const;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void reject() override;

private:
    void AddButton(TMsgDlgBtn button, int width, int height);

    QLabel* m_message = nullptr;
    QList<QPushButton*> m_buttons;
    QPushButton* m_defaultButton = nullptr;
    QPushButton* m_escapeButton = nullptr;
    int m_helpContext = 0;
    QString m_helpFile;
};
