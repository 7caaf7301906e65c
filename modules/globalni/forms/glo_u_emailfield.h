#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

class QAbstractButton;
class QAction;
class QLabel;
class QLineEdit;
class QMenu;
class TrpsEditForm;

// The one e-mail edit of a register editor behind which the record's three e-mails lie: its button
// drops down "e-mail 1" to "e-mail 3", and the choice binds the edit to E_MAIL1, E_MAIL2 or E_MAIL3
// with the matching caption. Leaving the edit with a value that is no e-mail address warns and
// returns the focus; the value stays. Ctrl+click on the edit writes a message to the address.
class TGloEmailField : public QObject
{
    Q_OBJECT
public:
    // `captionFormat` is the item's caption with "%1" for the e-mail's number.
    TGloEmailField(TrpsEditForm& form, QLineEdit& edit, QAbstractButton& button, QLabel& label,
                   QString captionFormat);

    QAction* actEmail(int index) const { return m_actions[index]; }
    QMenu* PopupMenu() const { return m_menu; }
    // Binds the edit to the e-mail of that number (1 to 3).
    void SelectEmail(int number);
    int SelectedEmail() const { return m_selected; }

    // The whole value is an e-mail address: a name of two characters or more, "@", a domain of
    // two or more, a dot and an ending of two or three characters. An empty value is valid.
    static bool IsValidEmail(const QString& value);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void CheckValue();

    TrpsEditForm& m_form;
    QPointer<QLineEdit> m_edit;
    QPointer<QLabel> m_label;
    QString m_captionFormat;
    QMenu* m_menu;
    QAction* m_actions[3] = {};
    int m_selected = 1;
    bool m_warning = false;
};
