#include "WindowMnemonics.h"

#include "Mnemonics.h"
#include "SidePages.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAction>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QSet>
#include <QShortcut>
#include <QStackedWidget>
#include <QTabBar>
#include <QToolBar>
#include <QToolBox>
#include <QWidget>

#include <functional>

namespace kis::ui {

namespace {

// The widget is the window's and the keys find it now: shown, enabled, not in a window of its own.
bool Reachable(const QWidget& widget, const QWidget& window)
{
    return widget.isVisible() && widget.isEnabled() && widget.window() == window.window();
}

// The letter of a key sequence of Alt and one letter or digit; null for any other sequence.
QChar AltLetterOf(const QKeySequence& sequence)
{
    if (sequence.count() != 1 || sequence[0].keyboardModifiers() != Qt::AltModifier)
        return {};
    const Qt::Key key = sequence[0].key();
    if ((key >= Qt::Key_A && key <= Qt::Key_Z) || (key >= Qt::Key_0 && key <= Qt::Key_9))
        return QChar(key).toLower();
    return {};
}

// The letters of the Alt keys of the widget's actions.
QList<std::pair<QChar, QAction*>> ActionLetters(const QWidget& widget)
{
    QList<std::pair<QChar, QAction*>> letters;
    for (QAction* action : widget.actions())
        for (const QKeySequence& key : action->shortcuts())
            if (const QChar letter = AltLetterOf(key); !letter.isNull())
                letters.append({letter, action});
    return letters;
}

// A button whose caption the window shows: not one of a tool bar's actions, nor a part of a list.
bool OwnButton(const QAbstractButton& button)
{
    for (const QWidget* owner = button.parentWidget(); owner; owner = owner->parentWidget())
        if (qobject_cast<const QToolBar*>(owner) || qobject_cast<const QAbstractItemView*>(owner) ||
            qobject_cast<const QTabBar*>(owner))
            return false;
    return !button.text().isEmpty();
}

// A caption of the window that can take a letter: the caption the form data gave it (before any
// letter was given here), its text now, how to write a text, whether it needs a letter when its
// caption marks none (buttons and pages do, labels do not), and whether it shows with its part or
// is hidden now (a panel shown later).
struct Caption
{
    QString Given;
    QString Current;
    std::function<void(const QString&)> Write;
    bool NeedsLetter = false;
    bool Shown = true;
};

// The caption of a text of the holder (its key tells the texts of one holder apart): the one the
// holder came with, remembered while the text is still the one given here. Its letter comes back
// where it is free again (another frame shown, a hidden panel).
Caption CaptionOf(QObject* holder, const QByteArray& key, const QString& current,
                  std::function<void(const QString&)> write, bool needsLetter, bool shown)
{
    const QByteArray captionKey = "kisMnemonicCaption" + key;
    const QByteArray givenKey = "kisMnemonicGiven" + key;
    const bool given = !current.isEmpty() && holder->property(givenKey).toString() == current;
    const QString caption = given ? holder->property(captionKey).toString() : current;
    auto remember = [holder, captionKey, givenKey, caption, write = std::move(write)](const QString& text) {
        holder->setProperty(captionKey, caption);
        holder->setProperty(givenKey, text);
        write(text);
    };
    return Caption{caption, current, std::move(remember), needsLetter, shown};
}

// The captions of one part of the window that can show at one time, hidden ones among them, in the
// order that keeps letters: buttons, tabs, the rest, each shown ones first; and the page
// controls below the part, whose pages are parts of their own: the pages of one control never
// show together, those of two controls do. A side panel's pages (a tool box, side pages) give way
// to all of them, their pages last.
struct Part
{
    QList<Caption> Buttons, Tabs, Rest, SidePages;
    QList<QList<QWidget*>> PageSets, SidePageSets;
};

// The captions of a side panel's pages (a tool box's, or side pages'), and the pages as a set.
template <class Pages> void CollectSidePages(Pages& box, bool shown, Part& part)
{
    QList<QWidget*>& pages = part.SidePageSets.emplace_back();
    for (int page = 0; page < box.count(); ++page) {
        part.SidePages << CaptionOf(
            &box, QByteArray::number(page), box.itemText(page),
            [box = &box, page](const QString& text) { box->setItemText(page, text); }, true, shown);
        pages << box.widget(page);
    }
}

void CollectPart(const QWidget& root, QWidget& widget, Part& part)
{
    for (QObject* child : widget.children()) {
        auto* control = qobject_cast<QWidget*>(child);
        if (!control || control->isWindow())
            continue;
        const bool shown = control->isVisibleTo(&root);
        if (auto* stack = qobject_cast<QStackedWidget*>(control)) {
            QList<QWidget*>& pages = part.PageSets.emplace_back();
            for (int page = 0; page < stack->count(); ++page)
                pages << stack->widget(page);
            continue;
        }
        if (auto* box = qobject_cast<QToolBox*>(control)) {
            CollectSidePages(*box, shown, part);
            continue;
        }
        if (auto* pages = qobject_cast<SidePages*>(control)) {
            CollectSidePages(*pages, shown, part);
            continue;
        }
        if (qobject_cast<QMenuBar*>(control) || qobject_cast<QAbstractItemView*>(control))
            continue;
        if (auto* button = qobject_cast<QAbstractButton*>(control); button && OwnButton(*button)) {
            (qobject_cast<QPushButton*>(button) ? part.Buttons : part.Rest) << CaptionOf(
                button, {}, button->text(), [button](const QString& text) { button->setText(text); }, true,
                shown);
        } else if (auto* label = qobject_cast<QLabel*>(control); label && label->buddy()) {
            part.Rest << CaptionOf(
                label, {}, label->text(), [label](const QString& text) { label->setText(text); }, false,
                shown);
        } else if (auto* group = qobject_cast<QGroupBox*>(control)) {
            part.Rest << CaptionOf(
                group, {}, group->title(), [group](const QString& text) { group->setTitle(text); }, false,
                shown);
        } else if (auto* tabs = qobject_cast<QTabBar*>(control)) {
            for (int tab = 0; tab < tabs->count(); ++tab)
                part.Tabs << CaptionOf(
                    tabs, QByteArray::number(tab), tabs->tabText(tab),
                    [tabs, tab](const QString& text) { tabs->setTabText(tab, text); }, true,
                    shown && tabs->isTabVisible(tab));
            continue;
        }
        CollectPart(root, *control, part);
    }
}

// The letters a part gave out: all of them, and those of the controls it shows.
struct Letters
{
    QSet<QChar> All, Shown;

