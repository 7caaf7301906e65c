/*
 * Ties an agenda module to its plugin library, its security tags and its open windows. Tags are
 * kept in owning lists and searched by name or page, and a form's rights are read from its main
 * tag. Loading goes through the package object, which checks the name, loads the library and
 * reports a failure to the log and the user. No list of windows is kept: they are looked up by
 * owner whenever needed, both when the module closes and when it is destroyed.
 */
#include "ac_ModuleCentre.h"

#include "ac_AppCentre.h"
#include "appframe/db/ac_ErrorDisplay.h"
#include "appframe/runtime/ac_Utils.h"
#include "appframe/ui/ac_Form.h"

#include <QApplication>
#include <QDir>
#include <QLibrary>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>

#include <algorithm>

namespace {

// The key is a pointer to a getter, so one search serves names and pages alike. With duplicates
// the earliest added item wins, and the list keeps ownership of the result.
template <class Item, class Key>
Item* FirstByName(const std::vector<std::unique_ptr<Item>>& items, const QString& name, Key key)
{
    const auto found = std::find_if(items.begin(), items.end(), [&](const std::unique_ptr<Item>& item) {
        return ((*item).*key)().compare(name, Qt::CaseInsensitive) == 0;
    });
    return found == items.end() ? nullptr : found->get();
}

template <class Item> Item* ItemAt(const std::vector<std::unique_ptr<Item>>& items, int index)
{
    // The lower bound is tested first, so a negative index never reaches the cast to an unsigned
    // type.
    return index >= 0 && index < static_cast<int>(items.size()) ? items[static_cast<std::size_t>(index)].get()
                                                                : nullptr;
}

// A package name is a plain file name: nothing that could reach outside the module folder.
bool IsPlainFileName(const QString& name)
{
    return !name.isEmpty() && !name.contains(u'/') && !name.contains(u'\\') &&
           !name.contains(QLatin1String(".."));
}

} // namespace

QMainWindow* acMainWindow()
{
    // A program running without a QApplication has no widgets to search.
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        return nullptr;
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* window = qobject_cast<QMainWindow*>(widget))
            return window;
    return nullptr;
}

QMdiArea* acMainMDIArea()
{
    const QMainWindow* window = acMainWindow();
    return window ? qobject_cast<QMdiArea*>(window->centralWidget()) : nullptr;
}

int WindowTag(const QWidget* window)
{
    return window ? window->property("Tag").toInt() : 0;
}

// --- TacFormInfoSecurityTag ---

QString TacFormInfoSecurityTag::GetModulPart() const
{
    // Only the first dot separates: "a.b.c" gives the module part "a" and the object part "b.c".
    const qsizetype dot = m_name.indexOf(u'.');
    return dot < 0 ? QString() : m_name.left(dot);
}

QString TacFormInfoSecurityTag::GetObjectPart() const
{
    const qsizetype dot = m_name.indexOf(u'.');
    return dot < 0 ? QString() : m_name.mid(dot + 1);
}

// --- TacFormInfo ---

TacFormInfoSecurityTag& TacFormInfo::AddSecurityTag(std::unique_ptr<TacFormInfoSecurityTag> tag)
{
    m_securityTags.push_back(std::move(tag));
    // The reference stays valid when the list grows, because the vector moves the pointers and not
    // the tags.
    return *m_securityTags.back();
}

TacFormInfoSecurityTag* TacFormInfo::GetSecurityTags(int index) const
{
    return ItemAt(m_securityTags, index);
}

TacFormInfoSecurityTag* TacFormInfo::GetSecurityTagsByName(const QString& name) const
{
    return FirstByName(m_securityTags, name, &TacFormInfoSecurityTag::Name);
}

TacFormInfoSecurityTag* TacFormInfo::GetSecurityTagsByPageName(const QString& page) const
{
    return FirstByName(m_securityTags, page, &TacFormInfoSecurityTag::Page);
}

TacFormInfoSecurityTag* TacFormInfo::GetMainSecurityTag() const
{
    // An empty search text equals an empty page name, which is how the main tag is marked.
    return FirstByName(m_securityTags, QString(), &TacFormInfoSecurityTag::Page);
}

bool TacFormInfo::IsRightEnabled(int bit) const
{
    // Rights fail closed: a form class without a main tag grants nothing.
    const TacFormInfoSecurityTag* main = GetMainSecurityTag();
    // A tag whose rights are not yet resolved holds 0, so it grants nothing either. The cast keeps
    // the bit pattern of a negative value.
    return main && GetBit64(static_cast<quint64>(main->Rights()), bit);
}

// --- TacPackageInfo ---

QString TacPackageInfo::FileName() const
{
    // The path is built without checking the name; Load does that before it hands the path to the
    // loader.
    return m_moduleCentre.Centre().ProgramPath() + QStringLiteral("modules/") + m_packageName +
           QStringLiteral(".so");
}

TacFormInfo& TacPackageInfo::AddFormInfo(const QString& formClassName)
{
    m_formInfos.push_back(std::make_unique<TacFormInfo>(*this, formClassName));
    return *m_formInfos.back();
}

