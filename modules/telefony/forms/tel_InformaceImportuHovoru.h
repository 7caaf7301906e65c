#pragma once

#include "repository/forms/rps_Form.h"

class QPlainTextEdit;
class QPushButton;

// The report of an import of calls ("INFO_TEXT"), shown beside the work until the user closes it.
class TTelInformaceImportuHovoru : public TrpsForm
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit TTelInformaceImportuHovoru(QObject* owner = nullptr,
                                                    const TVarList* parameters = nullptr,
                                                    const TVarList* internalParameters = nullptr);

    QPlainTextEdit* memInfoText() const { return m_memInfoText; }
    QPushButton* btnZavrit() const { return m_btnZavrit; }

protected:
    void BuildUserInterface() override {}

private:
    QPlainTextEdit* m_memInfoText;
    QPushButton* m_btnZavrit;
};
