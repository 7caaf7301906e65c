#pragma once

#include "../globalni/GloWindowsFixture.h"

class QAbstractSpinBox;

namespace kis::test {

// Types a number into a spin box as a user does: the old text selected, the new one typed.
void TypeNumber(QAbstractSpinBox* edit, const QString& text);

// The demo company with the vehicle, machine, trade and rental modules beside the shared registers,
// and the demo map beside the program; the windows opened as the main menu and the lists open them.
class AgdWindowsFixture : public GloWindowsFixture
{
protected:
    void SetUp() override;

    // An editor as the list of its register opens it.
    TrpsEditForm* OpenAgendaEditor(const QString& className, const QString& listClassName, int mode,
                                   const kis::Variant& records = {});
    // A document of a list of documents in books as the list opens it: a new one in the list's
    // book (the first one when the list shows every book), or the records given.
    TrpsEditForm* OpenDocumentEditor(const QString& className, TrpsGridForm& list, int mode = 0,
                                     const kis::Variant& records = {});
    // The window laid out at the size a user at 1366 x 768 gives it, its picture kept.
    static void Picture(QWidget& window, const QString& name, QSize size = {1100, 620});
};

} // namespace kis::test
