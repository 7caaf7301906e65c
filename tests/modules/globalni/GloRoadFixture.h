#pragma once

#include "GloWindowsFixture.h"

#include <QKeySequence>
#include <QString>

#include <memory>
#include <vector>

class QWidget;
class TfrmMain;
class TrpsEditForm;

namespace kis::test {

// The demo company as an ordinary user sees it: the program's main window filling a 1366 x 768
// screen, the machine's locale C, the windows opened as MDI children as the menus and lists open
// them, and the user working them with the mouse and the keyboard only.
class GloRoadFixture : public GloWindowsFixture
{
protected:
    GloRoadFixture();
    ~GloRoadFixture() override;

    void SetUp() override;
    void TearDown() override;

    // A window as its item of the main menu opens it; none when the menu has no such item.
    QWidget* OpenFromMenu(const QString& className);
    // The window in front of the main window's area.
    QWidget* Front() const;

    // An editor opened for a new record, or for a stored one, by the list of its register.
    TrpsEditForm* OpenNew(const QString& className, const QString& callClassName = {});
    TrpsEditForm* OpenRecord(const QString& className, const Variant& id, const QString& callClassName = {});

    // One field as the user fills it: the control (by its name), what he types (for a check box
    // nothing: he clicks it; for a lookup the first letters of the item he wants).
    struct Typed
    {
        const char* Control;
        QString Text;
    };
    // Clicks into each control in turn, types and leaves it with Tab or Enter (taking turns); the
    // focus must leave every control. The last one keeps the focus: the user saves from there.
    static void Fill(QWidget& window, const std::vector<Typed>& fields);
    // The user's click into a control.
    static void ClickInto(QWidget* control);
    // Replaces the focused control's text by what the user types (Czech letters too).
    static void TypeOver(const QString& text);
    // A key (with modifiers) pressed in the focused control.
    static void Press(const QKeySequence& keys);
    // The focused control; the test fails when there is none.
    static QWidget* Focused();

    // The first value of a select on the company database, as text ("" for null).
    QString Stored(const QString& sql);

    std::unique_ptr<TfrmMain> mainWindow;
};

} // namespace kis::test
