#pragma once

#include <QDialog>
#include <QString>

class QLabel;
class QLineEdit;

// The input box of acInputQuery and acInputQueryMasked: a prompt, one edit and OK / Cancel.
class TacInputForm : public QDialog
{
    Q_OBJECT

public:
    enum class EditKind
    {
        Plain,
        Masked
    };

    TacInputForm(const QString& caption, const QString& prompt, const QString& value, EditKind kind);

    QLabel* Prompt() const { return m_prompt; }
    QLineEdit* Edit() const { return m_edit; }

    // maskKind 0: an edit mask; 1 and 2: a regular expression the whole value must match.
    void SetMask(const QString& editMask, int maskKind);

protected:
    void reject() override;

private:
    QLabel* m_prompt;
    QLineEdit* m_edit;
};

// The edit mask "mask;save literals;blank character" in the form QLineEdit::setInputMask takes.
QString EditMaskToInputMask(const QString& editMask);