    void Take(QChar letter, bool shown)
    {
        All.insert(letter);
        if (shown)
            Shown.insert(letter);
    }
};

// The captions keep their letters in their order while free, the shown ones before the hidden
// ones; the others take free ones.
void AssignCaptions(const QList<const QList<Caption>*>& groups, Letters& taken)
{
    QList<Caption> waiting;
    for (const bool shown : {true, false})
        for (const QList<Caption>* captions : groups)
            for (const Caption& caption : *captions) {
                if (caption.Shown != shown)
                    continue;
                const QChar letter = MnemonicOf(caption.Given);
                if (!letter.isNull() && !taken.All.contains(letter)) {
                    taken.Take(letter, shown);
                    if (caption.Current != caption.Given)
                        caption.Write(caption.Given);
                } else if (!letter.isNull() || caption.NeedsLetter) {
                    waiting << caption;
                }
            }
    QList<QString> texts;
    for (const Caption& caption : std::as_const(waiting))
        texts << PlainCaption(caption.Given);
    const QList<qsizetype> letters = ChooseLetters(texts, taken.All);
    for (qsizetype i = 0; i < waiting.size(); ++i) {
        if (const QString text = WithMnemonicAt(waiting[i].Given, letters[i]); text != waiting[i].Current)
            waiting[i].Write(text);
        if (letters[i] >= 0)
            taken.Take(texts[i][letters[i]].toLower(), waiting[i].Shown);
    }
}

Letters AssignPart(QWidget& root, Letters taken);

// The pages of each page control with the letters taken so far. What the shown controls of any
// page took is taken for the next control; the letters of its hidden ones (a part shown some other
// time) do not keep the next control's shown ones from theirs.
void AssignPages(const QList<QList<QWidget*>>& pageSets, Letters& taken)
{
    for (const QList<QWidget*>& pages : pageSets) {
        QSet<QChar> used;
        for (QWidget* page : pages)
            used.unite(AssignPart(*page, taken).Shown);
        taken.All.unite(used);
        taken.Shown.unite(used);
    }
}

// Assigns the letters of the part and of its pages; the letters it took, taken ones among them.
Letters AssignPart(QWidget& root, Letters taken)
{
    Part part;
    CollectPart(root, root, part);
    AssignCaptions({&part.Buttons, &part.Tabs, &part.Rest}, taken);
    AssignPages(part.PageSets, taken);
    AssignCaptions({&part.SidePages}, taken);
    AssignPages(part.SidePageSets, taken);
    return taken;
}

} // namespace

QList<MnemonicHolder> MnemonicHolders(const QWidget& window)
{
    QList<MnemonicHolder> holders;
    const auto add = [&holders](const QString& caption, QObject* holder) {
        if (const QChar letter = MnemonicOf(caption); !letter.isNull())
            holders.append({letter, holder, PlainCaption(caption)});
    };
    QSet<const QAction*> keyed;
    QList<QWidget*> widgets = window.findChildren<QWidget*>();
    widgets.prepend(const_cast<QWidget*>(&window));
    for (QWidget* widget : std::as_const(widgets)) {
        if (!Reachable(*widget, window))
            continue;
        if (auto* label = qobject_cast<QLabel*>(widget); label && label->buddy())
            add(label->text(), label);
        else if (auto* button = qobject_cast<QAbstractButton*>(widget))
            add(button->text(), button);
        else if (auto* group = qobject_cast<QGroupBox*>(widget))
            add(group->title(), group);
        else if (auto* tabs = qobject_cast<QTabBar*>(widget)) {
            for (int tab = 0; tab < tabs->count(); ++tab)
                if (tabs->isTabEnabled(tab) && tabs->isTabVisible(tab))
                    add(tabs->tabText(tab), tabs);
        } else if (auto* bar = qobject_cast<QMenuBar*>(widget)) {
            for (QAction* menu : bar->actions())
                if (menu->isVisible() && !menu->isSeparator())
                    add(menu->text(), menu);
        }
        for (const auto& [letter, action] : ActionLetters(*widget))
            if (action->isEnabled() && !keyed.contains(action)) {
                keyed.insert(action);
                holders.append({letter, action, PlainCaption(action->text())});
            }
    }
    for (QShortcut* shortcut : window.findChildren<QShortcut*>()) {
        const auto* owner = qobject_cast<const QWidget*>(shortcut->parent());
        if (const QChar letter = AltLetterOf(shortcut->key());
            !letter.isNull() && shortcut->isEnabled() && owner && Reachable(*owner, window))
            holders.append({letter, shortcut, shortcut->key().toString()});
    }
    return holders;
}

QChar AltLetterOf(const QKeyEvent& key)
{
    return AltLetterOf(QKeySequence(key.keyCombination()));
}

void AssignWindowMnemonics(QWidget& window)
{
    // The menus' letters and the actions' Alt keys are the window's wherever its keys are.
    QSet<QChar> fixed;
    QList<QWidget*> widgets = window.findChildren<QWidget*>();
    widgets.prepend(&window);
    for (const QWidget* widget : std::as_const(widgets)) {
        if (widget->window() != window.window())
            continue;
        if (const auto* bar = qobject_cast<const QMenuBar*>(widget))
            for (const QAction* menu : bar->actions())
                if (const QChar letter = MnemonicOf(menu->text()); !letter.isNull() && menu->isVisible())
                    fixed.insert(letter);
        for (const auto& entry : ActionLetters(*widget))
            fixed.insert(entry.first);
    }
    AssignPart(window, Letters{fixed, fixed});
}

} // namespace kis::ui
