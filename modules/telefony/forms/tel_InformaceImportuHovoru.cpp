/*
 * Builds a plain window with one read-only text field and a close button, and fills the text from
 * the parameter INFO_TEXT. The constructor creates and arranges the widgets; the text arrives
 * later, in the OnAfterInit handler, so the field is empty until that handler runs. The handler
 * depends on the Parameters() of the form and on nothing else.
 */
#include "tel_InformaceImportuHovoru.h"

#include "repository/controls/rps_SecurityTags.h"

#include "appframe/ui/ac_Dialogs.h"

#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

TTelInformaceImportuHovoru::TTelInformaceImportuHovoru(QObject* owner, const TVarList* parameters,
                                                       const TVarList* internalParameters)
    : TrpsForm(owner, parameters, internalParameters), m_memInfoText(new QPlainTextEdit(this)),
      m_btnZavrit(new QPushButton(QStringLiteral("&Zavřít"), this))
{
    setWindowTitle(QStringLiteral("Informace o importu hovorů"));
    SecurityTags().SecurityTags().Add().SecurityTag = QStringLiteral("TELEFONY.IMPORT_OD_OPERATORA");
    m_memInfoText->setObjectName(QStringLiteral("memInfoText"));
    m_memInfoText->setReadOnly(true);
    m_btnZavrit->setObjectName(QStringLiteral("btnZavrit"));
    m_btnZavrit->setDefault(true);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->addWidget(m_memInfoText);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_btnZavrit);
    layout->addLayout(buttons);
    // Close() is called here just for a window that is not modal, which is how the constructor
    // prepares it with BecomeMDIChild().
    connect(m_btnZavrit, &QPushButton::clicked, this, [this] {
        if (!isModal())
            Close();
    });
    // Without INFO_TEXT the field simply stays empty. An exception ends in a dialog here and does
    // not leave the handler.
    OnAfterInit = [this](QObject*) {
        try {
            if (Parameters().Exists(QStringLiteral("INFO_TEXT")))
                // The report's lines end with a line feed and a carriage return: one line break.
                m_memInfoText->setPlainText(Parameters()
                                                .GetValue(QStringLiteral("INFO_TEXT"))
                                                .AsString()
                                                .replace(QStringLiteral("\n\r"), QStringLiteral("\n")));
        } catch (const std::exception& error) {
            acExceptionDlg(&error, QString(), this, true, true);
        }
    };
    resize(380, 220);
    BecomeMDIChild();
    SetVisibleAtCreation(true);
}