TacFormInfo* TacPackageInfo::GetFormInfos(int index) const
{
    return ItemAt(m_formInfos, index);
}

bool TacPackageInfo::Load()
{
    TacAppCentre& centre = m_moduleCentre.Centre();
    // Prepared before the attempt because both the refused load and the caught exception show this
    // same text.
    const QString message = centre.GetMessage(QStringLiteral("messages.errors.cannot_load_package"))
                                .arg(u'\'' + QDir::toNativeSeparators(FileName()) + u'\'');
    try {
        // This reason stands only when the name check refuses the package; otherwise the loader's
        // own error text replaces it.
        QString reason = QStringLiteral("name outside the module folder");
        m_packageLoaded = false;
        if (IsPlainFileName(m_packageName)) {
            // The loader's reference is dropped with the object; the library stays.
            QLibrary library(FileName());
            // Must come before load(), since a hint set on a loaded library has no effect.
            library.setLoadHints(QLibrary::PreventUnloadHint);
            m_packageLoaded = library.load();
            reason = library.errorString();
        }
        if (!m_packageLoaded) {
            // The technical reason goes to the module's log, if it has one, while the user sees
            // the general message with the path.
            if (TacLogger* logger = m_moduleCentre.Logger())
                logger->Writeln(reason, lfTimeStamp);
            centre.ShowErrorMessage(message);
        }
        return m_packageLoaded;
    } catch (const std::exception& error) {
        m_packageLoaded = false;
        acShowDatabaseException(error, message, &m_moduleCentre);
        return false;
    }
}

// --- TacModuleCentre ---

TacModuleCentre::TacModuleCentre(TacAppCentre& centre, const QString& name)
    : QObject(&centre), m_centre(centre), m_packageInfo(std::make_unique<TacPackageInfo>(*this, name))
{
    setObjectName(name);
}

TacModuleCentre::~TacModuleCentre()
{
    // The module's windows go first, while the form information they read still exists; an MDI
    // child takes its frame with it.
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        return;
    // Deleting one window can destroy another in the list. The guarded pointers then turn null,
    // and deleting null does nothing.
    QList<QPointer<QWidget>> windows;
    for (QWidget* widget : QApplication::allWidgets()) {
        const auto* form = qobject_cast<TacForm*>(widget);
        if (form && form->Owner() == this)
            windows << (form->MDISubWindow() ? static_cast<QWidget*>(form->MDISubWindow()) : widget);
    }
    for (const QPointer<QWidget>& window : windows)
        delete window.data();
}

TacModuleSecurityTag& TacModuleCentre::AddSecurityTag(std::unique_ptr<TacModuleSecurityTag> tag)
{
    m_securityTags.push_back(std::move(tag));
    return *m_securityTags.back();
}

TacModuleSecurityTag* TacModuleCentre::GetSecurityTags(int index) const
{
    return ItemAt(m_securityTags, index);
}

TacModuleSecurityTag* TacModuleCentre::GetSecurityTagsByName(const QString& name) const
{
    return FirstByName(m_securityTags, name, &TacModuleSecurityTag::Name);
}

QList<TacForm*> TacModuleCentre::MDIChildren() const
{
    QList<TacForm*> children;
    const QMdiArea* area = acMainMDIArea();
    if (!area)
        return children;
    // Qt returns the stacking order with the topmost window last, so the list is walked backwards
    // to put the topmost first.
    const QList<QMdiSubWindow*> windows = area->subWindowList(QMdiArea::StackingOrder);
    for (auto window = windows.crbegin(); window != windows.crend(); ++window) {
        auto* form = qobject_cast<TacForm*>((*window)->widget());
        if (form && form->Owner() == this)
            children << form;
    }
    return children;
}

int TacModuleCentre::GetMDIChildCount() const
{
    // The list is built anew on each call, so an index from GetMDIChildren holds only while the
    // stacking and the set of windows stay the same.
    return static_cast<int>(MDIChildren().size());
}

TacForm* TacModuleCentre::GetMDIChildren(int index) const
{
    // value() gives a null pointer for an index outside the list, negative ones included.
    return MDIChildren().value(index);
}

bool TacModuleCentre::Close()
{
    try {
        const QList<TacForm*> children = MDIChildren();
        // Closing a form may destroy others, so guarded pointers are kept and tested before each
        // call.
        QList<QPointer<TacForm>> forms(children.cbegin(), children.cend());
        // The list starts with the topmost form, so going backwards closes the lowest one first.
        for (auto form = forms.crbegin(); form != forms.crend(); ++form) {
            if (*form)
                (*form)->Close();
        }
        // This frees the module itself, so it has to be the last step and no member may be used
        // after it.
        m_centre.ReleaseModule(this);
        return true;
    } catch (const std::exception& error) {
        acShowDatabaseException(error, QString(), this);
        return false;
    }
}

void TacModuleCentre::SetTaskBarButtonText(QWidget* form, const QString& text)
{
    // Calling an empty std::function would throw, so without a handler the text is simply dropped.
    if (OnSetTaskBarButtonText)
        OnSetTaskBarButtonText(form, text);
}
